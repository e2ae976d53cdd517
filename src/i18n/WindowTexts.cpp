#include "i18n/WindowTexts.h"

#include "i18n/Langchoice.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>

namespace WindowTexts {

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
            widget->setWindowTitle(text);
        else if (QTabWidget* tabs = tabsOf(widget))
            tabs->setTabText(tabs->indexOf(widget), text);
    }
}

// A hint is shown as plain text: access keys mean nothing there. "(&F)" goes as a whole.
QString withoutAccessKeys(QString text) {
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

} // namespace

void setProperty(QObject* control, Property property, const QString& text) {
    if (!control)
        return;
    if (property == Property::Caption) {
        setCaption(control, text);
        return;
    }
    const QString hint = withoutAccessKeys(text);
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(hint);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(hint);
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
