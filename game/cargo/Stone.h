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

// Stones of three looks on one body; a lost stone stays as it is.
class Stone : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;

    std::array<engine::Sprite*, cargo::kMaxItems> slots{};
};
