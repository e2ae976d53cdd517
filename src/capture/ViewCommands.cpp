/*
 * Turns menu choices into a new capture size or angle and switches the window to full screen and
 * back. A size or angle is stored in the shared LiveFormat first and then requested through
 * reconnectRequested, so whoever handles the signal finds the new values already in place.
 * Full-screen display is separate and depends only on the window and two remembered values.
 */
#include "capture/ViewCommands.h"

#include "capture/LiveFormat.h"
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

ViewCommands::ViewCommands(Controls controls, LiveFormat& format, std::function<bool()> connected,
                           QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , format_(format)
    , connected_(std::move(connected)) {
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
    // This copy of the list is taken before new entries are added, so captions are matched against
    // the earlier entries only.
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
    const std::int32_t maxWidth = format_.MaxFormatWidth();
    const std::int32_t maxHeight = format_.MaxFormatHeight();
    // A maximum of 0 means not known yet and sets no limit. If either side is too large, both are
    // replaced: with a maximum of 1600 × 1200, a choice of 1280*1400 becomes 1600 × 1200, not 1280
    // × 1200.
    if ((maxHeight != 0 && h > maxHeight) || (maxWidth != 0 && w > maxWidth))
        format_.setCaptureSize(maxWidth, maxHeight);
    else
        format_.setCaptureSize(w, h);
    emit reconnectRequested(format_.CaptureWidth(), format_.CaptureHeight());
}

void ViewCommands::rotateBy(int degrees) {
    // The remainder keeps the angle within one turn and keeps its sign: 270 + 90 gives 0, and -180
    // + 90 gives -90. The angle is stored even while nothing is connected, ready for the next
    // connection.
    format_.setRotationAngle((format_.RotationAngle() + degrees) % 360);
    if (connected_())
        emit reconnectRequested(format_.CaptureWidth(), format_.CaptureHeight());
}

void ViewCommands::Clockwise901Click() {
    // Angles count anticlockwise, so a clockwise quarter is 270: from 0 the clicks give 270, 180,
    // 90 and 0 again.
    rotateBy(270);
}
void ViewCommands::Anticlockwise901Click() {
    rotateBy(90);
}

void ViewCommands::EnterFullScreen() {
    QMainWindow* w = controls_.window;
    // Only the first entry records the place; a repeated call would otherwise overwrite it with
    // that of the borderless window.
    if (!borderless_)
        normalGeometry_ =
            w->windowState() == Qt::WindowNoState ? w->geometry() : w->normalGeometry();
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
        // The window comes back where it was, not where the window system would place it anew.
        if (normalGeometry_.isValid())
            w->setGeometry(normalGeometry_);
        // Changing a window flag hides the window in Qt, so it has to be shown again.
        w->show();
    }
}

void ViewCommands::toggleFullScreen() {
    if (borderless_)
        QuitFullScreen();
    else
        EnterFullScreen();
}
