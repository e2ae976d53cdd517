#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Finds V4L2 device nodes and asks them what they are (VIDIOC_QUERYCAP).
class V4l2NodeScanner {
public:
    struct Node {
        QString path;
        QString card;         // the driver's name for the device, as users know it
        QString driver;       // e.g. "uvcvideo"
        QString busInfo;      // e.g. "usb-0000:00:14.0-2"
        bool capture = false; // single-planar video capture with streaming I/O
    };

    // The paths of the videoN nodes in folder, in number order.
    static QStringList nodePaths(const QString& folder = QStringLiteral("/dev"));
    // What the node at path is; nullopt when it cannot be opened or is no V4L2 node.
    static std::optional<Node> probe(const QString& path);
};
