#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <vector>

// The player's button pictures, drawn by us at one pixel size: a list whose entries are, by
// position, "play", "stop", "backforward", "fastforward", "previous", "next" and "pause".
class GlyphList {
public:
    static constexpr int Play = 0;
    static constexpr int Pause = 6;

    explicit GlyphList(int pixels);

    static const QStringList& names();
    int pixels() const { return pixels_; }
    int count() const { return int(pixmaps_.size()); }
    // The position of the entry of that name, or -1.
    int position(const QString& name) const { return names().indexOf(name); }
    QPixmap pixmap(int position) const { return pixmaps_.at(size_t(position)); }
    QIcon icon(int position) const { return QIcon(pixmap(position)); }
    QIcon icon(const QString& name) const { return icon(position(name)); }

private:
    int pixels_;
    std::vector<QPixmap> pixmaps_;
};
