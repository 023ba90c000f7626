// SPDX-License-Identifier: MIT
#include "game/cargo/CargoItem.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

namespace cargo {

engine::PhysicsBody* buildBody(const std::string& name, std::uint32_t category, bool dynamic) {
    // The shape file that defines the name must have been added to the cache first, so the makers
    // call addShapesWithFile before this.
    engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName(name);
    // A missing body is logged but does not stop the caller, which can pass the nullptr on to
    // attach.
    if (!body) {
        engine::log::error("no physics body named " + name);
        return nullptr;
    }
    body->setCollisionBitmask(collision::kCollisionBody);
    body->setCategoryBitmask(category);
    body->setGroup(collision::kGroupAll);
    body->setDynamic(dynamic);
    return body;
}

void attach(engine::Node* parent, engine::Sprite* sprite, engine::PhysicsBody* body, int z, std::uint32_t contactTest) {
    parent->addChild(sprite, z);
    // Without a body the sprite still joins the scene as a plain picture with no physics.
    if (!body) return;
    sprite->setPhysicsBody(body);
    body->setContactTestBitmask(contactTest);
}

float contentScale() { return engine::Director::getInstance().getContentScaleFactor(); }

// The factor multiplies the scale already set, so a second call compounds: at content scale 1, a
// factor of 0.5 applied twice gives 0.25.
void scaleBy(engine::Sprite* sprite, float factor) { sprite->setScale(sprite->getScale() * contentScale() * factor); }

engine::Sprite* createSprite(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    // The empty sprite lets callers position, scale and tag the result without a null check.
    return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* makeRowItem(engine::Node* parent, const std::string& bodyName, const std::string& image, float factor,
                            int index, engine::Vec2 origin) {
    engine::PhysicsBody* body = buildBody(bodyName);
    engine::Sprite* sprite = createSprite(image);
    scaleBy(sprite, factor);
    // Measured after scaleBy, so the spacing follows the drawn size: at a scaled width of 30,
    // index 0 sits on the origin and index 2 sits 30 to its right.
    const float w = sprite->getBoundingBox().size.width;
    sprite->setPosition(origin.x + static_cast<float>(index) * 0.5f * w, origin.y);
    sprite->setTag(collision::kTagOnBoard);
    attach(parent, sprite, body, -1, collision::kContactGround);
    return sprite;
}

engine::Size layoutSize(const engine::Sprite* sprite) {
    const engine::Size content = sprite->getContentSize();
    // At half the layout content scale, an image with a content width of 100 counts as 50 wide.
    const float toLayout = contentScale() / kLayoutContentScale;
    return {content.width * toLayout, content.height * toLayout};
}

}  // namespace cargo
