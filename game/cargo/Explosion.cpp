// SPDX-License-Identifier: MIT
#include "game/cargo/Explosion.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/Collision.h"

namespace explosion {

void listDebrisFiles(AssetList& out) {
    out.body(kDebrisShapes, kDebrisBody);
    out.file(kDebrisImage);
}

void listBlastFiles(AssetList& out) {
    for (const char* file : kBlastFiles) out.file(file);
}

// The blast files belong here because parkCrateEffects creates its effects from them. The sound is
// left to the crate class, which chooses it.
void listCrateFiles(AssetList& out) {
    listBlastFiles(out);
    out.file(kExplodedCrateImage);
}

// The returned pointers do not own the bodies, and there can be fewer than six, since a piece
// whose body is missing is still shown but not returned.
std::vector<engine::PhysicsBody*> createDebris(engine::Node* parent, engine::Vec2 position, float contentScale,
                                               bool impulse) {
    std::vector<engine::PhysicsBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        engine::PhysicsBody* body = cargo::buildBody(kDebrisBody);
        engine::Sprite* piece = cargo::createSprite(kDebrisImage);
        const float w = cargo::layoutSize(piece).width;
        // With a layout width of 20 the pieces start at 0, 10, 20, 30, 40 and 50 from the
        // position.
        piece->setPosition(position.x + static_cast<float>(i) * 0.5f * w, position.y);
        piece->setScale(piece->getScale() * contentScale * 0.15f);
        cargo::attach(parent, piece, body, -1, collision::kContactGround);
        if (impulse && body) body->applyImpulse({0.f, 1000.f});
        if (body) bodies.push_back(body);
    }
    return bodies;
}

namespace {
// Creates one particle effect and hands it to the parent, returning a pointer for callers that
// want to move or restart it.
engine::ParticleSystemQuad* effect(engine::Node* parent, const char* file, engine::Vec2 position,
                                   float heightFraction) {
    auto* system = engine::ParticleSystemQuad::create(file);
    system->setPosition(position);
    // The size follows the window: at a height of 1000, a fraction of 0.002 gives a scale of 2.
    system->setScale(heightFraction * engine::Director::getInstance().getWinSize().height);
    system->setPositionType(engine::ParticleSystem::PositionType::Relative);
    parent->addChild(system, 1);
    return system;
}
}  // namespace

// Each call adds two new systems, so blasts in different places can run at the same time.
void createBlast(engine::Node* parent, engine::Vec2 position) {
    effect(parent, kBlastFiles[0], position, 0.002f);
    effect(parent, kBlastFiles[1], position, 0.0003f);
}

engine::ParticleSystemQuad* createParked(engine::Node* parent, const char* file, float heightFraction) {
    return effect(parent, file, {0.f, -500.f}, heightFraction);
}

// The references keep both effects at hand after creation, so explodeLostCrates can move and
// restart them instead of making new ones.
void parkCrateEffects(engine::Node* parent, engine::RefPtr<engine::ParticleSystemQuad>& first,
                      engine::RefPtr<engine::ParticleSystemQuad>& second) {
    first = createParked(parent, kBlastFiles[0], 0.001f);
    second = createParked(parent, kBlastFiles[1], 0.0002f);
}

// Meant to be called repeatedly: it looks for crates whose tag has changed to lost since the last
// call and handles each one.
void explodeLostCrates(const std::array<engine::Sprite*, cargo::kMaxItems>& slots, engine::ParticleSystemQuad* effect1,
                       engine::ParticleSystemQuad* effect2, const char* sound, bool soundEnabled,
                       const std::function<void(engine::Sprite*)>& after) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::Sprite* crate = slots[i];
        // Slots can be empty when fewer than five crates were made.
        if (!crate || crate->getTag() != collision::kTagLost) continue;
        crate->setTexture(kExplodedCrateImage);
        // All crates share these two effects. If two crates are lost in the same call, both
        // effects end up at the one in the later slot.
        for (engine::ParticleSystemQuad* effect : {effect1, effect2}) {
            if (!effect) continue;
            effect->setPosition(crate->getPosition());
            effect->resetSystem();
        }
        engine::log::debug(cargo::kSlotLogs[i]);
        if (soundEnabled) engine::AudioEngine::play2d(sound, false, 1.f);
        // Runs before the tag is reset, so the callback still sees the crate marked as lost.
        if (after) after(crate);
        // Without this reset the next call would explode the same crate again.
        crate->setTag(collision::kTagOnBoard);
    }
}

}  // namespace explosion
