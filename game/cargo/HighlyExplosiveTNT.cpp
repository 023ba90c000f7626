#include "game/cargo/HighlyExplosiveTNT.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/Explosion.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>

namespace {
constexpr const char* kSound = "highlyExplosiveTNTExplosion.wav";
}  // namespace

void HighlyExplosiveTNT::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    settings = &engine::UserDefault::getInstance();
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    shapeCache = PhysicsShapeCache::getInstance();
    shapeCache->addShapesWithFile("highlyExplosiveTNTPhysics.plist");
    shapeCache->addShapesWithFile("explosiveBulbParticlePhysic.plist");
    contentScaleFactor = engine::Director::getInstance().getContentScaleFactor();
    engine::AudioEngine::preload(kSound);
    const int n = std::min(count, cargo::kMaxItems);
    for (int i = 0; i < n; ++i)
        slots[static_cast<std::size_t>(i)] = cargo::makeRowItem(parent, "highlyExplosiveTNT", "highlyExplosiveTNT.png",
                                                                0.09f, i, position);
    explosion1 = explosion::createParked(parent, "explosion1.plist", 0.001f);
    explosion2 = explosion::createParked(parent, "explosion2.plist", 0.0002f);
}

void HighlyExplosiveTNT::updateExplosiveTNTTexture(engine::Node* parent) {
    explosion::explodeLostCrates(slots, explosion1.get(), explosion2.get(), kSound, soundEnabled,
                                 [&](engine::Sprite* crate) { createExplosionParticle(parent, crate->getPosition()); });
}

void HighlyExplosiveTNT::createExplosionParticle(engine::Node* parent, engine::Vec2 position) {
    explosion::createDebris(parent, position, contentScaleFactor, true);
}
