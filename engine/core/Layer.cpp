// SPDX-License-Identifier: MIT
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

// Sets up plain layers and single-colour layers and draws the coloured ones. Without a given size,
// both take the window size the director reports when they are created. Drawing turns the node's
// colour and opacity into one quad.
Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color3B& color, std::uint8_t opacity) {
    const Size s = Director::getInstance().getWinSize();
    return createAutoreleased<LayerColor>(color, opacity, s.width, s.height);
}

LayerColor* LayerColor::create(const Color3B& color, std::uint8_t opacity, float width, float height) {
    return createAutoreleased<LayerColor>(color, opacity, width, height);
}

bool LayerColor::init(const Color3B& color, std::uint8_t opacity, float width, float height) {
    // Layer::init() sets the window size, so it must run before the caller's size is set or it
    // would overwrite it.
    Layer::init();
    setContentSize({width, height});
    setColor(color);
    setOpacity(opacity);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size s = getContentSize();
    const Color4F c(getColor().r / 255.f, getColor().g / 255.f, getColor().b / 255.f, getOpacity() / 255.f);
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    TexturedVertex v[4];
    // Corners are moved to world space here, and all four share one colour: opacity 51 gives alpha
    // 0.2.
    for (int i = 0; i < 4; ++i) v[i] = {nodeToWorld.apply(corners[i]), {0, 0}, c};
    renderer.drawQuad(nullptr, v, BlendMode::Alpha);
}

}  // namespace engine
