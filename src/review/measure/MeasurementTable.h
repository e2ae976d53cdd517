#pragma once

#include "review/measure/Measurement.h"

#include <QString>
#include <vector>

// The measurements of a picture as a table: one row per measurement in drawing order, the
// columns #, Tool, Length, Radius, Circumference, Area, Angle, Unit; empty cells where a value
// does not apply, numbers with four decimals and a full stop. Unit is the label name of the
// lengths' unit (the area is in its square); an angle alone has no unit.
namespace MeasurementTable {

// The header and the rows, cell by cell.
std::vector<std::vector<QString>> cells(const std::vector<Measurement>& measurements);

// Tab-separated lines, header first, each ending with a line break.
QString tabSeparated(const std::vector<Measurement>& measurements);

// RFC 4180: comma-separated, CRLF line ends, fields quoted where needed; UTF-8.
QByteArray csv(const std::vector<Measurement>& measurements);

} // namespace MeasurementTable
