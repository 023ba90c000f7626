// SPDX-License-Identifier: MIT
#include "game/scenery/SnowLayer.h"

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace {
constexpr const char* kSnowFile = "snow.plist";
}  // namespace

void SnowLayer::listFiles(AssetList& out) { out.file(kSnowFile); }

SnowLayer* SnowLayer::createSnowLayer() { return engine::createAutoreleased<SnowLayer>(); }

bool SnowLayer::init() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance().getWinSize();
    for (int i = 0; i < 2; ++i) {
        auto* snow = engine::ParticleSystemQuad::create(kSnowFile);
        snow->setPosition(0.5f * winSize.width, 0.5f * winSize.height);
        addChild(snow, 1);
        fileHalfWidth_ = snow->getConfig().sourcePositionVariance.x;
    }
    onVisibleRectChanged(engine::Director::getInstance().getVisibleRect());
    return true;
}

void SnowLayer::onVisibleRectChanged(const engine::Rect& visible) {
    for (engine::Node* child : getChildren()) {
        auto* snow = dynamic_cast<engine::ParticleSystem*>(child);
        if (!snow) continue;
        // The file's spawn box spans the design's width and a little more; a wide window is
        // snowed on to its edges by the same margin.
        snow->getConfig().sourcePositionVariance.x =
            std::max(fileHalfWidth_, 0.5f * visible.size.width + (fileHalfWidth_ - 0.5f * winSize.width));
    }
    Layer::onVisibleRectChanged(visible);
}
