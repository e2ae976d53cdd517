#pragma once

#include <QList>

class ColorSelector;
class MagnificationEdit;
class PenStyleSelector;
class PenWidthSelector;
class QComboBox;
class QDialog;
class QFontDialog;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class ReviewScene;
class ReviewView;

// The review window's controls as designed: the annotation and measurement bar on top (hidden),
// the view, and the bottom bar whose middle panel holds the eight command buttons. It connects
// nothing.
class TPrvWndUi {
public:
    // The client size as designed.
    static constexpr int DesignWidth = 877;
    static constexpr int DesignHeight = 595;

    void setupUi(QDialog* window, ReviewScene* scene);

    QFrame* spSkinPanel3 = nullptr;
    PenStyleSelector* PenSelect = nullptr;
    PenWidthSelector* PenWidthSelect = nullptr;
    ColorSelector* PenColorSelect = nullptr;
    QToolButton* BtFont = nullptr;
    QToolButton* UndoBtn = nullptr;
    QToolButton* BtHand = nullptr;
    QToolButton* BtLine = nullptr;
    QToolButton* BtBox = nullptr;
    QToolButton* BtText = nullptr;
    QFrame* Bevel1 = nullptr;
    QToolButton* MeLine = nullptr;
    QToolButton* MeMultiLine = nullptr;
    QToolButton* MeCircle = nullptr;
    QToolButton* MeCircleD = nullptr;
    QToolButton* MeAngle = nullptr;
    QFrame* Bevel2 = nullptr;
    QComboBox* UnitSelector = nullptr;
    QLabel* InfoLabel = nullptr;
    MagnificationEdit* ScaleEdit = nullptr;
    QFontDialog* FontDialog1 = nullptr;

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

    // The tool buttons, in bar order.
    QList<QToolButton*> toolButtons() const;

private:
    void buildAnnotationBar(QDialog* window);
};
