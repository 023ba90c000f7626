// SPDX-License-Identifier: MIT
#include "game/cargo/Orange.h"

#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

namespace {
constexpr const char* kShapes = "orangePhysics.plist";
constexpr const char* kBody = "orange";
constexpr const char* kImages[] = {"orange.png", "orange1.png"};
}  // namespace

void Orange::createObjects(engine::Node* parent, int count, engine::Vec2 position) {
    // Goes in before the loop, since the bodies built there are named in this file.
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    // Integer division drops an odd orange: a count of 5 gives 2 per pass and 4 in all, and a
    // count of 1 gives none.
    const int perPass = count / 2;
    for (const char* image : kImages) {
        for (int j = 0; j < perPass; ++j) {
            engine::PhysicsBody* body = cargo::buildBody(kBody);
            engine::Sprite* sprite = cargo::createSprite(image);
            // The column steps by the unscaled height.
            const float b = cargo::layoutSize(sprite).height;
            // j starts again at 0 for the second picture, so with perPass 2 both passes use
            // position.y and position.y + 0.5 * b.
            sprite->setPosition(position.x, position.y + static_cast<float>(j) * 0.5f * b);
            cargo::scaleBy(sprite, 0.15f);
            sprite->setTag(collision::kTagOnBoard);
            cargo::attach(parent, sprite, body, -1, collision::kContactGround);
        }
    }
}

void Orange::listFiles(AssetList& out) {
    out.body(kShapes, kBody);
    for (const char* image : kImages) out.file(image);
}
