// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainTheme.h"

namespace terrain {

namespace {

// clang-format off
constexpr std::array<Theme, 9> kThemes{{
    {"grass", "#63c23a", "#3f8f22", {"#a5713f", "#8e5d32", "#774b27", "#5f3b1f"}, "#9a9186", "#6d665e",
     true, 26},
    {"farmland", "#7cc441", "#4c8e25", {"#7d4f2a", "#6b4223", "#5a371d", "#4a2d18"}, "#a39a8c", "#736b60",
     true, 18, true},
    {"sand", "#f4d27a", "#d9ae52", {"#e2b665", "#cf9d4f", "#ba8741", "#a07035"}, "#c9a77a", "#9c7d55",
     false, 22},
    {"snow", "#ffffff", "#cfe3f2", {"#8d7b6c", "#786759", "#645549", "#51453b"}, "#a9b4bf", "#7c8791",
     false, 34},
    {"rock", "#8fa35c", "#667a3a", {"#9a8f82", "#857b70", "#71685f", "#5d554d"}, "#b7aea3", "#8a8177",
     false, 14},
    {"cloud", "#7fd35a", "#55a83a", {"#f4f7fb", "#e3ebf4", "#d2dded", "#c2d0e6"}, "#ffffff", "#bccbe0",
     false, 24, false, true},
    {"rockygreen", "#58b036", "#397d21", {"#8c7a66", "#766655", "#615345", "#4e4237"}, "#a8a095", "#797268",
     true, 20},
    {"stonebridge", "#8a6a4a", "#6b4f35", {"#b9aa95", "#a99a85", "#998a76", "#8a7b68"}, "#cbbda8", "#8f8170",
     false, 16, false, false, true},
    {"woodbridge", "#b07a45", "#7d5330", {"#9c9386", "#8b8276", "#7a7267", "#6a6359"}, "#b3aa9d", "#857d72",
     false, 20, false, false, true, true},
}};
// clang-format on

int hexDigit(char c) {
    // Gives 0 to 15 for a hex digit in either case, so 'c' is 2 + 10 = 12. The -1 lets the caller
    // tell a bad character from a real 0.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::span<const Theme> themes() { return kThemes; }

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid for the whole run and must not be freed.
const Theme* findTheme(std::string_view name) {
    for (const Theme& theme : kThemes)
        if (theme.name == name) return &theme;
    return nullptr;
}

Rgba colourFromHex(std::string_view hex) {
    constexpr std::size_t kLength = 7;
    // The length is tested first so that hex[0] is never read from an empty string, and so that
    // the loop's last index, 2 + 2 * 2 = 6, stays inside the text.
    if (hex.size() != kLength || hex[0] != '#') return {};
    std::uint8_t channels[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each channel takes two digits after the '#'. For "#63c23a" the pass with i = 1 reads
        // indices 3 and 4, 'c' and '2', giving 12 * 16 + 2 = 194 for green.
        const int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return {};
        channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return {channels[0], channels[1], channels[2], 255};
}

}  // namespace terrain
