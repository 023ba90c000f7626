// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Up to five balls, half an image width apart starting one step right of the point.
class Ball {
public:
    void createBalls(engine::Node* parent, int count, engine::Vec2 position);
};
