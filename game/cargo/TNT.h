// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/CargoKind.h"

#include <array>

namespace engine {
class Node;
class ParticleSystemQuad;
class Sprite;
class UserDefault;
}  // namespace engine

// TNT crates as cargo: a lost crate shows its exploded picture, with one pair of explosion
// effects moved to it.
class TNT : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;
    // Every frame once loaded: explodes each slotted crate tagged lost and tags it 10 again.
    void updateTNTTexture();
    void step(engine::Node*) override { updateTNTTexture(); }

    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
    std::array<engine::Sprite*, cargo::kMaxItems> slots{};
    engine::RefPtr<engine::ParticleSystemQuad> explosion1;
    engine::RefPtr<engine::ParticleSystemQuad> explosion2;
};
