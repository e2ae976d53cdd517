/*
 * Ties button names to functions that build tools: toolFor walks the table in order and calls the
 * function of the entry whose name matches. A tool listed here needs a constructor that takes a
 * ToolContext.
 */
#include "review/tools/ToolTable.h"

#include "review/tools/AngleTool.h"
#include "review/tools/BoxTool.h"
#include "review/tools/DiameterCircleTool.h"
#include "review/tools/FreehandTool.h"
#include "review/tools/LineTool.h"
#include "review/tools/MultiRulerTool.h"
#include "review/tools/RadiusCircleTool.h"
#include "review/tools/RulerTool.h"
#include "review/tools/TextTool.h"

#include <cstring>

namespace ToolTable {

namespace {
// Gives every tool class a function of the same signature, which Entry::make can hold.
template <class T> std::unique_ptr<Tool> make(ToolContext context) {
    return std::make_unique<T>(context);
}
} // namespace

const std::vector<Entry>& entries() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Entry> table = {
        {"BtHand", make<FreehandTool>},
        {"BtLine", make<LineTool>},
        {"BtBox", make<BoxTool>},
        {"BtText", make<TextTool>},
        {"MeLine", make<RulerTool>},
        {"MeMultiLine", make<MultiRulerTool>},
        {"MeCircle", make<RadiusCircleTool>},
        {"MeCircleD", make<DiameterCircleTool>},
        {"MeAngle", make<AngleTool>},
    };
    return table;
}

// The name must not be null, since strcmp reads it; upper and lower case differ.
std::unique_ptr<Tool> toolFor(const char* button, ToolContext context) {
    for (const Entry& e : entries())
        if (std::strcmp(e.button, button) == 0)
            return e.make(context);
    return nullptr;
}

} // namespace ToolTable
