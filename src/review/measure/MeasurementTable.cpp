/*
 * Builds one table of texts from the measurements and writes it in two forms. Both tabSeparated
 * and csv go over the result of cells, so their columns and numbers agree; only csv quotes its
 * fields.
 */
#include "review/measure/MeasurementTable.h"

#include "review/measure/MeasureUnits.h"

#include <QByteArrayList>
#include <QStringList>

namespace MeasurementTable {

namespace {

// A measured zero gives "0.0000", so it stays distinct from a value that does not apply.
QString number(const std::optional<double>& value) {
    return value ? QString::number(*value, 'f', 4) : QString();
}

QByteArray csvField(const QString& cell) {
    QByteArray field = cell.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
        !field.contains('\r'))
        return field;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b". In the other
    // order the enclosing quotes would be doubled as well.
    field.replace("\"", "\"\"");
    return '"' + field + '"';
}

} // namespace

std::vector<std::vector<QString>> cells(const std::vector<Measurement>& measurements) {
    std::vector<std::vector<QString>> table;
    table.push_back({QStringLiteral("#"), QStringLiteral("Tool"), QStringLiteral("Length"),
                     QStringLiteral("Radius"), QStringLiteral("Circumference"),
                     QStringLiteral("Area"), QStringLiteral("Angle"), QStringLiteral("Unit")});
    int row = 0;
    for (const Measurement& m : measurements) {
        // The unit of a Measurement defaults to 0, which is pixels, so without this test an angle
        // alone would be listed in pixels.
        const bool lengths = m.length || m.radius || m.circumference || m.area;
        table.push_back({QString::number(++row), m.tool, number(m.length), number(m.radius),
                         number(m.circumference), number(m.area), number(m.angle),
                         lengths ? MeasureUnits::labelName(m.unit) : QString()});
    }
    return table;
}

QString tabSeparated(const std::vector<Measurement>& measurements) {
    QString text;
    for (const auto& row : cells(measurements))
        text += QStringList(row.begin(), row.end()).join(u'\t') + u'\n';
    return text;
}

QByteArray csv(const std::vector<Measurement>& measurements) {
    QByteArray text;
    for (const auto& row : cells(measurements)) {
        QByteArrayList fields;
        for (const QString& cell : row)
            fields << csvField(cell);
        text += fields.join(',') + "\r\n";
    }
    return text;
}

} // namespace MeasurementTable
