#include "library/media/PhotoSaveDialog.h"

#include "i18n/Langchoice.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr QSize previewBox(220, 165);
constexpr int QualityKey = 79;

// The label of the quality setting in the current language; English while none is loaded.
QString qualityLabel() {
    const QString text = LngText(QualityKey);
    return text.isEmpty() ? QStringLiteral("Quality") : text;
}
} // namespace

QStringList PhotoSaveDialog::nameFilters() {
    return {QStringLiteral("JPEG File (JPG) (*.jpg)"),
            QStringLiteral("Windows Bitmap (BMP) (*.bmp)")};
}

PhotoSaveDialog::PhotoSaveDialog(const SavePreview& preview, int jpegQuality, QWidget* parent)
    : QFileDialog(parent) {
    setObjectName(QStringLiteral("SaveDlg"));
    // The side panel lives in Qt's own dialog; the system's dialogs take no extra widgets.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(nameFilters());

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SavePanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 0, 0, 0);

    preview_ = new QLabel(panel);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setFixedSize(previewBox);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (preview.reduced && !preview.size.isEmpty())
        preview_->setPixmap(QPixmap::fromImage(preview.reduced(previewBox - QSize(4, 4))));
    column->addWidget(preview_);

    size_ = new QLabel(
        QStringLiteral("%1 × %2").arg(preview.size.width()).arg(preview.size.height()), panel);
    size_->setObjectName(QStringLiteral("PictureSize"));
    size_->setAlignment(Qt::AlignCenter);
    column->addWidget(size_);

    // A format's name, the same in every language.
    auto* options = new QGroupBox(QStringLiteral("JPEG"), panel);
    options->setObjectName(QStringLiteral("JpegOptions"));
    auto* row = new QHBoxLayout;
    quality_ = new QSpinBox(options);
    quality_->setObjectName(QStringLiteral("JpegQuality"));
    quality_->setRange(1, 100);
    qualitySlider_ = new QSlider(Qt::Horizontal, options);
    qualitySlider_->setObjectName(QStringLiteral("JpegQualitySlider"));
    qualitySlider_->setRange(1, 100);
    row->addWidget(qualitySlider_, 1);
    row->addWidget(quality_);
    auto* form = new QFormLayout(options);
    form->addRow(qualityLabel(), row);
    column->addWidget(options);
    column->addStretch(1);
    connect(quality_, &QSpinBox::valueChanged, qualitySlider_, &QSlider::setValue);
    connect(qualitySlider_, &QSlider::valueChanged, quality_, &QSpinBox::setValue);
    setJpegQuality(jpegQuality);

    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    else if (layout())
        layout()->addWidget(panel);

    connect(this, &QFileDialog::filterSelected, this, &PhotoSaveDialog::followFilter);
    followFilter(selectedNameFilter());
}

int PhotoSaveDialog::jpegQuality() const {
    return quality_->value();
}

void PhotoSaveDialog::setJpegQuality(int quality) {
    quality_->setValue(qBound(1, quality, 100));
}

void PhotoSaveDialog::followFilter(const QString& filter) {
    // The filter comes with or without its patterns, depending on how it was chosen.
    const bool jpeg = filter.startsWith(QLatin1String("JPEG"));
    setDefaultSuffix(jpeg ? QStringLiteral("jpg") : QStringLiteral("bmp"));
    findChild<QGroupBox*>(QStringLiteral("JpegOptions"))->setEnabled(jpeg);
}
