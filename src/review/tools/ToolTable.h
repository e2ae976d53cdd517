#pragma once

#include "review/tools/Tool.h"

#include <functional>
#include <memory>
#include <vector>

// Which bar button chooses which tool: the one place that ties them.
namespace ToolTable {

struct Entry {
    const char* button; // the object name of the tool's button
    std::function<std::unique_ptr<Tool>(ToolContext)> make;
};

const std::vector<Entry>& entries();
// The tool of the named button, or null for a name without one.
std::unique_ptr<Tool> toolFor(const char* button, ToolContext context);

} // namespace ToolTable
