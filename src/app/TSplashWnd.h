#pragma once

#include <QWidget>

class QLabel;
struct EditionProfile;

// The splash window: the picture inside a 2-pixel margin of the highlight colour, without frame,
// on top of other windows, centred on the screen.
class TSplashWnd : public QWidget {
    Q_OBJECT
public:
    TSplashWnd(const QString& programFolder, const EditionProfile& profile);

    QLabel* Image1 = nullptr;

private:
    void FormCreate(const QString& programFolder, const EditionProfile& profile);
    void loadPicture(const QString& file);
};
