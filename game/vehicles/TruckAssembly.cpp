// SPDX-License-Identifier: MIT
#include "game/vehicles/TruckAssembly.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Whole.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

#include <utility>

using namespace engine;

namespace {

// These names are shared by loading, playing and listFiles, so a sound or particle file is swapped
// here and nowhere else in this class.
constexpr const char* kIdleSound = "truckIdle1.wav";
constexpr const char* kAccelerationSound = "truckAcceleration3.mp3";
constexpr const char* kReverseSound = "reverseAlarm.wav";
constexpr const char* kSmokeFile = "millitryTruckSmoke.plist";
constexpr const char* kGilFile = "gilParticle.plist";


// The wheel's own point the grooves and springs hold.
const Vec2 kWheelAnchor{0.5f, 0.5f};

// Scales the picture so that its height is a share of the window's: with 0.18, a window 400 high
// and an image 144 high, the scale is 72 / 144 = 0.5. A missing image yields an empty sprite, so
// the builders can carry on without null checks. The flag is only ever cleared here, so one
// failure is still visible after later parts succeed.
Sprite* makeSprite(const std::string& image, Vec2 position, float heightFraction, float winHeight, bool& complete) {
    Sprite* sprite = Sprite::create(image);
    if (!sprite) {
        complete = false;
        sprite = Sprite::create();
    }
    sprite->setPosition(position);
    const float h = sprite->getContentSize().height;
    // Without this test a sprite with no height would cause a division by zero.
    if (h > 0.f) sprite->setScale(heightFraction * winHeight / h);
    return sprite;
}

// Builds the named body and attaches it; masks < 0 keep the shape file's value.
PhysicsBody* attachBody(Sprite* sprite, const std::string& name, std::int64_t collisionMask, std::int64_t category,
                        bool& complete) {
    // The shape cache finds bodies by name, so the shape file that holds this one must have been
    // added before the call.
    PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName(name);
    if (!body) {
        log::error("truck: no body named " + name);
        complete = false;
        body = PhysicsBody::create();
    }
    // The masks arrive as 64-bit signed numbers so that -1 can mean "keep" while the full unsigned
    // 32-bit range can still be passed.
    if (collisionMask >= 0) body->setCollisionBitmask(static_cast<std::uint32_t>(collisionMask));
    if (category >= 0) body->setCategoryBitmask(static_cast<std::uint32_t>(category));
    body->setGroup(collision::kGroupAll);
    body->setDynamic(true);
    sprite->setPhysicsBody(body);
    return body;
}

// The groove confines the wheel's centre to a line on the carrier, and the spring cushions its
// travel along that line. The joints are only created here. They go into two lists so that the
// caller can add all grooves to the world before the first spring.
void addGrooveAndSpring(std::vector<PhysicsJoint*>& grooves, std::vector<PhysicsJoint*>& springs, PhysicsBody* carrier,
                        PhysicsBody* wheel, const WheelSpec& w) {
    grooves.push_back(PhysicsJointGroove::create(carrier, wheel, w.grooveStart, w.grooveEnd, kWheelAnchor));
    springs.push_back(PhysicsJointSpring::create(carrier, wheel, w.springAnchor, kWheelAnchor, w.stiffness, w.damping));
}

void addAll(PhysicsWorld* world, const std::vector<PhysicsJoint*>& joints) {
    for (PhysicsJoint* joint : joints) world->addJoint(joint);
}

}  // namespace

TruckAssembly::TruckAssembly(TruckSpec spec) : spec_(std::move(spec)) {}

