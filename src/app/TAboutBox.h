#pragma once

#include <QDialog>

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

private:
    void FormCreate(const EditionProfile& profile);
};
