#pragma once

#include "review/ReviewHandover.h"
#include "review/TPrvWndUi.h"
#include "review/tools/DrawingState.h"

#include <QDialog>
#include <memory>

class MediaDialogs;
class ObjectHistory;
class QMenu;
class ReviewScene;
class Tool;

// The review window: one photo at its full resolution in a zoomable view, with the objects
// drawn over it, full screen on demand, Save with the objects, and the media library's Copy and
// Delete. Created for one opening, shown modally, freed when it closes; nothing done here
// changes the photo file. Handlers keep the names of the controls they serve.
class TPrvWnd : public QDialog {
    Q_OBJECT
public:
    // The window's frame: sizeable as designed, single (fixed) after leaving full screen, none
    // while full screen.
    enum class BorderStyle { Sizeable, Single, None };

    explicit TPrvWnd(ReviewHandover handover, QWidget* parent = nullptr);
    ~TPrvWnd() override;

    const TPrvWndUi& ui() const { return ui_; }
    ReviewScene& scene() { return *scene_; }
    ObjectHistory& history() { return *history_; }
    BorderStyle borderStyle() const { return borderStyle_; }
    // The template and unit of the next object, and the tool chosen (null: none).
    const DrawingState& drawing() const { return drawing_; }
    Tool* tool() const { return tool_.get(); }
    // The right-button menu of the picture.
    QMenu* measurementsMenu() const { return measurementsMenu_; }

public slots:
    void FormCreate();
    void FormResize();
    void FormActivate();
    void FormKeyUp(int key);
    void ImageViewKeyUp(int key);
    void SaveBtnClick();
    void DeleteBtnClick();
    void CopyBtnClick();
    void ZoomInBtnClick();
    void ZoomOutBtnClick();
    void SpeedButton4Click(); // fit to window
    void SpeedButton5Click(); // effective size
    void FScnBtnClick();
    void EnterFullScreen();
    void QuitFullScreen();
    // Applies the current language table to the window's texts.
    void LoadLngStrings();

    // The annotation and measurement bar.
    void BtHandClick();
    void BtLineClick();
    void BtBoxClick();
    void BtTextClick();
    void MeLineClick();
    void MeMultiLineClick();
    void MeCircleClick();
    void MeCircleDClick();
    void MeAngleClick();
    void PenSelectSelectPenStyle(int style);
    void PenWidthSelectSelect(int pixels);
    void PenColorSelectSelectColor(const QColor& colour);
    void BtFontClick();
    void UnitSelectorChange(int index);
    void ScaleEditChange();
    void UndoBtnClick();
    // The measurements table, from the picture's right-button menu.
    void CopyMeasurementsClick();
    void SaveMeasurementsClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override; // FormKeyUp

private:
    void connectControls();
    void connectAnnotationBar();
    void addZoomShortcuts();
    // The tools' set-up at creation: scale, unit, template, undo list, font.
    void setUpTools();
    void chooseTool(const char* button);
    // The file dialog for the measurements table; empty when cancelled.
    QString askMeasurementsFile(const QString& proposed);
    QRect designPlace() const;
    // A single frame keeps the window at fixedSize.
    void setBorderStyle(BorderStyle style, QSize fixedSize = QSize());

    ReviewHandover handover_;
    // The real file dialogs, when none were handed over.
    std::unique_ptr<MediaDialogs> ownDialogs_;
    std::unique_ptr<ReviewScene> scene_;
    std::unique_ptr<ObjectHistory> history_;
    TPrvWndUi ui_;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    DrawingState drawing_;
    std::unique_ptr<Tool> tool_;
    QMenu* measurementsMenu_ = nullptr;
};
