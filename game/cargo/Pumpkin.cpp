// SPDX-License-Identifier: MIT
#include "game/cargo/Pumpkin.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>

namespace {
// Indexed by place in the row, so it needs a value for each of the kMaxItems slots; one left out
// would be 0.
constexpr float kFactors[cargo::kMaxItems] = {0.09f, 0.15f, 0.1f, 0.2f, 0.15f};
constexpr const char* kShapes = "pumkinephysics.plist";
constexpr const char* kBody = "pumkine";
constexpr const char* kImage = "pumkine.png";
constexpr const char* kBrokenImage = "brokenPumpkin.png";
}  // namespace

void Pumpkin::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    // The cap keeps i inside both kFactors and slots; a count of zero or less makes nothing.
    const int n = std::min(count, cargo::kMaxItems);
    for (int i = 0; i < n; ++i)
        slots[static_cast<std::size_t>(i)] = cargo::makeRowItem(parent, kBody, kImage, kFactors[i], i, position);
}

void Pumpkin::listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    // The broken picture is listed too, although only updatePumpkineTexture loads it, after a
    // pumpkin is lost.
    out.add({kImage, kBrokenImage});
}

void Pumpkin::updatePumpkineTexture() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Sprite* pumpkin = slots[i];
        if (!pumpkin || pumpkin->getTag() != collision::kTagLost) continue;
        pumpkin->setTexture(kBrokenImage);
        engine::log::debug(cargo::kSlotLogs[i]);
        // The new tag fails the kTagLost test on the next frame, which is what limits the swap to
        // once.
        pumpkin->setTag(collision::kTagObstacle);
    }
}
