// SPDX-License-Identifier: MIT
#pragma once
// Reads a built course back: the road height its terrain bodies give at any x, the bottom of the
// ground picture there, and typed access to each level's truck and cargo steps, so the geometry
// tests work on the nodes the game built rather than on copied constants.

#include "engine/core/Geometry.h"
#include "game/courses/Course.h"
#include "game/scenery/Foot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class PhysicsWorld;
class Sprite;
}  // namespace engine
class TruckAssembly;

struct CourseHandle {
    Course* course = nullptr;
    std::function<void(engine::PhysicsWorld*)> addTruck;
    std::function<void()> addLoad;
    std::function<void()> update;
    std::function<TruckAssembly*()> truck;
};

// Level 1 … levelCount(), built and auto-released (nullptr if the factory failed).
CourseHandle buildCourse(int level);

// The highest point of the static ground (terrain pieces) at course x; nullopt over a gap.
std::optional<float> surfaceAt(const Course& course, float x);
// The lowest point of the terrain picture at course x; nullopt over a gap.
std::optional<float> groundBottomAt(const Course& course, float x);
// The ground under course x as the physics space holds it, so where a wheel would roll: the top
// of the first static ground body (terrain piece, crane or terminal) a ray straight down meets;
// nullopt where it meets none.
std::optional<float> groundAt(const Course& course, float x);
using scenery::footOf;
// Where the body of `node` (built from the shape definition `body`) touches down: the x range of
// its lowest vertices and their height, in the course's coordinates.
struct Footing {
    float left = 0.f;
    float right = 0.f;
    float y = 0.f;
};
Footing footingOf(const engine::Node& node, const std::string& body);
// The highest point of that body.
float topOf(const engine::Node& node, const std::string& body);

// Children of the course with the tag, in child order.
std::vector<engine::Node*> childrenWithTag(const Course& course, int tag);
