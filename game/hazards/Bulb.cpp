// SPDX-License-Identifier: MIT
#include "game/hazards/Bulb.h"

#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/Explosion.h"
#include "game/hazards/Kinds.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/shell/StoredSettings.h"

namespace {
// The fuse's end in "explosiveBulb.png", as fractions of the picture from its bottom-left.
constexpr engine::Vec2 kFuseTip{0.88f, 0.88f};

constexpr const char* kBulbSound = "highlyExplosiveTNTExplosion.wav";
constexpr const char* kBulbShapes = "explosiveBulbPhysics.plist";
constexpr const char* kBulbBody = "explosiveBulb";
constexpr const char* kBulbImage = "explosiveBulb.png";
constexpr const char* kFuseFile = "explosiveBulbFire.plist";
}  // namespace

const hazards::Kind hazards::kinds::Bulb{
    "bulb", Built::WithCourse, false, ExplosiveBulbs::listFiles, makePart<ExplosiveBulbs>, nullptr};

void ExplosiveBulbs::build(const hazards::Site& site) {
    site.preloadSound(kBulbSound);
    createExplosiveBulb(site.course, site.count, site.at);
}

void ExplosiveBulbs::createExplosiveBulb(engine::Node* parent, int count, engine::Vec2 position) {
    settings = &engine::UserDefault::getInstance();
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    PhysicsShapeCache::getInstance()->addShapesWithFile(kBulbShapes);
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
        fuse->setPosition(kFuseTip.x * picture.width, kFuseTip.y * picture.height);
        fuse->setScale(bulb->getScale() * 0.15f);
        fuse->setPositionType(engine::ParticleSystem::PositionType::Free);
        bulb->addChild(fuse, 1);
    }
}

void ExplosiveBulbs::explodeExplosiveBulb(engine::Node* parent, engine::Vec2 position) {
    PhysicsShapeCache::getInstance()->addShapesWithFile(explosion::kDebrisShapes);
    explosion::createDebris(parent, position, cargo::contentScale(), true);
    explosion::createBlast(parent, position);
    if (soundEnabled) engine::AudioEngine::play2d(kBulbSound, false, 1.f);
}

void ExplosiveBulbs::explodeNext(engine::Node* course) {
    engine::Node* target = course->getChildByTag(collision::kTagBulb);
    if (!target) return;
    explodeExplosiveBulb(course, target->getPosition());
    course->removeChild(target, true);
}

void ExplosiveBulbs::listFiles(AssetList& out) {
    out.body(kBulbShapes, kBulbBody);
    out.add({kBulbImage, kFuseFile, kBulbSound});
    explosion::listDebrisFiles(out);
    explosion::listBlastFiles(out);
}
