// SPDX-License-Identifier: MIT
#include "engine/render/Renderer.h"

namespace engine {

BlendMode blendModeFromGL(int source, int destination) {
    constexpr int ONE = 1, SRC_ALPHA = 770, ONE_MINUS_SRC_ALPHA = 771, ZERO = 0;
    if (destination == ONE) return BlendMode::Additive;
    if (source == ONE && destination == ONE_MINUS_SRC_ALPHA) return BlendMode::Premultiplied;
    if (source == ONE && destination == ZERO) return BlendMode::None;
    if (source == SRC_ALPHA && destination == ONE_MINUS_SRC_ALPHA) return BlendMode::Alpha;
    // Any other pair (DST_COLOR, ...) is closest to ordinary alpha blending here.
    return BlendMode::Alpha;
}

}  // namespace engine
