// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Geometry.h"

#include <string>

namespace engine {
class Node;
class Sprite;
}

// Decorative sprites (trees, cacti, a fence) standing on their bottom edge.
class SpritesForShow {
public:
    engine::Sprite* createSprite(engine::Node* parent, const std::string& image, engine::Vec2 position, float scale,
                                 int z);
};