TruckAssembly::~TruckAssembly() {
    // The level that owned the truck is gone; its engine must not keep running on the next one.
    if (soundEnabled) {
        // soundEnabled starts out false, so destroying a truck that init never reached does not
        // pass the ids' initial 0 to stop.
        if (idleSoundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(idleSoundId);
        stopAccelSound();
        stopReverseSound();
    }
}

// Call once per object, because the builders append to the sprite and body lists without clearing
// them. The window size must be read before either builder runs, since both scale their parts by
// it. The towed part comes first because buildTruck hitches the chassis to bodies that buildTowed
// has made.
void TruckAssembly::init(PhysicsWorld* world, Node* parent, Vec2 position) {
    world_ = world;
    accelerating = reversing = false;
    accelSoundOn = reverseSoundOn = false;
    accelSoundId = reverseSoundId = idleSoundId = AudioEngine::INVALID_AUDIO_ID;
    soundEnabled =
        UserDefault::getInstance().getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    winSize = Director::getInstance().getWinSize();

    // The spec picks whether sounds load before or after the towed part and the shape files.
    // Either way they are loaded before the idle loop starts below.
    if (spec_.soundsBeforeParts) preloadSounds();
    if (spec_.towed.hitch != TowedSpec::Hitch::None) buildTowed(world, parent, position);
    auto* shapes = PhysicsShapeCache::getInstance();
    // buildTruck looks its bodies up by name, so these files have to be in the cache by then.
    for (const std::string& file : spec_.shapeFiles) shapes->addShapesWithFile(file);
    if (!spec_.soundsBeforeParts) preloadSounds();
    if (!spec_.spriteFrameFile.empty()) SpriteFrameCache::getInstance().addSpriteFramesWithFile(spec_.spriteFrameFile);
    buildTruck(world, parent, position);

    // The idle loop runs under the pedal sounds and is stopped only by the destructor. update
    // leaves it alone.
    if (soundEnabled) idleSoundId = AudioEngine::play2d(kIdleSound, true, 1.f);
}

// Works from the spec alone, so it needs no truck to exist. It repeats by hand what init and the
// builders load: a file or body added there needs an entry here too.
void TruckAssembly::listFiles(const TruckSpec& spec, AssetList& out) {
    for (const char* sound : {kIdleSound, kAccelerationSound, kReverseSound}) out.file(sound);
    const TowedSpec& t = spec.towed;
    if (t.hitch != TowedSpec::Hitch::None) {
        out.body(t.shapeFile, t.body);
        out.file(t.image);
        for (const WheelSpec& w : t.wheels) {
            out.file(w.image);
            out.body(w.body);
        }
        // Only the Bar hitch has a picture and body of its own. With a Groove these names stay
        // empty.
        if (t.hitch == TowedSpec::Hitch::Bar) {
            out.file(t.barImage);
            out.body(t.barBody);
        }
        for (const std::string& file : t.shapeFilesBeforeTruck) out.file(file);
    }
    for (const std::string& file : spec.shapeFiles) out.file(file);
    out.file(spec.spriteFrameFile);
    out.file(spec.chassisImage);
    out.body(spec.chassisBody);
    for (const WheelSpec& w : spec.wheels) {
        out.file(w.image);
        out.body(w.body);
    }
    out.add({kSmokeFile, kGilFile});
}

void TruckAssembly::preloadSounds() {
    AudioEngine::preload(kIdleSound);
    AudioEngine::preload(kAccelerationSound);
    AudioEngine::preload(kReverseSound);
}

// Makes all sprites first, then their bodies, then the masses, then the joints, because each stage
// uses the results of the one before. buildTruck follows the same stages.
void TruckAssembly::buildTowed(PhysicsWorld* world, Node* parent, Vec2 position) {
    const TowedSpec& t = spec_.towed;
    const float H = winSize.height;
    PhysicsShapeCache::getInstance()->addShapesWithFile(t.shapeFile);

    // The shift is a share of the window width: -0.25 in a window 800 wide puts the towed part 200
    // units to the left of the truck.
    const Vec2 at{position.x + t.xFromTruck * winSize.width, position.y};
    towedSprite = makeSprite(t.image, at, t.heightFraction, H, complete_);
    parent->addChild(towedSprite);
    for (const WheelSpec& w : t.wheels) {
        Sprite* wheel = makeSprite(w.image, at + w.offset, w.heightFraction, H, complete_);
        parent->addChild(wheel);
        towedWheelSprites.push_back(wheel);
    }
    if (t.hitch == TowedSpec::Hitch::Bar) {
        hitchBarSprite = Sprite::create(t.barImage);
        if (!hitchBarSprite) {
            complete_ = false;
            hitchBarSprite = Sprite::create();
        }
        hitchBarSprite->setPosition(at.x + cargo::layoutSize(towedSprite).width, at.y);
        // setScale writes both axes, so the halving of x has to come after it. In the other order
        // the bar would get its full width back.
        hitchBarSprite->setScale(towedSprite->getScaleX());
        hitchBarSprite->setScaleX(hitchBarSprite->getScaleX() * 0.5f);
        parent->addChild(hitchBarSprite);
    }

    PhysicsBody* towedBody = attachBody(towedSprite, t.body, collision::kCollisionBody, t.categoryMask, complete_);
    std::vector<PhysicsBody*> wheelBodiesOfTowed;
    for (std::size_t i = 0; i < t.wheels.size(); ++i) {
        PhysicsBody* body = attachBody(towedWheelSprites[i], t.wheels[i].body, collision::kCollisionBody,
                                       collision::kCategoryWheel, complete_);
        body->setContactTestBitmask(collision::kContactWheel);
        wheelBodiesOfTowed.push_back(body);
    }
    // A wheel's extra mass is a share of its carrier's mass, added to what the shape file gave it.
    // With a carrier of 30 and a fraction of one third, the wheel gains 10. A fraction of 0 leaves
    // the wheel as loaded.
    const float towedMass = towedBody->getMass();
    for (std::size_t i = 0; i < t.wheels.size(); ++i) {
        if (t.wheels[i].extraMassFraction > 0.f)
            wheelBodiesOfTowed[i]->setMass(wheelBodiesOfTowed[i]->getMass() +
                                           towedMass * t.wheels[i].extraMassFraction);
    }

    std::vector<PhysicsJoint*> grooves, springs;
    for (std::size_t i = 0; i < t.wheels.size(); ++i)
        addGrooveAndSpring(grooves, springs, towedBody, wheelBodiesOfTowed[i], t.wheels[i]);
    // Grooves go in before springs, the order TowedSpec promises for its wheels.
    addAll(world, grooves);
    addAll(world, springs);
    if (hitchBarSprite) {
        // Passing -1 twice keeps the bar's masks from the shape file, unlike the towed body and
        // wheels above, whose masks are overridden.
        PhysicsBody* bar = attachBody(hitchBarSprite, t.barBody, -1, -1, complete_);
        // With both minimum and maximum distance at 0 the limit joint acts as a pin: the two
        // anchors must coincide, but the parts may still turn about them. Collision between the
        // pair is switched off so that the overlapping ends do not push each other apart.
        auto* limit = PhysicsJointLimit::create(towedBody, bar, t.barAnchorOnTowed, t.barAnchorOnBar, 0.f, 0.f);
        limit->setCollisionEnable(false);
        world->addJoint(limit);
    }
    for (const std::string& file : t.shapeFilesBeforeTruck) PhysicsShapeCache::getInstance()->addShapesWithFile(file);
}

// Expects the shapes to be loaded and, for a towing truck, buildTowed to have run. It fills the
// public sprite, body and joint pointers that update and the read-outs work on.
void TruckAssembly::buildTruck(PhysicsWorld* world, Node* parent, Vec2 position) {
    const float H = winSize.height;
    bodySprite = makeSprite(spec_.chassisImage, position, spec_.chassisHeightFraction, H, complete_);
    parent->addChild(bodySprite, 1);
    for (const WheelSpec& w : spec_.wheels) {
        Sprite* wheel = makeSprite(w.image, position + w.offset, w.heightFraction, H, complete_);
        parent->addChild(wheel, 1);
        wheelSprites.push_back(wheel);
    }

    // The chassis mask is unsigned in the spec, so it can't be negative here and always replaces
    // the shape file's value.
    chassisBody =
        attachBody(bodySprite, spec_.chassisBody, spec_.chassisCollisionMask, collision::kCategoryGround, complete_);
    for (std::size_t i = 0; i < spec_.wheels.size(); ++i)
        wheelBodies.push_back(attachBody(wheelSprites[i], spec_.wheels[i].body, collision::kCollisionBody,
                                         collision::kCategoryWheel, complete_));
    // Read once before the loop, so each wheel's share is taken from the same chassis mass.
    const float chassisMass = chassisBody->getMass();
    for (std::size_t i = 0; i < spec_.wheels.size(); ++i) {
        wheelBodies[i]->setContactTestBitmask(collision::kContactWheel);
        if (spec_.wheels[i].extraMassFraction > 0.f)
            wheelBodies[i]->setMass(wheelBodies[i]->getMass() + chassisMass * spec_.wheels[i].extraMassFraction);
    }

    // The spec must list at least one wheel, and drivenWheel must be a valid index into that list.
    // Neither is checked here.
    frontWheelSprite = wheelSprites.front();
    frontWheelBody = wheelBodies.front();
    rearWheelSprite = wheelSprites[static_cast<std::size_t>(spec_.drivenWheel)];
    rearWheelBody = wheelBodies[static_cast<std::size_t>(spec_.drivenWheel)];

    std::vector<PhysicsJoint*> grooves, springs;
    for (std::size_t i = 0; i < spec_.wheels.size(); ++i)
        addGrooveAndSpring(grooves, springs, chassisBody, wheelBodies[i], spec_.wheels[i]);
    addAll(world, grooves);
    addAll(world, springs);
    // The motor acts between the chassis and the driven wheel alone. Other wheels get its drive
    // only through the gears below or through the ground.
    motorJoint = PhysicsJointMotor::create(chassisBody, rearWheelBody, spec_.motorInitialRate);
    world->addJoint(motorJoint);
    for (const GearSpec& g : spec_.gears) {
        // Both values are 1, so the coupled wheels turn at the same speed.
        auto* gear = PhysicsJointGear::create(wheelBodies[static_cast<std::size_t>(g.wheelA)],
                                              wheelBodies[static_cast<std::size_t>(g.wheelB)], 1.f, 1.f);
        world->addJoint(gear);
        // Only the first gear is remembered, and only that one can be taken out later by
        // setGearInForce. Further gears stay in the world.
        if (!gearJoint) gearJoint = gear;
    }

    const TowedSpec& t = spec_.towed;
    // The other end of the bar was pinned to the towed part in buildTowed, so this second pin
    // completes the chain from wagon to bar to truck.
    if (t.hitch == TowedSpec::Hitch::Bar && hitchBarSprite) {
        auto* limit = PhysicsJointLimit::create(chassisBody, hitchBarSprite->getPhysicsBody(), t.barAnchorOnTruck,
                                                t.barAnchorOnBarTruckSide, 0.f, 0.f);
        limit->setCollisionEnable(false);
        world->addJoint(limit);
    } else if (t.hitch == TowedSpec::Hitch::Groove && towedSprite) {
        world->addJoint(PhysicsJointGroove::create(chassisBody, towedSprite->getPhysicsBody(), t.hitchGrooveStart,
                                                   t.hitchGrooveEnd, t.hitchPointOnTowed));
    }

    const Size chassis = bodySprite->getContentSize();
    smokeParticles = ParticleSystemQuad::create(kSmokeFile);
    // The spec's fractions become points in the chassis image: {0.8, 1} on an image of 200 by 100
    // gives (160, 100). As children of the chassis sprite, the particles move and tilt with it.
    smokeParticles->setPosition(spec_.smokePosition.x * chassis.width, spec_.smokePosition.y * chassis.height);
    smokeParticles->setScale(0.00015f * H);
    if (spec_.smokeRotation != 0.f) smokeParticles->setRotation(spec_.smokeRotation);
    // A very short duration lets the emitter fall quiet almost at once. updateSmoke lengthens it
    // when a pedal is down.
    smokeParticles->setDuration(0.01f);
    smokeParticles->setPositionType(ParticleSystem::PositionType::Relative);
    bodySprite->addChild(smokeParticles.get(), 1);

    gilParticles = ParticleSystemQuad::create(kGilFile);
    gilParticles->setPosition(spec_.gilPosition.x * chassis.width, spec_.gilPosition.y * chassis.height);
    gilParticles->setScale(0.00015f * H);
    gilParticles->setDuration(0.001f);
    gilParticles->setPositionType(ParticleSystem::PositionType::Relative);
    bodySprite->addChild(gilParticles.get(), -10);
}

bool TruckAssembly::isGearInWorld() const { return gearJoint && gearJoint->getWorld() != nullptr; }

// update calls this on each frame with a pedal down, so the joint is added only when it is not in
// a world already.
void TruckAssembly::setGearInForce(bool inForce) {
    if (!gearJoint || !world_) return;
    if (inForce) {
        if (!gearJoint->getWorld()) world_->addJoint(gearJoint);
    } else {
        world_->removeJoint(gearJoint);
    }
}

// Clearing the id makes a repeated call do nothing, which matters because update calls this on
// each frame without a pedal.
void TruckAssembly::stopAccelSound() {
    if (accelSoundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(accelSoundId);
    accelSoundId = AudioEngine::INVALID_AUDIO_ID;
}

void TruckAssembly::stopReverseSound() {
    if (reverseSoundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(reverseSoundId);
    reverseSoundId = AudioEngine::INVALID_AUDIO_ID;
}

// Turns the two pedal flags into motor rate, gear state and sounds. The pedal blocks run one after
// the other, and the later ones override the earlier, so their order matters. Before init has
// built the motor it does nothing.
void TruckAssembly::update() {
    if (!motorJoint) return;
    // Only the first gear's flag counts. If it is set, a press of either pedal takes that gear
    // out, and nothing in update puts it back on release.
    const bool gearGoes = !spec_.gears.empty() && spec_.gears.front().outAtFirstPress;
    if (accelerating) {
        // From rest the rate jumps to motorStartRate and then climbs by motorStep per call until
        // it reaches motorCap. With the defaults, going from 7 to 13 in steps of 0.01 takes about
        // 600 calls, or ten seconds at 60 frames per second.
        const float rate = motorJoint->getRate();
        // Straight from reverse, the rate still stands below zero: climbing from there by the step
        // would drive the truck backwards for seconds under a held accelerator.
        if (rate <= 0.f)
            motorJoint->setRate(spec_.motorStartRate);
        else if (rate < spec_.motorCap)
            motorJoint->setRate(static_cast<float>(static_cast<double>(rate) + spec_.motorStep));
        setGearInForce(!gearGoes);
        hasMoved = true;
        // The flag, not the sound id, records which pedal sound is current. It is set even with
        // sound disabled, so a held pedal starts its loop once instead of on each frame.
        if (!accelSoundOn) {
            stopReverseSound();
            if (soundEnabled) accelSoundId = AudioEngine::play2d(kAccelerationSound, true, spec_.accelerationVolume);
            accelSoundOn = true;
            reverseSoundOn = false;
        }
    }
    if (reversing) {
        // Reverse has no climb: the full rate applies from the first frame.
        motorJoint->setRate(spec_.motorReverseRate);
        setGearInForce(!gearGoes);
        hasMoved = true;
        if (!reverseSoundOn) {
            stopAccelSound();
            if (soundEnabled) reverseSoundId = AudioEngine::play2d(kReverseSound, true, 1.f);
            accelSoundOn = false;
            reverseSoundOn = true;
        }
    }
    // Both pedals together cancel out. This has to follow the two blocks above, since each has
    // just set a rate and may have started a loop.
    if (accelerating && reversing) {
        motorJoint->setRate(0.f);
        accelSoundOn = reverseSoundOn = false;
        stopAccelSound();
        stopReverseSound();
    }
    if (!accelerating && !reversing) {
        // Dropping to 0 here also means that the next press of the accelerator starts again from
        // motorStartRate.
        motorJoint->setRate(0.f);
        // The copy lets a driven wheel follow a front wheel that runs free. Where a gear still holds
        // the two together it has nothing to do, and overwriting one with the other each frame fed
        // spin into the wagon truck in the air until it turned over.
        if (hasMoved && !isGearInWorld()) rearWheelBody->setAngularVelocity(frontWheelBody->getAngularVelocity());
        accelSoundOn = reverseSoundOn = false;
        stopAccelSound();
        stopReverseSound();
    }
}

void TruckAssembly::updateSmoke() {
    if (!smokeParticles || !gilParticles) return;
    // The duration doubles as a record of whether the emitter is already blowing. A system is
    // reset only when its duration changes, because a reset on each call would keep cutting the
    // stream off.
    auto blow = [this](float smokeGravityX, float gilGravityX) {
        if (smokeParticles->getDuration() != ParticleSystem::DURATION_INFINITY) {
            smokeParticles->setDuration(ParticleSystem::DURATION_INFINITY);
            // Only the horizontal pull is replaced, negative for driving and positive for reverse.
            // The vertical part stays as the particle file set it.
            if (spec_.smokeGravityChanges) smokeParticles->setGravity({smokeGravityX, smokeParticles->getGravity().y});
            smokeParticles->resetSystem();
        }
        if (gilParticles->getDuration() != 1.f) {
            gilParticles->setDuration(1.f);
            gilParticles->setGravity({gilGravityX, gilParticles->getGravity().y});
            gilParticles->resetSystem();
        }
    };
    if (accelerating) blow(-1698.f, -600.f);
    if (reversing) blow(500.f, 300.f);
    // Equal flags mean no pedal or both. The smoke then gives a short puff on each call, while the
    // other emitter is left to run out. The short durations also make the next blow see a change
    // and restart both.
    if (accelerating == reversing) {
        smokeParticles->setDuration(0.1f);
        smokeParticles->resetSystem();
        gilParticles->setDuration(0.01f);
    }
}

// Going by the horizontal part alone, the value is smaller on a slope than the speed along the
// ground, and negative when moving left. It is 0 before init.
int TruckAssembly::ReturnSpeed() const { return rearWheelBody ? truncateToInt(rearWheelBody->getVelocity().x) : 0; }

// The pedal test comes first, so a wheel still spinning after release reads 0.
int TruckAssembly::ReturnAcceleration() const {
    if (!accelerating && !reversing) return 0;
    return rearWheelBody ? truncateToInt(rearWheelBody->getAngularVelocity()) : 0;
}

Vec2 TruckAssembly::truckPosition() const { return chassisBody ? chassisBody->getPosition() : Vec2(); }
