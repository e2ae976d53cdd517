#pragma once

#include <QString>

class ThumbnailList;

// The two media lists and their store files in the per-user data folder.
namespace ThumbnailStores {

inline const QString photoStoreName = QStringLiteral("mv.db");
inline const QString videoStoreName = QStringLiteral("mv2.db");

// Fills the list from the store at path, replacing its contents, then drops the entries whose
// file no longer exists, keeping the order of the rest, from the list and from the store;
// nothing is selected afterwards.
// A missing file leaves the list as it is. A store that cannot be read beside a journal, log or
// log index is read again once those are set aside. A file that is not a readable store empties
// the list and is set aside (ThumbnailStore::setAside), so the next save does not destroy what
// it holds.
void LoadThumbnailStore(const QString& path, ThumbnailList& list);

// Writes the whole list to the store at path, replacing the previous file in one step.
// False when it could not be written; the previous store is then unchanged.
bool save(const QString& path, const ThumbnailList& list);

} // namespace ThumbnailStores
