// SPDX-License-Identifier: MIT
#pragma once
// Number texts as the shape files and pictures have always written them, so that the files
// come out the same to the byte.

#include <string>

namespace terrain {

// Shortest of six significant digits ("2000", "0.5"), as printf's %g.
std::string formatG(double v);
// `digits` decimals, rounded as printf does ("12.3", "-0.0").
std::string formatFixed(double v, int digits);
// A shape-file number: four decimals, trailing zeros and point dropped, "-0" written "0".
std::string formatShapeNumber(double v);

}  // namespace terrain
