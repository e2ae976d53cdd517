#include "capture/ViewCommands.h"

#include "platform/ErrorReporter.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <stdexcept>

namespace {

int toInteger(const QString& text) {
    int value = 0;
    if (!IniFile::parseInteger(text, value))
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

} // namespace

ViewCommands::ViewCommands(Controls controls, Values values, Hooks hooks, QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , values_(values)
    , hooks_(std::move(hooks)) {
    for (QAction* entry : controls_.PreviewSize1->actions())
        connectEntry(entry);
}

void ViewCommands::connectEntry(QAction* entry) {
    connect(entry, &QAction::triggered, this,
            [this, entry] { ErrorReporter::guard([&] { OnPreviewSizeMenuClick(entry); }); });
}

void ViewCommands::BuildPreviewSizeMenu(const QStringList& resolutions) {
    if (resolutions.isEmpty())
        return;
    const QList<QAction*> builtIn = controls_.PreviewSize1->actions();
    for (QAction* entry : builtIn)
        entry->setVisible(false);
    for (const QString& text : resolutions) {
        QAction* match = nullptr;
        for (QAction* entry : builtIn) {
            if (entry->text() == text) {
                match = entry;
                break;
            }
        }
        if (match) {
            match->setVisible(true);
            continue;
        }
        QAction* entry = controls_.PreviewSize1->addAction(text);
        entry->setToolTip(text);
        entry->setCheckable(true);
        controls_.PreviewSizeGroup->addAction(entry);
        connectEntry(entry);
    }
}

void ViewCommands::OnPreviewSizeMenuClick(QAction* entry) {
    const QString hint = entry->toolTip();
    const qsizetype star = hint.indexOf(u'*');
    if (star < 0)
        return;
    const int w = toInteger(hint.left(star));
    const int h = toInteger(hint.mid(star + 1));
    if ((values_.MaxFormatHeight != 0 && h > values_.MaxFormatHeight) ||
        (values_.MaxFormatWidth != 0 && w > values_.MaxFormatWidth)) {
        values_.CaptureWidth = values_.MaxFormatWidth;
        values_.CaptureHeight = values_.MaxFormatHeight;
    } else {
        values_.CaptureWidth = w;
        values_.CaptureHeight = h;
    }
    hooks_.reconnectAtSize(values_.CaptureWidth, values_.CaptureHeight);
}

void ViewCommands::rotateBy(int degrees) {
    values_.RotationAngle = (values_.RotationAngle + degrees) % 360;
    if (hooks_.connected())
        hooks_.reconnectAtSize(values_.CaptureWidth, values_.CaptureHeight);
}

void ViewCommands::Clockwise901Click() {
    rotateBy(270);
}
void ViewCommands::Anticlockwise901Click() {
    rotateBy(90);
}

void ViewCommands::EnterFullScreen() {
    QMainWindow* w = controls_.window;
    borderless_ = true;
    w->setWindowFlag(Qt::FramelessWindowHint, true);
    w->showMaximized();
}

void ViewCommands::QuitFullScreen() {
    QMainWindow* w = controls_.window;
    const bool wasBorderless = w->windowFlags().testFlag(Qt::FramelessWindowHint);
    w->showNormal();
    borderless_ = false;
    if (wasBorderless) {
        w->setWindowFlag(Qt::FramelessWindowHint, false);
        w->show();
    }
}

void ViewCommands::toggleFullScreen() {
    if (borderless_)
        QuitFullScreen();
    else
        EnterFullScreen();
}

void ViewCommands::VideoFilter1Click() {
    if (hooks_.connected())
        hooks_.showPropertyPages();
}
