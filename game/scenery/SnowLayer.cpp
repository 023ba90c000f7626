// SPDX-License-Identifier: MIT
#include "game/scenery/SnowLayer.h"

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr const char* kSnowFile = "snow.plist";
}  // namespace

void SnowLayer::listFiles(AssetList& out) { out.file(kSnowFile); }

SnowLayer* SnowLayer::createSnowLayer() {
    return engine::createAutoreleased<SnowLayer>();
}

bool SnowLayer::init() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance().getWinSize();
    for (int i = 0; i < 2; ++i) {
        auto* snow = engine::ParticleSystemQuad::create(kSnowFile);
        snow->setPosition(0.5f * winSize.width, 0.5f * winSize.height);
        addChild(snow, 1);
    }
    return true;
}
