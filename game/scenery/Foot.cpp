// SPDX-License-Identifier: MIT
#include "game/scenery/Foot.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace scenery {

std::optional<Foot> footOf(const engine::Sprite& sprite) {
    const engine::SpriteFrame* frame = sprite.getSpriteFrame();
    const engine::Texture* texture = frame ? frame->getTexture() : nullptr;
    if (!texture || frame->isRotated()) return std::nullopt;
    const engine::Rect px = frame->getRectInPixels();
    const int x0 = static_cast<int>(px.origin.x), y0 = static_cast<int>(px.origin.y);
    const int w = static_cast<int>(px.size.width), h = static_cast<int>(px.size.height);
    // Half-covered edge pixels count: the outline is what the eye takes for the foot.
    for (int row = h - 1; row >= 0; --row) {
        int first = -1, last = -1;
        for (int col = 0; col < w; ++col) {
            if (texture->alphaAt(x0 + col, y0 + row) < 128) continue;
            if (first < 0) first = col;
            last = col;
        }
        if (first < 0) continue;
        // Pixel rows count down from the top; the node's own space counts up from its bottom.
        const float pxToPoints = sprite.getContentSize().height / static_cast<float>(h);
        const auto toParent = sprite.getNodeToParentTransform();
        const engine::Vec2 a = toParent.apply(engine::Vec2(first * pxToPoints, (h - 1 - row) * pxToPoints));
        const engine::Vec2 b = toParent.apply(engine::Vec2((last + 1) * pxToPoints, (h - 1 - row) * pxToPoints));
        return Foot{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y)};
    }
    return std::nullopt;
}

}  // namespace scenery
