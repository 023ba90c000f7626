#include "game/cargo/Container.h"

#include "game/cargo/CargoItem.h"
#include "game/shapes/PhysicsShapeCache.h"

void Container::createObjects(engine::Node* parent, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile("containerPhysics.plist");
    cargo::makeRowItem(parent, "container", "container.png", 0.5f, 0, position);
}
