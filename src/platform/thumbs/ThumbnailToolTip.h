#pragma once

#include <QString>

// What a thumbnail's tool tip tells of the file it stands for: its whole name, the date and time
// it was last written (from the file as it is now), and its folder.
namespace ThumbnailToolTip {

QString of(const QString& path);

} // namespace ThumbnailToolTip
