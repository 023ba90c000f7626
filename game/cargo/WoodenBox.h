#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Up to five wooden boxes in an overlapping row.
class WoodenBox {
public:
    void createObjects(engine::Node* parent, int count, engine::Vec2 position);
};
