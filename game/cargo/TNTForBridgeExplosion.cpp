/*
 * Places a TNT charge and later sets off its explosion. Creating the charge reads the sound
 * setting, loads its shapes and sound, and attaches a sprite with a body to the parent; exploding
 * plays the sound and adds debris and a blast. The two steps share only soundEnabled, which starts
 * false, so the first has to run before the second can be heard. The charge's sprite is not kept,
 * so the caller supplies the point of the blast.
 */
#include "game/cargo/TNTForBridgeExplosion.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/Explosion.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

namespace {
constexpr const char* kSound = "tntExplosion1.wav";
constexpr const char* kShapes = "tnt1Physics.plist";
constexpr const char* kBody = "tnt1";
constexpr const char* kImage = "tnt1.png";
}  // namespace

void TNTForBridgeExplosion::createExplosiveTNT(engine::Node* parent, int /*count*/, engine::Vec2 position) {
    settings = &engine::UserDefault::getInstance();
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    PhysicsShapeCache::getInstance()->addShapesWithFile(kShapes);
    engine::AudioEngine::preload(kSound);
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
    // createExplosiveTNT loads only the charge's own shapes, so the debris shapes are added here,
    // before createDebris needs them.
    PhysicsShapeCache::getInstance()->addShapesWithFile(explosion::kDebrisShapes);
    // Asked for louder than full; the audio engine clamps it.
    if (soundEnabled) engine::AudioEngine::play2d(kSound, false, 3.0f);
    // A charge only drops its debris where it stood; unlike a bulb it throws nothing.
    explosion::createDebris(parent, position, cargo::contentScale(), false);
    explosion::createBlast(parent, position);
}
