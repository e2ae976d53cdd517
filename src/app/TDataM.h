#pragma once

#include <QObject>
#include <QString>
#include <array>

// The skin store: three built-in skins, style sheets numbered 1 to 3, and the active one, which
// gives every window of the application its look at once. Skin 1 is active from the start.
class TDataM : public QObject {
    Q_OBJECT
public:
    static constexpr int SkinCount = 3;

    explicit TDataM(QObject* parent = nullptr);

    // The style sheet of skin n (1 to 3); empty for any other number.
    QString storedSkin(int n) const;
    // Makes skin n (1 to 3) the active skin of the whole application; other numbers change nothing.
    void activateSkin(int n);
    int activeSkin() const { return active_; }

private:
    std::array<QString, SkinCount> skins_;
    int active_ = 0;
};

// The one skin store of the process, created before the main window; null until then.
extern TDataM* DataM;
