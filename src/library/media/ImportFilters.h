#pragma once

#include <QStringList>

// The file type choices of the Import dialog, in their order, as Qt name filters: the shown
// description followed by its patterns in parentheses (shown with HideNameFilterDetails, the
// description alone remains).
namespace ImportFilters {

QStringList nameFilters();

} // namespace ImportFilters
