#include "game/cargo/WoodenBox.h"

#include "game/cargo/CargoItem.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>

void WoodenBox::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile("woodenBoxPhysics.plist");
    const int n = std::min(count, cargo::kMaxItems);
    for (int i = 0; i < n; ++i) cargo::makeRowItem(parent, "woodenBox", "woodenBox.png", 0.1f, i, position);
}
