#pragma once

#include <QString>
#include <QStringList>

// The names of the system's video capture devices, in the system's order. A search result is an
// index into this list, or -1 for none.
class VideoInputList {
public:
    VideoInputList() = default;
    explicit VideoInputList(QStringList names)
        : names_(std::move(names)) {}

    int count() const { return int(names_.size()); }
    bool isEmpty() const { return names_.isEmpty(); }
    // The name at index, empty when out of range.
    QString at(int index) const { return names_.value(index); }
    const QStringList& names() const { return names_; }

    // The index of the first entry equal to name, letters compared without regard to case, or -1.
    int IndexOf(const QString& name) const;

private:
    QStringList names_;
};
