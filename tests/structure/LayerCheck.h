#pragma once

#include <QString>
#include <QStringList>

// The layer rule of src/: a file includes its own folder and folders listed before it in
// src/CMakeLists.txt, and snapbutton neither includes nor is included by any other folder.
class LayerCheck {
public:
    // Reads the layer order from the foreach(sub ...) line of projectRoot/src/CMakeLists.txt.
    explicit LayerCheck(const QString& projectRoot);

    // Empty once the order was read; otherwise why not, and violations() returns only that.
    QString error() const { return error_; }
    QStringList layers() const { return layers_; }

    // Every offending include and stray file under src/, one line each, sorted by file and line,
    // for example: src/capture/Foo.cpp:12 includes "app/X.h": capture may not include app (...).
    QStringList violations() const;

private:
    QStringList checkFile(const QString& srcRelativePath) const;
    QString includedLayer(const QString& ownFolder, const QString& include) const;

    QString root_;
    QStringList layers_;
    QString error_;
};
