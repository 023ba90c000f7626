/*
 * Makes the loose objects of a course: rows of planks and stones, a jointed mine switch, and bulbs
 * with burning fuses that can be blown up. The three row makers differ just in the RowKind they
 * pass to makeRow, while the switch and the bulbs have their own builders. Each maker loads its
 * shape file before it asks for bodies, and a matching list method reports the files it will need.
 * createExplosiveBulb also stores the sound setting that explodeExplosiveBulb reads, so both
 * should be called on the same object.
 */
#include "game/cargo/ExtraPhysicObject.h"

#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/Explosion.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

namespace {
// The fuse's end in "explosiveBulb.png", as fractions of the picture from its bottom-left.
constexpr engine::Vec2 kFuseTip{0.88f, 0.88f};

constexpr const char* kBulbSound = "highlyExplosiveTNTExplosion.wav";

// Everything that sets one kind of row apart. makeRow and listRow both read it, so the files
// listed and the files loaded cannot drift apart.
struct RowKind {
    const char* shapeFile;
    const char* body;
    const char* image;
    float factor;
    // When set, the position marks the left edge of a piece; otherwise the sprite keeps its
    // default anchor.
    bool anchoredLeft;
};

constexpr RowKind kWood{"woodForBridgePhysics.plist", "woodForBridge", "woodForBridge.png", 0.3f, true};
constexpr RowKind kCubicStone{"cubicStonePhysics.plist", "cubicStone", "cubicStone.png", 0.15f, false};
constexpr RowKind kTriangleStone{"triangleStonePhysics.plist", "triangleStone", "triangleStone.png", 0.15f, false};

// One shape file defines both the base and the stick, so createMineSwitch loads it once.
constexpr const char* kSwitchShapes = "minSwitchPhysics.plist";
constexpr const char* kSwitchBaseBody = "mineSwitchBase";
constexpr const char* kSwitchBaseImage = "mineSwitchBase.png";
constexpr const char* kSwitchStickBody = "mineSwitchStick";
constexpr const char* kSwitchStickImage = "mineSwitchStick.png";

constexpr const char* kBulbShapes = "explosiveBulbPhysics.plist";
constexpr const char* kBulbBody = "explosiveBulb";
constexpr const char* kBulbImage = "explosiveBulb.png";
constexpr const char* kFuseFile = "explosiveBulbFire.plist";

void listRow(AssetList& out, const RowKind& kind) {
    out.body(kind.shapeFile, kind.body);
    out.file(kind.image);
}

// The count is not capped here, so the caller decides how long the row gets. Zero or a negative
// count just loads the shapes.
void makeRow(engine::Node* parent, int count, engine::Vec2 position, const RowKind& kind) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kind.shapeFile);
    for (int i = 0; i < count; ++i) {
        engine::PhysicsBody* body = cargo::buildBody(kind.body);
        engine::Sprite* sprite = cargo::createSprite(kind.image);
        const float w = cargo::layoutSize(sprite).width;
        if (kind.anchoredLeft) sprite->setAnchorPoint({0.f, 0.5f});
        // With a layout width of 80 the pieces stand at 0, 40 and 80 from the position. The scale
        // factor applied below does not change this spacing.
        sprite->setPosition(position.x + static_cast<float>(i) * 0.5f * w, position.y);
        cargo::scaleBy(sprite, kind.factor);
        sprite->setTag(collision::kTagObstacle);
        cargo::attach(parent, sprite, body, -1, collision::kContactGround);
    }
}

// Makes the base or the stick. The switch category and the hazard contact mask set these bodies
// apart from ordinary ground objects. The result is nullptr when the body is missing, though the
// picture is still added.
engine::PhysicsBody* makeSwitchPart(engine::Node* parent, const char* body, const char* image,
                                    engine::Vec2 position) {
    engine::PhysicsBody* b = cargo::buildBody(body, collision::kCategorySwitch);
    engine::Sprite* sprite = cargo::createSprite(image);
    sprite->setPosition(position);
    sprite->setTag(collision::kTagSwitch);
    cargo::scaleBy(sprite, 0.25f);
    cargo::attach(parent, sprite, b, -1, collision::kContactHazard);
    return b;
}

}  // namespace

void ExtraPhysicObject::createWoodForBridge(engine::Node* parent, int count, engine::Vec2 position) {
    makeRow(parent, count, position, kWood);
}

void ExtraPhysicObject::createCubicStone(engine::Node* parent, int count, engine::Vec2 position) {
    makeRow(parent, count, position, kCubicStone);
}

void ExtraPhysicObject::createTriangleStone(engine::Node* parent, int count, engine::Vec2 position) {
    makeRow(parent, count, position, kTriangleStone);
}

