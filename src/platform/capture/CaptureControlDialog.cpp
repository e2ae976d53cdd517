#include "platform/capture/CaptureControlDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>
#include <functional>

namespace {

// A slider with a number box beside it, both showing one integer control.
class IntegerRow : public QWidget {
public:
    IntegerRow(const CaptureControl& control, std::function<void(qint64)> changed) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        slider_ = new QSlider(Qt::Horizontal);
        spin_ = new QSpinBox;
        // Both widgets take int: controls beyond its range are clamped for display.
        const int lo = int(std::clamp<qint64>(control.minimum, INT_MIN, INT_MAX));
        const int hi = int(std::clamp<qint64>(control.maximum, INT_MIN, INT_MAX));
        const int step = int(std::clamp<qint64>(control.step, 1, INT_MAX));
        slider_->setRange(lo, hi);
        slider_->setSingleStep(step);
        // A tenth of the range, worked out wide: a full 32-bit range overflows an int.
        slider_->setPageStep(int(std::clamp<qint64>((qint64(hi) - lo) / 10, step, INT_MAX)));
        spin_->setRange(lo, hi);
        spin_->setSingleStep(step);
        layout->addWidget(slider_, 1);
        layout->addWidget(spin_);
        connect(slider_, &QSlider::valueChanged, this, [this, changed](int v) {
            QSignalBlocker block(spin_);
            spin_->setValue(v);
            changed(v);
        });
        connect(spin_, &QSpinBox::valueChanged, this, [this, changed](int v) {
            QSignalBlocker block(slider_);
            slider_->setValue(v);
            changed(v);
        });
        // Dragging sends one change per step; tracking keeps the picture live while dragging.
        slider_->setTracking(true);
    }

    void display(qint64 value) {
        QSignalBlocker a(slider_), b(spin_);
        slider_->setValue(int(value));
        spin_->setValue(int(value));
    }

private:
    QSlider* slider_;
    QSpinBox* spin_;
};

} // namespace

CaptureControlDialog::CaptureControlDialog(std::unique_ptr<CaptureControlSource> source,
                                           QWidget* parent)
    : QDialog(parent)
    , source_(std::move(source)) {
    const QString name = source_->deviceName();
    setWindowTitle(name.isEmpty() ? tr("Properties") : name);
    build();
}

CaptureControlDialog::~CaptureControlDialog() = default;

void CaptureControlDialog::build() {
    auto* top = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    top->addWidget(tabs);
    QFormLayout* form = nullptr;
    auto newPage = [&](const QString& title) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        form = new QFormLayout(page);
        scroll->setWidget(page);
        tabs->addTab(scroll, title);
    };
    for (const CaptureControl& c : source_->controls()) {
        if (c.type == CaptureControl::Type::Class) {
            newPage(c.name);
            continue;
        }
        if (!form)
            newPage(tr("Controls"));
        const quint32 id = c.id;
        QWidget* widget = nullptr;
        switch (c.type) {
        case CaptureControl::Type::Integer:
            widget = new IntegerRow(c, [this, id](qint64 v) { apply(id, v); });
            break;
        case CaptureControl::Type::Boolean: {
            auto* box = new QCheckBox;
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) { apply(id, on ? 1 : 0); });
            widget = box;
            break;
        }
        case CaptureControl::Type::Menu:
        case CaptureControl::Type::IntegerMenu: {
            auto* list = new QComboBox;
            for (const auto& [value, text] : c.menuItems)
                list->addItem(text, QVariant::fromValue(value));
            connect(list, &QComboBox::activated, this,
                    [this, id, list](int index) { apply(id, list->itemData(index).toLongLong()); });
            widget = list;
            break;
        }
        case CaptureControl::Type::Button: {
            auto* button = new QPushButton(c.name);
            connect(button, &QPushButton::clicked, this, [this, id] { apply(id, 0); });
            widget = button;
            break;
        }
        case CaptureControl::Type::Class:
            break;
        }
        widget->setObjectName(QStringLiteral("control-%1").arg(id));
        widgets_.insert(id, widget);
        form->addRow(c.type == CaptureControl::Type::Button ? QString() : c.name, widget);
    }
    if (widgets_.isEmpty()) {
        newPage(tr("Controls"));
        form->addRow(new QLabel(tr("This device has no settings.")));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
    refresh();
}

void CaptureControlDialog::refresh() {
    refreshing_ = true;
    for (const CaptureControl& c : source_->controls()) {
        QWidget* widget = widgets_.value(c.id);
        if (!widget)
            continue;
        widget->setEnabled(!c.readOnly && !c.inactive);
        if (auto* row = dynamic_cast<IntegerRow*>(widget)) {
            row->display(c.value);
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            QSignalBlocker block(box);
            box->setChecked(c.value != 0);
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            QSignalBlocker block(list);
            list->setCurrentIndex(list->findData(QVariant::fromValue(c.value)));
        }
    }
    refreshing_ = false;
}

void CaptureControlDialog::apply(quint32 id, qint64 value) {
    if (refreshing_)
        return;
    source_->setValue(id, value);
    refresh();
}
