// SPDX-License-Identifier: MIT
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
constexpr const char* kShapes = "highlyExplosiveTNTPhysics.plist";
constexpr const char* kBody = "highlyExplosiveTNT";
constexpr const char* kImage = "highlyExplosiveTNT.png";
}  // namespace

// Besides making the crates, this prepares what the later explosions use: the sound setting, the
// debris shapes, the content scale and the two parked effects. It must therefore run before
// updateExplosiveTNTTexture.
void HighlyExplosiveTNT::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    settings = &engine::UserDefault::getInstance();
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    shapeCache = PhysicsShapeCache::getInstance();
    shapeCache->addShapesWithFile(kShapes);
    // Loaded now because createExplosionParticle calls createDebris without loading the shapes
    // itself.
    shapeCache->addShapesWithFile(explosion::kDebrisShapes);
    contentScaleFactor = engine::Director::getInstance().getContentScaleFactor();
    engine::AudioEngine::preload(kSound);
    // Keeps the index within the five slots, whatever count is asked for.
    const int n = std::min(count, cargo::kMaxItems);
    // A smaller count leaves the remaining slots as they were. A second call overwrites slots from
    // the start, and the crates they held are no longer watched.
    for (int i = 0; i < n; ++i)
        slots[static_cast<std::size_t>(i)] = cargo::makeRowItem(parent, kBody, kImage, 0.09f, i, position);
    explosion::parkCrateEffects(parent, explosion1, explosion2);
}

void HighlyExplosiveTNT::listFiles(AssetList& out) {
    out.add({kSound, kImage});
    out.body(kShapes, kBody);
    explosion::listCrateFiles(out);
    explosion::listDebrisFiles(out);
}

// Checks the remembered crates and explodes those tagged as lost. Capturing parent by reference is
// fine because the callback runs before explodeLostCrates returns.
void HighlyExplosiveTNT::updateExplosiveTNTTexture(engine::Node* parent) {
    explosion::explodeLostCrates(slots, explosion1.get(), explosion2.get(), kSound, soundEnabled,
                                 [&](engine::Sprite* crate) { createExplosionParticle(parent, crate->getPosition()); });
}

// Throws debris upward from the crate's place, at the content scale stored by createObjects. The
// returned bodies are not needed, as the pieces belong to the parent.
void HighlyExplosiveTNT::createExplosionParticle(engine::Node* parent, engine::Vec2 position) {
    explosion::createDebris(parent, position, contentScaleFactor, true);
}
