#pragma once
#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
}

// The level 1 load: one container.
class Container {
public:
    // Every file and body createObjects and its later steps load.
    static void listFiles(AssetList& out);
    void createObjects(engine::Node* parent, engine::Vec2 position);
};
