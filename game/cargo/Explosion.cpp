#include "game/cargo/Explosion.h"

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"

namespace explosion {

void createDebris(engine::Node* parent, engine::Vec2 position, float contentScale, bool impulse) {
    for (int i = 0; i < 6; ++i) {
        engine::PhysicsBody* body = cargo::buildBody("explosiveBulbParticle");
        engine::Sprite* piece = cargo::createSprite("explosiveBulbParticle.png");
        const float w = cargo::layoutSize(piece).width;
        piece->setPosition(position.x + static_cast<float>(i) * 0.5f * w, position.y);
        piece->setScale(piece->getScale() * contentScale * 0.15f);
        cargo::attach(parent, piece, body, -1, 1);
        if (impulse && body) body->applyImpulse({0.f, 1000.f});
    }
}

namespace {
engine::ParticleSystemQuad* effect(engine::Node* parent, const char* file, engine::Vec2 position,
                                   float heightFraction) {
    auto* system = engine::ParticleSystemQuad::create(file);
    system->setPosition(position);
    system->setScale(heightFraction * engine::Director::getInstance().getWinSize().height);
    system->setPositionType(engine::ParticleSystem::PositionType::Relative);
    parent->addChild(system, 1);
    return system;
}
}  // namespace

void createBlast(engine::Node* parent, engine::Vec2 position) {
    effect(parent, "explosion1.plist", position, 0.002f);
    effect(parent, "explosion2.plist", position, 0.0003f);
}

engine::ParticleSystemQuad* createParked(engine::Node* parent, const char* file, float heightFraction) {
    return effect(parent, file, {0.f, -500.f}, heightFraction);
}

}  // namespace explosion
