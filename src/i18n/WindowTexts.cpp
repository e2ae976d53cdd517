#include "i18n/WindowTexts.h"

#include "i18n/Langchoice.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace WindowTexts {

// "(&F)" goes as a whole.
QString plainText(QString text) {
    static const QRegularExpression suffix(QStringLiteral("\\s*\\(&[^)]\\)"));
    text.remove(suffix);
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

namespace {

QObject* findControl(QWidget* root, const char* name) {
    if (!name)
        return root;
    const QString objectName = QLatin1String(name);
    // A menu and its menu action share the name; the menu carries the title.
    if (auto* menu = root->findChild<QMenu*>(objectName))
        return menu;
    if (auto* action = root->findChild<QAction*>(objectName))
        return action;
    return root->findChild<QWidget*>(objectName);
}

QTabWidget* tabsOf(QWidget* page) {
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs->indexOf(page) >= 0 ? tabs : nullptr;
    return nullptr;
}

void setCaption(QObject* control, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* widget = qobject_cast<QWidget*>(control)) {
        if (widget->isWindow())
            widget->setWindowTitle(plainText(text)); // a title bar has no access keys
        else if (QTabWidget* tabs = tabsOf(widget))
            tabs->setTabText(tabs->indexOf(widget), text);
    }
}

bool showsOnlyAPicture(const QAbstractButton* button) {
    const auto* tool = qobject_cast<const QToolButton*>(button);
    return button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
}

// A screen reader reads the hint as the control's description, and as the name of a button that
// shows only its picture.
void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setAccessibleDescription(hint);
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && showsOnlyAPicture(button))
        button->setAccessibleName(hint);
}

} // namespace

void setProperty(QObject* control, Property property, const QString& text) {
    if (!control)
        return;
    if (property == Property::Caption) {
        setCaption(control, text);
        return;
    }
    const QString hint = plainText(text);
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(hint);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        setHint(widget, hint);
}

void apply(QWidget* root, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const QString& entry = LngEntry(row.key);
        QString text;
        switch (row.kind) {
        case Kind::Always:
            text = entry;
            break;
        case Kind::IfSet:
            if (entry.isEmpty())
                continue;
            text = entry;
            break;
        case Kind::Fallback:
            text = entry.isEmpty() ? QString::fromUtf8(row.fixedText) : entry;
            break;
        case Kind::Group:
            if (!LngEntry(row.testKey).isEmpty())
                text = entry;
            else if (row.fixedText)
                text = QString::fromUtf8(row.fixedText);
            else
                continue;
            break;
        }
        if (row.suffix)
            text += QLatin1String(row.suffix);
        setProperty(findControl(root, row.control), row.property, text);
    }
}

} // namespace WindowTexts
