// SPDX-License-Identifier: MIT
#pragma once
// Points and rects written as text in property lists: "{x,y}" and "{{x,y},{w,h}}".

#include <optional>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

// Spaces around numbers are allowed; malformed text gives (0,0).
Vec2 pointFromString(std::string_view text);
// The same reading, but malformed text gives nothing, for readers that must tell it from (0,0).
std::optional<Vec2> readPoint(std::string_view text);
// Malformed text gives an all-zero rect.
Rect rectFromString(std::string_view text);
// Size written as "{w,h}"; malformed text gives (0,0).
Size sizeFromString(std::string_view text);

}  // namespace engine
