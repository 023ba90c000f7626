// SPDX-License-Identifier: MIT
#pragma once
// Balls and iron balls share one row rule: half an unscaled image width apart, from one step
// right of the point, placed before they are scaled.

#include "engine/core/Geometry.h"

#include <string>

namespace engine {
class Node;
}

namespace cargo {
void makeBallRow(engine::Node* parent, int count, engine::Vec2 position, const std::string& shapeFile,
                 const std::string& bodyName, const std::string& image, float factor);
}
