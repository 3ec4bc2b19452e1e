// The contrast of two colours as WCAG 2.1 measures it, from 1 : 1 (the same) to 21 : 1 (black on
// white): at least 4.5 for text, 3 for a state such as a picked row against its neighbours.
// Colours as 0xRRGGBB (a QRgb's alpha is ignored); on the standard library alone, so that the
// scripts' measuring tool needs no Qt.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Contrast {

inline constexpr double Text = 4.5;
inline constexpr double State = 3.0;

inline double RelativeLuminance(std::uint32_t rgb)
{
    const auto linear = [rgb](int shift) {
        const double c = double((rgb >> shift) & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
}

inline double Ratio(std::uint32_t a, std::uint32_t b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Contrast
