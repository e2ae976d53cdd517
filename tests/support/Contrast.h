#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// The contrast of colours as accessibility guidelines measure it: relative luminance of sRGB,
// and the ratio (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, from 1 to 21.
namespace Contrast {

inline double luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double ratio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Contrast
