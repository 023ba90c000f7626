// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainFormat.h"

#include <cstdio>

namespace terrain {

namespace {

// Long enough for any double in %f with a few decimals (at most 309 integer digits).
constexpr std::size_t kNumberBuffer = 400;

}  // namespace

std::string formatG(double v) {
    char buffer[kNumberBuffer];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string formatFixed(double v, int digits) {
    char buffer[kNumberBuffer];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

std::string formatShapeNumber(double v) {
    constexpr int kDecimals = 4;
    std::string s = formatFixed(v, kDecimals);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" || s.empty() ? "0" : s;
}

}  // namespace terrain
