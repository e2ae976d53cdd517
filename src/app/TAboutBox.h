#pragma once

#include <QDialog>
#include <QMargins>

class QLabel;
class QPushButton;
struct EditionProfile;

// The About window: the program's icon, the edition's About text with a drop shadow, and OK.
// Its texts come from the language current when it is created.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(const EditionProfile& profile, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* okBtn = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate(const EditionProfile& profile);
    // Sizes the window for its text, its title and the frame it has (or is expected to get),
    // and centres it on the screen.
    void layOut(const QMargins& frame);

    QMargins laidOutFrame_;
    bool framed_ = false;
};
