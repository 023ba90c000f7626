// SPDX-License-Identifier: MIT
#include "game/hazards/Row.h"

#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

namespace hazards {

void listRow(AssetList& out, const RowKind& kind) {
    out.body(kind.shapeFile, kind.body);
    out.file(kind.image);
}

void makeRow(engine::Node* parent, int count, engine::Vec2 position, const RowKind& kind) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kind.shapeFile);
    // A count of zero or less lays nothing, though the shape file has been loaded.
    for (int i = 0; i < count; ++i) {
        engine::PhysicsBody* body = cargo::buildBody(kind.body);
        engine::Sprite* sprite = cargo::createSprite(kind.image);
        const float w = cargo::layoutSize(sprite).width;
        // The position then marks the middle of the left edge, so the piece reaches rightwards
        // from it.
        if (kind.anchoredLeft) sprite->setAnchorPoint({0.f, 0.5f});
        // With w at 80 and a start of 100, pieces stand at 100, 140 and 180. The step ignores
        // kind.factor, so changing the scale alters the gaps or overlaps.
        sprite->setPosition(position.x + static_cast<float>(i) * 0.5f * w, position.y);
        cargo::scaleBy(sprite, kind.factor);
        sprite->setTag(collision::kTagObstacle);
        cargo::attach(parent, sprite, body, -1, collision::kContactGround);
    }
}

}  // namespace hazards
