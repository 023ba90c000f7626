// SPDX-License-Identifier: MIT
#include "game/hazards/MineSwitch.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/hazards/Kinds.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

namespace {
constexpr const char* kSwitchShapes = "minSwitchPhysics.plist";
constexpr const char* kSwitchBaseBody = "mineSwitchBase";
constexpr const char* kSwitchBaseImage = "mineSwitchBase.png";
constexpr const char* kSwitchStickBody = "mineSwitchStick";
constexpr const char* kSwitchStickImage = "mineSwitchStick.png";

// Base and stick get the same category and tag, so a wheel on either one counts as a press. The
// body is returned because the joints are made between bodies, not sprites.
engine::PhysicsBody* makeSwitchPart(engine::Node* parent, const char* body, const char* image, engine::Vec2 position) {
    engine::PhysicsBody* b = cargo::buildBody(body, collision::kCategorySwitch);
    engine::Sprite* sprite = cargo::createSprite(image);
    sprite->setPosition(position);
    sprite->setTag(collision::kTagSwitch);
    cargo::scaleBy(sprite, 0.25f);
    cargo::attach(parent, sprite, b, -1, collision::kContactHazard);
    return b;
}

// A wheel on the switch starts the bulbs' clock; a pressed switch takes the level's spent
// category, so it fires once.
void press(const hazards::Contact& contact, hazards::LevelState& level) {
    if (!level.data.hasSwitch()) return;
    // Whichever body is the switch is kept, because its category has to change below. When neither
    // order matches, the contact is not a press and nothing is touched.
    engine::PhysicsBody* pressed = contact.wheelOn(0, collision::kCategorySwitch)   ? contact.bodies[0]
                                   : contact.wheelOn(1, collision::kCategorySwitch) ? contact.bodies[1]
                                                                                    : nullptr;
    if (!pressed) return;
    if (level.data.logSwitchPress) engine::log::debug("mine Switch");
    // With a delay of 3, a press at second 12 stores 15, and the bulbs follow from there one a
    // second.
    level.bulbSecond = level.elapsedSeconds + level.data.switchDelay;
    // wheelOn looks for exactly kCategorySwitch, so this body stops matching as long as the
    // level's spent category is a different value.
    pressed->setCategoryBitmask(static_cast<unsigned>(level.data.spentSwitchCategory));
    if (level.data.logSwitchPress) engine::log::debug("mine Switch11111");
}
}  // namespace

// The joints need the truck's world, hence WithTruck. The leading :: is required: inside this
// initializer a plain MineSwitch would mean the Kind being defined, not the class.
const hazards::Kind hazards::kinds::MineSwitch{
    "mineSwitch", Built::WithTruck, false, ::MineSwitch::listFiles, makePart<::MineSwitch>, press};

void MineSwitch::build(const hazards::Site& site) { createMineSwitch(site.course, site.world, site.at); }

void MineSwitch::createMineSwitch(engine::Node* parent, engine::PhysicsWorld* world, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kSwitchShapes);
    engine::PhysicsBody* base = makeSwitchPart(parent, kSwitchBaseBody, kSwitchBaseImage, position);
    engine::PhysicsBody* stick = makeSwitchPart(parent, kSwitchStickBody, kSwitchStickImage, position);
    // Both sprites are already on the course by now, so without a world they stay there unjoined.
    if (!base || !stick || !world) return;
    // The grooves let the stick slide against the base where a pin would hold it at one point. The
    // spring has zero stiffness and 0.5 damping, so it slows the stick but does not push it back
    // up.
    engine::PhysicsJoint* joints[] = {
        engine::PhysicsJointGroove::create(base, stick, {0.f, 0.5f}, {0.f, 7.f}, {0.f, 1.f}),
        engine::PhysicsJointGroove::create(base, stick, {1.f, 0.5f}, {0.f, 7.f}, {0.f, 1.f}),
        engine::PhysicsJointSpring::create(base, stick, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.f, 0.5f),
    };
    // Joined bodies keep colliding here, unlike the bridge's planks, so the base can still stop
    // the stick.
    for (engine::PhysicsJoint* joint : joints) joint->setCollisionEnable(true);
    for (engine::PhysicsJoint* joint : joints) world->addJoint(joint);
}

// Both bodies come from one shape file, which is therefore given with each of them.
void MineSwitch::listFiles(AssetList& out) {
    out.body(kSwitchShapes, kSwitchBaseBody);
    out.body(kSwitchShapes, kSwitchStickBody);
    out.add({kSwitchBaseImage, kSwitchStickImage});
}
