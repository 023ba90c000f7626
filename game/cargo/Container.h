// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/cargo/CargoKind.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
}

// The level 1 load: one container.
class Container : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    // One container, whatever the count.
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;
};