void ExtraPhysicObject::createMineSwitch(engine::Node* parent, engine::PhysicsWorld* world, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(kSwitchShapes);
    engine::PhysicsBody* base = makeSwitchPart(parent, kSwitchBaseBody, kSwitchBaseImage, position);
    engine::PhysicsBody* stick = makeSwitchPart(parent, kSwitchStickBody, kSwitchStickImage, position);
    // Joints need two bodies and a world. If one is missing, the two pictures stay in the scene
    // unjoined.
    if (!base || !stick || !world) return;
    // The grooves let the stick slide along the base while holding it sideways. The spring has
    // zero stiffness and a damping of 0.5, so it slows the movement but does not push the stick
    // back up.
    engine::PhysicsJoint* joints[] = {
        engine::PhysicsJointGroove::create(base, stick, {0.f, 0.5f}, {0.f, 7.f}, {0.f, 1.f}),
        engine::PhysicsJointGroove::create(base, stick, {1.f, 0.5f}, {0.f, 7.f}, {0.f, 1.f}),
        engine::PhysicsJointSpring::create(base, stick, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.f, 0.5f),
    };
    // Jointed bodies should still collide here, so that the stick is stopped by the base. This is
    // set on all three joints before the first enters the world.
    for (engine::PhysicsJoint* joint : joints) joint->setCollisionEnable(true);
    for (engine::PhysicsJoint* joint : joints) world->addJoint(joint);
}

void ExtraPhysicObject::createExplosiveBulb(engine::Node* parent, int count, engine::Vec2 position) {
    settings = &engine::UserDefault::getInstance();
    // Read once per call, so a later change of the setting has no effect on these bulbs'
    // explosions until bulbs are made again.
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    PhysicsShapeCache::getInstance()->addShapesWithFile(kBulbShapes);
    // Loaded ahead of time so that the first explosion does not have to wait for the file.
    engine::AudioEngine::preload(kBulbSound);
    for (int i = 0; i < count; ++i) {
        engine::PhysicsBody* body = cargo::buildBody(kBulbBody);
        engine::Sprite* bulb = cargo::createSprite(kBulbImage);
        const float w = cargo::layoutSize(bulb).width;
        bulb->setPosition(position.x + static_cast<float>(i) * 0.5f * w, position.y);
        cargo::scaleBy(bulb, 0.15f);
        bulb->setTag(collision::kTagBulb);
        cargo::attach(parent, bulb, body, -1, collision::kContactGround);

        // The fuse is the bulb's child so that it goes when the bulb is blown up.
        auto* fuse = engine::ParticleSystemQuad::create(kFuseFile);
        // On the end of the fuse drawn at the bomb's top right. The point (scaled width,
        // 1.5 x scaled height) in the bomb's own units lands there only with images of the
        // large resource size; with ours it burnt inside the bomb.
        const engine::Size picture = bulb->getContentSize();
        // Child positions are in the bulb's own unscaled units, so the content size is right here:
        // a picture of 100 by 100 puts the fuse at (88, 88).
        fuse->setPosition(kFuseTip.x * picture.width, kFuseTip.y * picture.height);
        // The bulb's scale applies to its child as well, so it counts twice: at a bulb scale of
        // 0.15 the fuse gets 0.0225 and is drawn at about 0.0034.
        fuse->setScale(bulb->getScale() * 0.15f);
        // Particles already emitted stay where they are in the world, so a moving bulb leaves a
        // trail.
        fuse->setPositionType(engine::ParticleSystem::PositionType::Free);
        bulb->addChild(fuse, 1);
    }
}

// Adds the debris, the effects and the sound, but does not remove the bulb, which is left to the
// caller.
void ExtraPhysicObject::explodeExplosiveBulb(engine::Node* parent, engine::Vec2 position) {
    // createDebris expects these shapes to be in the cache already, and createExplosiveBulb does
    // not load them.
    PhysicsShapeCache::getInstance()->addShapesWithFile(explosion::kDebrisShapes);
    explosion::createDebris(parent, position, cargo::contentScale(), true);
    explosion::createBlast(parent, position);
    // soundEnabled starts as false, so an object that has never made bulbs explodes silently.
    if (soundEnabled) engine::AudioEngine::play2d(kBulbSound, false, 1.f);
}

void ExtraPhysicObject::listWoodForBridge(AssetList& out) { listRow(out, kWood); }
void ExtraPhysicObject::listCubicStone(AssetList& out) { listRow(out, kCubicStone); }
void ExtraPhysicObject::listTriangleStone(AssetList& out) { listRow(out, kTriangleStone); }

// Both bodies are listed separately because each is looked up by its own name in the shared shape
// file.
void ExtraPhysicObject::listMineSwitch(AssetList& out) {
    out.body(kSwitchShapes, kSwitchBaseBody);
    out.body(kSwitchShapes, kSwitchStickBody);
    out.add({kSwitchBaseImage, kSwitchStickImage});
}

// Covers the explosion too, since explodeExplosiveBulb needs the debris and blast files later in
// the course.
void ExtraPhysicObject::listExplosiveBulb(AssetList& out) {
    out.body(kBulbShapes, kBulbBody);
    out.add({kBulbImage, kFuseFile, kBulbSound});
    explosion::listDebrisFiles(out);
    explosion::listBlastFiles(out);
}
