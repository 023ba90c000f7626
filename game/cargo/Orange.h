#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Oranges in a column, made in two passes of count / 2 over the same points.
class Orange {
public:
    void createObjects(engine::Node* parent, int count, engine::Vec2 position);
};
