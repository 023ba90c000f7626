// SPDX-License-Identifier: MIT
#include "game/cargo/Ball.h"

#include "engine/render/Sprite.h"
#include "game/cargo/BallRow.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>

namespace cargo {
void makeBallRow(engine::Node* parent, int count, engine::Vec2 position, const std::string& shapeFile,
                 const std::string& bodyName, const std::string& image, float factor) {
    // The shapes are loaded before the loop because buildBody finds a body by name among the
    // shapes already in the cache.
    PhysicsShapeCache::getInstance()->addShapesWithFile(shapeFile);
    // A count above five is cut to five, and zero or a negative count makes no balls.
    const int n = std::min(count, kMaxItems);
    for (int i = 0; i < n; ++i) {
        engine::PhysicsBody* body = buildBody(bodyName);
        engine::Sprite* sprite = createSprite(image);
        const float c = layoutSize(sprite).width;
        // The i + 1 leaves the given point itself free: with a layout width of 40, the balls stand
        // 20, 40 and 60 to its right.
        sprite->setPosition(position.x + static_cast<float>(i + 1) * 0.5f * c, position.y);
        scaleBy(sprite, factor);
        sprite->setTag(collision::kTagOnBoard);
        attach(parent, sprite, body, -1, collision::kContactGround);
    }
}
}  // namespace cargo

void Ball::createBalls(engine::Node* parent, int count, engine::Vec2 position) {
    cargo::makeBallRow(parent, count, position, "ballPhysics.plist", "ball", "ball.png", 0.1f);
}
