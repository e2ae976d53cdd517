#pragma once

#include <QString>

// Copies a file over another. The copy is written beside the target and renamed over it once
// whole, so a failed copy leaves the target as it was. Copying a file onto itself changes
// nothing and succeeds.
namespace FileCopy {

bool replace(const QString& source, const QString& target);

} // namespace FileCopy
