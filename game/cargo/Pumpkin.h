// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"
#include "game/cargo/CargoItem.h"
#include "game/cargo/CargoKind.h"

#include <array>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Pumpkins of different sizes; a lost one breaks, once.
class Pumpkin : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;
    void updatePumpkineTexture();
    void step(engine::Node*) override { updatePumpkineTexture(); }

    // The latest call's items from the first slot on (earlier items stay where not overwritten).
    std::array<engine::Sprite*, cargo::kMaxItems> slots{};
};
