// SPDX-License-Identifier: MIT
#include "game/hazards/Charge.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Whole.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/Explosion.h"
#include "game/hazards/Kinds.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

#include <string>

namespace {
constexpr const char* kSound = "tntExplosion1.wav";
constexpr const char* kShapes = "tnt1Physics.plist";
constexpr const char* kBody = "tnt1";
constexpr const char* kImage = "tnt1.png";
// The clock's ticks from a wheel's touch to the blast.
constexpr int kFuseSeconds = 2;

// A wheel on an armed charge sets it off; once set off it takes no more wheel contacts.
void setOff(const hazards::Contact& contact, hazards::LevelState& level) {
    // On a level whose data names no bridge charge, a touch changes neither the charge nor the
    // clock.
    if (level.data.bridgeCharge == BridgeCharge::None) return;
    // The engine may report the pair in either order, so each body is tried as the charge with the
    // other as the wheel.
    for (int i = 0; i < 2; ++i) {
        if (!contact.wheelOn(i, collision::kCategoryArmedCharge)) continue;
        // wheelOn compares categories for equality, so this change is what stops later wheel
        // contacts from matching. Without it, each further touch would push the blast back again.
        contact.bodies[static_cast<std::size_t>(i)]->setCategoryBitmask(collision::kCategoryFiredCharge);
        // explodeFired searches by this tag, so a charge whose node never gets it is not found. A
        // body on no node still starts the clock.
        if (engine::Node* node = contact.nodes[static_cast<std::size_t>(i)]) node->setTag(collision::kTagFiredCharge);
        // A touch at second 7 sets the blast for second 9. The level holds one such second for its
        // charges, so the latest charge set off decides it.
        level.chargeSecond = level.elapsedSeconds + kFuseSeconds;
        engine::log::debug("mine Switch1");
    }
}
}  // namespace

// The course alone is enough to build on, as a charge has no joints and needs no physics world.
// After that, contactBegan reaches it through setOff.
const hazards::Kind hazards::kinds::Charge{
    "charge", Built::WithCourse, false, TNTForBridgeExplosion::listFiles, makePart<TNTForBridgeExplosion>, setOff};

// A sound that fails to preload marks the course incomplete, but the charge is still built.
void TNTForBridgeExplosion::build(const hazards::Site& site) {
    site.preloadSound(kSound);
    createExplosiveTNT(site.course, site.count, site.at);
}

void TNTForBridgeExplosion::createExplosiveTNT(engine::Node* parent, int /*count*/, engine::Vec2 position) {
    settings = &engine::UserDefault::getInstance();
    // The setting is read once, here, and explodeExplosiveTNT uses the stored answer. A change
    // made after the build does not reach this part.
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    // This must come before buildBody, which is given a body name but no shape file.
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    engine::PhysicsBody* body = cargo::buildBody(kBody, collision::kCategoryArmedCharge);
    engine::Sprite* charge = cargo::createSprite(kImage);
    charge->setPosition(position);
    cargo::scaleBy(charge, 0.15f);
    cargo::attach(parent, charge, body, -1, collision::kContactHazard);
}

void TNTForBridgeExplosion::listFiles(AssetList& out) {
    out.add({kSound, kImage});
    out.body(kShapes, kBody);
    explosion::listDebrisFiles(out);
    explosion::listBlastFiles(out);
}

void TNTForBridgeExplosion::explodeExplosiveTNT(engine::Node* parent, engine::Vec2 position) {
    // The debris has a shape file of its own, apart from the charge's, so it is loaded before
    // createDebris needs it.
    PhysicsShapeCache::getInstance()->addShapesWithFile(explosion::kDebrisShapes);
    // Asked for louder than full; the audio engine clamps it.
    if (soundEnabled) engine::AudioEngine::play2d(kSound, false, 3.0f);
    // A charge only drops its debris where it stood; unlike a bulb it throws nothing.
    explosion::createDebris(parent, position, cargo::contentScale(), false);
    explosion::createBlast(parent, position);
}

void TNTForBridgeExplosion::explodeFired(engine::Node* course, bool log) {
    engine::Node* target = course->getChildByTag(collision::kTagFiredCharge);
    if (!target) return;
    const engine::Vec2 at = target->getPosition();
    if (log) engine::log::debug("done98878");
    const auto frame = engine::Director::getInstance().getTotalFrames();
    engine::log::debug("charge blown at frame " + std::to_string(frame) + ", x " +
                       std::to_string(engine::truncateToInt(at.x)));
    explodeExplosiveTNT(course, at);
    // Removal comes last, once the blast has used the position. It also moves the search on: with
    // two fired charges, the first call blows one and the next call finds the other.
    course->removeChild(target, true);
}
