// SPDX-License-Identifier: MIT
#include "game/shell/Layout.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <algorithm>

using namespace engine;

namespace layout {

void useVisibleShapes(Director& director) {
    director.setVisibleAspectLimits(kNarrowestVisibleAspect, kWidestVisibleAspect);
    director.setWideFramesWiden(true);
}

void fitToVisible(Node* layer, const Rect& visible) {
    if (!layer) return;
    const Size design = Director::getInstance().getWinSize();
    if (design.width <= 0.f || design.height <= 0.f) return;
    // The smaller ratio keeps both axes inside. A 480 x 320 design in a 480 x 360 visible area
    // gives min(1, 1.125) = 1, and the layer sits at y = 180 - 160 = 20.
    const float k = std::min(visible.size.width / design.width, visible.size.height / design.height);
    layer->setScale(k);
    layer->setPosition(visible.getMidX() - 0.5f * k * design.width, visible.getMidY() - 0.5f * k * design.height);
}

Rect visibleIn(const Node* layer, const Rect& visible) {
    const float k = layer && layer->getScaleX() > 0.f ? layer->getScaleX() : 1.f;
    const Vec2 at = layer ? layer->getPosition() : Vec2();
    return {(visible.origin.x - at.x) / k, (visible.origin.y - at.y) / k, visible.size.width / k,
            visible.size.height / k};
}

Vec2 visiblePoint(const Node* layer, const Rect& visible, float fx, float fy) {
    const Rect r = visibleIn(layer, visible);
    return {r.origin.x + fx * r.size.width, r.origin.y + fy * r.size.height};
}

namespace {
// The size a backdrop centred on the design area must reach to cover the visible part.
Size coverSize(const Node* layer, const Rect& visible) {
    const Rect r = visibleIn(layer, visible);
    const Size design = Director::getInstance().getWinSize();
    // Centred on the design area, so it must reach the farther visible edge on each axis.
    const float w = 2.f * std::max(r.getMaxX() - 0.5f * design.width, 0.5f * design.width - r.getMinX());
    const float h = 2.f * std::max(r.getMaxY() - 0.5f * design.height, 0.5f * design.height - r.getMinY());
    return Size(std::max(w, design.width), std::max(h, design.height));
}
}  // namespace

void coverVisible(Node* backdrop, const Node* layer, const Rect& visible) {
    if (!backdrop) return;
    const Size size = backdrop->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const Size cover = coverSize(layer, visible);
    // One scale for both axes, the larger one: the picture keeps its proportions (a round sun
    // stays round on a wide window) and what overflows the visible part is cut off.
    backdrop->setScale(std::max(cover.width / size.width, cover.height / size.height));
}

void stretchOverVisible(Node* picture, const Node* layer, const Rect& visible) {
    if (!picture) return;
    const Size size = picture->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const Size cover = coverSize(layer, visible);
    picture->setScaleX(cover.width / size.width);
    picture->setScaleY(cover.height / size.height);
}

void keepUnder(Node* node, float restY, const Headroom& headroom) {
    if (!node) return;
    node->setPositionY(restY);
    if (!headroom) return;
    const Rect box = node->getBoundingBox();
    const std::optional<float> top = headroom(box.getMinX(), box.getMaxX());
    if (top && box.getMaxY() > *top) node->setPositionY(restY - (box.getMaxY() - *top));
}

}  // namespace layout
