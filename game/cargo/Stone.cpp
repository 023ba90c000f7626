// SPDX-License-Identifier: MIT
#include "game/cargo/Stone.h"

#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>

namespace {
constexpr float kFactors[cargo::kMaxItems] = {0.09f, 0.15f, 0.1f, 0.1f, 0.15f};
// Runs in parallel with kFactors: item 3 is stone2.png at 0.1. All five looks share the one body
// kBody.
constexpr const char* kImages[cargo::kMaxItems] = {"stone2.png", "stone1.png", "stone1.png", "stone2.png",
                                                   "stone3.png"};
constexpr const char* kShapes = "stonePhysics.plist";
constexpr const char* kBody = "stone1";
}  // namespace

void Stone::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    // A count of 8 is cut to kMaxItems, since i indexes both tables and slots.
    const int n = std::min(count, cargo::kMaxItems);
    for (int i = 0; i < n; ++i)
        slots[static_cast<std::size_t>(i)] = cargo::makeRowItem(parent, kBody, kImages[i], kFactors[i], i, position);
}

void Stone::listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    // Goes through the table as it stands, so stone1.png and stone2.png are each passed on twice.
    for (const char* image : kImages) out.file(image);
}
