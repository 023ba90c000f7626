// SPDX-License-Identifier: MIT
#pragma once
// The looks a terrain piece can take: the colours of its top layer, soil strata and stones, and
// the extras its picture draws. The picture (SVG) and the made-at-load mesh read the same table.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace terrain {

inline constexpr std::size_t kStrataCount = 4;

struct Theme {
    std::string_view name;
    std::string_view top;                               // the top layer
    std::string_view shade;                             // the top layer's darker lower edge
    std::array<std::string_view, kStrataCount> strata;  // soil, top to bottom
    std::string_view stone;
    std::string_view stoneShade;
    bool roots = false;
    int band = 0;  // thickness of the top layer, image pixels
    bool furrows = false;
    bool puffs = false;
    bool masonry = false;
    bool planks = false;
};

// The dark line drawn on the surface of every theme.
inline constexpr std::string_view kOutlineColour = "#2a1c10";
inline constexpr double kOutlineWidthPx = 7.0;

// The theme of that name, or nullptr.
const Theme* findTheme(std::string_view name);
// Every theme, in the order COURSES.md lists them.
std::span<const Theme> themes();

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
// "#rrggbb" as a colour; opaque black for anything else (the table holds only the former).
Rgba colourFromHex(std::string_view hex);

}  // namespace terrain
