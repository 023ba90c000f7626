#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// The level 1 load: one container.
class Container {
public:
    void createObjects(engine::Node* parent, engine::Vec2 position);
};
