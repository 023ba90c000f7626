/*
 * Builds a hanging bridge from two fixed end pieces and five dynamic planks, joined in a row by
 * pin joints. createBridge places the left end, the planks and the right end, keeps their sprites
 * in parts, then pins each piece to its neighbour and gives the pins to the physics world.
 * returnBridgeSize later reads the same parts to work out a width, so it depends on createBridge
 * having filled them.
 */
#include "game/cargo/ClassicBridge.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/PhysicsShapeCache.h"

namespace {
constexpr int kPlankTag = 11;
constexpr float kFactor = 0.2f;

// Makes one end of the bridge. A fixed part gets a body that is not dynamic, so it holds its place
// while the planks hang from it.
engine::Sprite* makePart(engine::Node* parent, bool fixed, engine::Vec2 anchor, engine::Vec2 position) {
    engine::PhysicsBody* body = cargo::buildBody("bridgeParticle", 1, !fixed);
    engine::Sprite* sprite = cargo::createSprite("bridgeParticle.png");
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    cargo::scaleBy(sprite, kFactor);
    cargo::attach(parent, sprite, body, -1, 1);
    return sprite;
}
}  // namespace

void ClassicBridge::createBridge(engine::Node* parent, int count, engine::PhysicsWorld* world, engine::Vec2 start,
                                 engine::Vec2 end) {
    PhysicsShapeCache::getInstance()->addShapesWithFile("bridgeParticlePhysics.plist");
    // The layout is written for five planks. With another count the shapes are loaded but no part
    // is made and parts keeps its former contents.
    if (count != 5) return;

    engine::Sprite* left = makePart(parent, true, {0.f, 0.5f}, start);
    parts[0] = left;
    // Content width, not the scaled width, sets the spacing, although this sprite has already been
    // scaled.
    const float w0 = left->getContentSize().width;
    for (int k = 1; k <= 5; ++k) {
        engine::PhysicsBody* body = cargo::buildBody("bridgeParticle");
        engine::Sprite* plank = cargo::createSprite("bridgeParticle.png");
        const float wk = plank->getContentSize().width;
        // If both content widths are 100, plank 1 is centred 100 right of start, plank 2 at 150
        // and plank 5 at 300.
        plank->setPosition(start.x + static_cast<float>(k) * 0.5f * wk + 0.5f * w0, start.y);
        cargo::scaleBy(plank, kFactor);
        plank->setTag(kPlankTag);
        cargo::attach(parent, plank, body, -1, 1);
        // Slots 0 and 1 belong to the two ends, so planks 1 to 5 go into slots 2 to 6.
        parts[static_cast<std::size_t>(k + 1)] = plank;
    }
    parts[1] = makePart(parent, true, {1.f, 0.5f}, end);

    // Left end, planks 1 to 5, right end.
    engine::Sprite* chain[] = {parts[0], parts[2], parts[3], parts[4], parts[5], parts[6], parts[1]};
    engine::PhysicsJoint* pins[6] = {};
    for (int i = 0; i < 6; ++i) {
        pins[i] = engine::PhysicsJointPin::create(chain[i]->getPhysicsBody(), chain[i + 1]->getPhysicsBody(),
                                                  {20.f, 3.f}, {-20.f, 3.f});
        // Pinned neighbours may overlap, and collisions between them would push against the pin.
        if (pins[i]) pins[i]->setCollisionEnable(false);
    }
    // Without a world the pieces stay in the parent, but no pin holds them together.
    if (!world) return;
    for (engine::PhysicsJoint* pin : pins) world->addJoint(pin);
}

float ClassicBridge::returnBridgeSize() const {
    // Gives 0 when an end or the first plank is absent.
    if (!parts[0] || !parts[1] || !parts[2]) return 0.f;
    return parts[0]->getBoundingBox().size.width + 4.f * parts[2]->getBoundingBox().size.width +
           parts[1]->getBoundingBox().size.width;
}
