// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/CargoKind.h"

#include <array>

class PhysicsShapeCache;

namespace engine {
class Node;
class ParticleSystemQuad;
class Sprite;
class UserDefault;
}  // namespace engine

// The level 10 cargo: a lost crate explodes and throws six pieces of debris upward.
class HighlyExplosiveTNT : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;
    // Every frame once loaded; the debris goes into `parent`.
    void updateExplosiveTNTTexture(engine::Node* parent);
    void step(engine::Node* parent) override { updateExplosiveTNTTexture(parent); }
    // Six debris pieces at `position`, each thrown up with an impulse of (0, 1000).
    void createExplosionParticle(engine::Node* parent, engine::Vec2 position);

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
    PhysicsShapeCache* shapeCache = nullptr;
    float contentScaleFactor = 0.f;
    std::array<engine::Sprite*, cargo::kMaxItems> slots{};
    engine::RefPtr<engine::ParticleSystemQuad> explosion1;
    engine::RefPtr<engine::ParticleSystemQuad> explosion2;
};
