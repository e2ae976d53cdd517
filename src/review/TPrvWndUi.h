#pragma once

class QDialog;
class QFrame;
class QToolButton;
class QWidget;
class ReviewScene;
class ReviewView;

// The review window's controls as designed: the annotation bar on top (hidden), the view, and
// the bottom bar whose middle panel holds the eight command buttons. It connects nothing.
class TPrvWndUi {
public:
    // The client size as designed.
    static constexpr int DesignWidth = 877;
    static constexpr int DesignHeight = 595;

    void setupUi(QDialog* window, ReviewScene* scene);

    QFrame* spSkinPanel3 = nullptr;
    ReviewView* ImageView = nullptr;
    QFrame* spSkinPanel1 = nullptr;
    QWidget* spSkinPanel2 = nullptr;
    QToolButton* SaveBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* CopyBtn = nullptr;
    QToolButton* ZoomInBtn = nullptr;
    QToolButton* ZoomOutBtn = nullptr;
    QToolButton* SpeedButton4 = nullptr; // fit to window
    QToolButton* SpeedButton5 = nullptr; // effective size
    QToolButton* FScnBtn = nullptr;
};
