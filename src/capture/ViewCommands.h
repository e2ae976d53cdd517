#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

// What the user does to the live picture: the capture size from the preview size menu, the
// rotation, full-screen display, and the capture driver's own settings.
class ViewCommands : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QMainWindow* window;
        QMenu* PreviewSize1;            // entries' tool tips hold their sizes, "1280*1024"
        QActionGroup* PreviewSizeGroup; // the radio group of those entries
    };
    struct Values {
        std::int32_t& CaptureWidth;
        std::int32_t& CaptureHeight;
        const std::int32_t& MaxFormatWidth;
        const std::int32_t& MaxFormatHeight;
        std::int32_t& RotationAngle;
    };
    struct Hooks {
        std::function<void(int width, int height)> reconnectAtSize;
        std::function<bool()> connected;
        std::function<void()> showPropertyPages;
    };

    ViewCommands(Controls controls, Values values, Hooks hooks, QObject* parent = nullptr);

    // Shows the profile's sizes: built-in entries whose caption matches exactly, and new
    // entries for the others. An empty list keeps the built-in entries.
    void BuildPreviewSizeMenu(const QStringList& resolutions);
    // Throws std::runtime_error "'%s' is not a valid integer value" for a malformed size.
    void OnPreviewSizeMenuClick(QAction* entry);
    void Clockwise901Click();
    void Anticlockwise901Click();

    void EnterFullScreen();
    void QuitFullScreen();
    void toggleFullScreen();
    bool fullScreen() const { return borderless_; }

    void VideoFilter1Click();

private:
    void connectEntry(QAction* entry);
    void rotateBy(int degrees);

    Controls controls_;
    Values values_;
    Hooks hooks_;
    bool borderless_ = false;
};
