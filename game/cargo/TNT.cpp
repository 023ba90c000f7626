// SPDX-License-Identifier: MIT
#include "game/cargo/TNT.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/Explosion.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>

namespace {
constexpr const char* kSound = "bridgeTNTExplosion.wav";
constexpr const char* kShapes = "woodenBoxPhysics.plist";
constexpr const char* kBody = "woodenBox";
constexpr const char* kImage = "tnt.png";
}  // namespace

void TNT::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    // Takes whichever store is current, which Course::addLoad sets to the course's own around its
    // createObjects calls.
    settings = &engine::UserDefault::getInstance();
    // Read once per call: a setting changed later does not reach crates already made.
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    engine::AudioEngine::preload(kSound);
    // The crates are wooden boxes with another picture.
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    const int n = std::min(count, cargo::kMaxItems);
    for (int i = 0; i < n; ++i)
        slots[static_cast<std::size_t>(i)] = cargo::makeRowItem(parent, kBody, kImage, 0.09f, i, position);
    // One pair of effects is made ready for the whole row; updateTNTTexture hands the same two
    // over for whichever slot is lost.
    explosion::parkCrateEffects(parent, explosion1, explosion2);
}

void TNT::listFiles(AssetList& out) {
    out.add({kSound, kImage});
    out.body(kShapes, kBody);
    explosion::listCrateFiles(out);
}

// Runs each frame through step, after createObjects has filled the slots, the effects and the
// sound setting it passes on.
void TNT::updateTNTTexture() {
    explosion::explodeLostCrates(slots, explosion1.get(), explosion2.get(), kSound, soundEnabled);
}
