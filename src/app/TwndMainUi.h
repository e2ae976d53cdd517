#pragma once

class BitmapView;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class ThumbnailList;

// The main window's controls as designed: setupUi creates every menu, tool bar button, panel,
// list and timer inside the window, names each after its form name and sets its design
// properties. It connects nothing; what the controls do is the window's business.
class TwndMainUi {
public:
    void setupUi(QMainWindow* wndMain);

    QToolBar* Toolbar = nullptr;
    QToolButton* PhotoButton = nullptr;
    QToolButton* VideoButton = nullptr;
    QToolButton* TimerButton = nullptr;
    QToolButton* FullscreenButton = nullptr;
    QToolButton* spSkinButtonLabel1 = nullptr;

    QMenu* File1 = nullptr;
    QAction* PhotosDirectory1 = nullptr;
    QAction* VideosDirectory1 = nullptr;
    QAction* Import1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Options1 = nullptr;
    QMenu* PreviewSize1 = nullptr;
    QAction* N3202401 = nullptr;
    QAction* N6404801 = nullptr;
    QAction* N128010241 = nullptr;
    QAction* N160012002 = nullptr;
    QAction* N20481536 = nullptr;
    QAction* N25921944 = nullptr;
    QMenu* Rotate1 = nullptr;
    QAction* Clockwise901 = nullptr;
    QAction* Anticlockwise901 = nullptr;
    QMenu* DateTime1 = nullptr;
    QAction* On1 = nullptr;
    QAction* Off1 = nullptr;
    QMenu* Language1 = nullptr;
    QAction* English1 = nullptr;
    QAction* Dutch1 = nullptr;
    QAction* franais1 = nullptr;
    QAction* Japanese1 = nullptr;
    QAction* Korean1 = nullptr;
    QAction* Russian1 = nullptr;
    QAction* Spanish1 = nullptr;
    QAction* Germany1 = nullptr;
    QAction* polski1 = nullptr;
    QAction* rke1 = nullptr;
    QAction* esk1 = nullptr;
    QMenu* Skin = nullptr;
    QAction* skin11 = nullptr;
    QAction* skin21 = nullptr;
    QAction* skin31 = nullptr;
    QAction* FullScreen1 = nullptr;
    QAction* VideoFilter1 = nullptr;
    QMenu* Capture1 = nullptr;
    QAction* Photo1 = nullptr;
    QAction* Video1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* AboutUSBmicroscope1 = nullptr;

    QMenu* PopM = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* DeleteAll1 = nullptr;

    QWidget* Panel1 = nullptr;
    BitmapView* View1 = nullptr;
    QWidget* ImagePanel = nullptr;
    BitmapView* ImageView = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QStatusBar* spSkinStatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* ButtonStatus = nullptr; // hidden until the microscope's button proves unreadable
    QLabel* ImageStatus = nullptr;
    QWidget* spSkinPanel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* spSkinTabSheet1 = nullptr;
    QWidget* spSkinTabSheet2 = nullptr;
    ThumbnailList* MView1 = nullptr;
    ThumbnailList* VideoList = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;

    QActionGroup* PreviewSizeGroup = nullptr;
    QActionGroup* DateTimeGroup = nullptr;
    QActionGroup* LanguageGroup = nullptr;
    QActionGroup* SkinGroup = nullptr;

private:
    void buildMenus(QMainWindow* wndMain);
    void buildToolbar(QMainWindow* wndMain);
    QWidget* buildPanel1(QWidget* parent);
    QWidget* buildMediaPanel(QWidget* parent);
};
