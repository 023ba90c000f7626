// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/cargo/CargoKind.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
}

// Oranges in a column, made in two passes of count / 2 over the same points.
class Orange : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;
};
