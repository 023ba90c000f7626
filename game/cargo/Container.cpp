// SPDX-License-Identifier: MIT
#include "game/cargo/Container.h"

#include "game/cargo/CargoItem.h"
#include "game/shapes/PhysicsShapeCache.h"

namespace {
constexpr const char* kShapes = "containerPhysics.plist";
constexpr const char* kBody = "container";
constexpr const char* kImage = "container.png";
}  // namespace

// The count is ignored. Index 0 adds no row offset, so the container stands exactly at the given
// position.
void Container::createObjects(engine::Node* parent, int, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    cargo::makeRowItem(parent, kBody, kImage, 0.5f, 0, position);
}

// Must name the same shape file, body and image that createObjects uses.
void Container::listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    out.file(kImage);
}
