// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Up to five iron balls, placed like Ball.
class IronBall {
public:
    void createObjects(engine::Node* parent, int count, engine::Vec2 position);
};
