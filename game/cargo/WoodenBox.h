// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"
#include "game/cargo/CargoKind.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
}

// Up to five wooden boxes in an overlapping row.
class WoodenBox : public CargoLoad {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, int count, engine::Vec2 position) override;
};
