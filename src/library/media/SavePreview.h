#pragma once

#include <QImage>
#include <QSize>
#include <functional>

// What a save dialog shows of the picture it saves: the picture's size, and the picture reduced
// to fit the dialog's preview, made only when a dialog shows it.
struct SavePreview {
    QSize size;
    std::function<QImage(QSize box)> reduced; // the picture fitted into box

    // The preview of a picture at hand: the picture itself, scaled smoothly.
    static SavePreview of(const QImage& picture);
};
