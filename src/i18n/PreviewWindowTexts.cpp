/*
 * Lists which text goes to which object of the preview window, as captions or as hints. The table
 * is built on the first call, and later calls return the same one.
 */
#include "i18n/PreviewWindowTexts.h"

namespace PreviewWindowTexts {

using WindowTexts::Kind;
using WindowTexts::Property;
using WindowTexts::Row;

const std::vector<Row>& rows() {
    constexpr Property C = Property::Caption;
    constexpr Property H = Property::Hint;
    // InfoLabel takes text 52 as both hint and caption, and ScaleEdit shares it as a hint. The row
    // for text 65 names no object, so code that walks the table must allow for a null name.
    static const std::vector<Row> table = {
        {23, "SaveBtn", H},
        {26, "DeleteBtn", H},
        {27, "CopyBtn", H},
        {28, "ZoomInBtn", H},
        {29, "ZoomOutBtn", H},
        {31, "SpeedButton5", H},
        {30, "SpeedButton4", H},
        {32, "FScnBtn", H},
        {51, "UnitSelector", H},
        {53, "UndoBtn", H},
        {42, "BtHand", H},
        {43, "BtLine", H},
        {44, "BtBox", H},
        {45, "BtText", H},
        {46, "MeLine", H},
        {47, "MeMultiLine", H},
        {48, "MeCircle", H},
        {49, "MeCircleD", H},
        {50, "MeAngle", H},
        {52, "InfoLabel", H},
        {52, "InfoLabel", C},
        {52, "ScaleEdit", H},
        {41, "BtFont", H},
        {40, "PenColorSelect", H},
        {39, "PenWidthSelect", H},
        {38, "PenSelect", H},
        {65, nullptr, C},
        {77, "CopyMeasurements1", C, Kind::Fallback, 0, "Copy measurements"},
        {78, "SaveMeasurements1", C, Kind::Fallback, 0, "Save measurements..."},
    };
    return table;
}

} // namespace PreviewWindowTexts
