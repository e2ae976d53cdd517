#pragma once

#include "platform/thumbs/ThumbnailEntry.h"

#include <QList>
#include <QObject>
#include <QString>

class ThumbnailList;

// Keeps a store file in step with its list while the program runs: every change to the list (an
// entry appended, entries removed, the list emptied or replaced, a name changed) reaches the
// store at once, an append or a removal as one small transaction in place, anything else, or a
// store that no longer matches the list, as a whole new store. A crash, a kill or a power cut
// then loses at most the change in flight.
//
// Made once the list has been filled from the store; the list must outlive it.
class ThumbnailStoreSync : public QObject {
    Q_OBJECT
public:
    ThumbnailStoreSync(QString path, ThumbnailList& list, QObject* parent = nullptr);

private:
    void appended(int first, int last);
    void removing(int first, int last);
    void removed(int first);
    void writeWhole();

    QString path_;
    ThumbnailList& list_;
    QList<ThumbnailEntry> removing_; // the entries on their way out
};
