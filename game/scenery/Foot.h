// SPDX-License-Identifier: MIT
#pragma once
// Where a picture stands: its lowest opaque pixel row, not its box, since most art has clear rows
// or a shadow under its foot.

#include <optional>

namespace engine {
class Sprite;
}

namespace scenery {

// The bottom of the sprite's lowest opaque pixel row and the x range of that row, in its
// parent's coordinates.
struct Foot {
    float left = 0.f;
    float right = 0.f;
    float y = 0.f;
};
std::optional<Foot> footOf(const engine::Sprite& sprite);

}  // namespace scenery
