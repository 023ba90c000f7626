// SPDX-License-Identifier: MIT
#include "game/cargo/WoodenBox.h"

#include "game/cargo/CargoItem.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>

namespace {
constexpr const char* kShapes = "woodenBoxPhysics.plist";
// TNT uses this same shape file and body, so a change to either affects both loads.
constexpr const char* kBody = "woodenBox";
constexpr const char* kImage = "woodenBox.png";
}  // namespace

void WoodenBox::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    const int n = std::min(count, cargo::kMaxItems);
    // The returned sprites are dropped, unlike those of Pumpkin and TNT, because no later step
    // changes a box.
    for (int i = 0; i < n; ++i) cargo::makeRowItem(parent, kBody, kImage, 0.1f, i, position);
}

void WoodenBox::listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    out.file(kImage);
}
