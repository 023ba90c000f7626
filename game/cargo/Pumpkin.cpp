#include "game/cargo/Pumpkin.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>

namespace {
constexpr float kFactors[cargo::kMaxItems] = {0.09f, 0.15f, 0.1f, 0.2f, 0.15f};
}  // namespace

void Pumpkin::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile("pumkinephysics.plist");
    const int n = std::min(count, cargo::kMaxItems);
    for (int i = 0; i < n; ++i)
        slots[static_cast<std::size_t>(i)] =
            cargo::makeRowItem(parent, "pumkine", "pumkine.png", kFactors[i], i, position);
}

void Pumpkin::updatePumpkineTexture() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Sprite* pumpkin = slots[i];
        if (!pumpkin || pumpkin->getTag() != cargo::kTagLost) continue;
        pumpkin->setTexture("brokenPumpkin.png");
        engine::log::debug(cargo::kSlotLogs[i]);
        pumpkin->setTag(cargo::kTagBroken);
    }
}
