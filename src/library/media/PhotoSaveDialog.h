#pragma once

#include "library/media/SavePreview.h"

#include <QFileDialog>

class QLabel;
class QSlider;
class QSpinBox;

// The save dialog for a photo: a file dialog with a side panel that previews the picture being
// saved, gives its size and offers the JPEG quality, the one option of the formats offered.
// A name typed without an extension gets the one of the chosen file type.
class PhotoSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    PhotoSaveDialog(const SavePreview& preview, int jpegQuality, QWidget* parent = nullptr);

    int jpegQuality() const;
    void setJpegQuality(int quality);

    // The two file types, JPEG first.
    static QStringList nameFilters();

private:
    void followFilter(const QString& filter);

    QLabel* preview_;
    QLabel* size_;
    QSpinBox* quality_;
    QSlider* qualitySlider_;
};
