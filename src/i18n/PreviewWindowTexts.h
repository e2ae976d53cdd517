#pragma once

#include "i18n/WindowTexts.h"

#include <vector>

// The review window's texts: the hints of its buttons and tools, and its title.
namespace PreviewWindowTexts {

const std::vector<WindowTexts::Row>& rows();

} // namespace PreviewWindowTexts
