// SPDX-License-Identifier: MIT
#include "CourseWorld.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/courses/Course.h"
#include "game/level/LevelCourse.h"
#include "game/level/Levels.h"
#include "game/shapes/Collision.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <algorithm>
#include <limits>

using engine::Vec2;

namespace {

// Vertices of the definition the node's body was built from, in the course's coordinates.
std::vector<std::vector<Vec2>> outline(const engine::Node& node, const std::string& name) {
    std::vector<std::vector<Vec2>> out;
    auto* def = PhysicsShapeCache::getInstance()->getBodyDef(name);
    // An unknown shape name gives an empty outline, so footingOf() and topOf() then return the
    // extremes they start from, not a real height.
    if (!def) return out;
    const auto toParent = node.getNodeToParentTransform();
    // Shape vertices are measured from the anchor point. Adding it first moves them into the
    // node's own space, which is where toParent starts.
    const Vec2 anchor = node.getAnchorPointInPoints();
    for (auto* fixture : def->fixtures) {
        for (auto* poly : fixture->polygons) {
            std::vector<Vec2> pts;
            for (int i = 0; i < poly->vertexCount; ++i)
                pts.push_back(toParent.apply(Vec2(anchor.x + poly->vertices[i].x, anchor.y + poly->vertices[i].y)));
            out.push_back(pts);
        }
    }
    return out;
}


}  // namespace

// When the factory fails, the handle comes back with a null course and empty functions, and
// calling one of those throws std::bad_function_call. Check `course` first.
CourseHandle buildCourse(int level) {
    CourseHandle h;
    const LevelEntry& entry = levelEntry(level);
    OwnedCourse owned = Course::create(entry.course, entry.truck, *entry.cargo);
    if (!owned) return h;
    auto* built = static_cast<Course*>(owned.release());
    // Ownership passes from the OwnedCourse to the autorelease pool. The lambdas below hold the
    // bare pointer and keep nothing alive, so the course must be retained elsewhere for as long as
    // the handle is used.
    built->autorelease();
    h.course = built;
    h.addTruck = [built](engine::PhysicsWorld* w) { built->addTruck(w); };
    h.addLoad = [built] { built->addLoad(); };
    h.update = [built] { built->update(); };
    h.truck = [built] { return built->truckAssembly(); };
    return h;
}

std::optional<float> surfaceAt(const Course& course, float x) { return course.roadAt(x); }

std::optional<float> groundBottomAt(const Course& course, float x) {
    for (auto* piece : course.pieces) {
        const auto box = piece->getBoundingBox();
        // Both edges count, so where boxes 0 to 512 and 512 to 1024 meet, x = 512 gets the bottom
        // of whichever piece comes first in the list.
        if (x >= box.origin.x && x <= box.origin.x + box.size.width) return box.origin.y;
    }
    return std::nullopt;
}

std::optional<float> groundAt(const Course& course, float x) {
    const engine::Scene* scene = course.getScene();
    engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world) return std::nullopt;
    const auto hit = world->segmentQueryFirst(Vec2(x, 5000.f), Vec2(x, -5000.f), 0.01f, [&](engine::PhysicsBody* body) {
        const engine::Node* node = body->getNode();
        // Only direct children of this course count, so another node's ground in the same physics
        // world can't answer.
        return !body->isDynamic() && node && node->getParent() == &course && node->getTag() == collision::kTagGround;
    });
    if (!hit) return std::nullopt;
    return hit->point.y;
}

Footing footingOf(const engine::Node& node, const std::string& body) {
    Footing f{0.f, 0.f, std::numeric_limits<float>::max()};
    for (const auto& poly : outline(node, body))
        for (const Vec2& p : poly) f.y = std::min(f.y, p.y);
    f.left = std::numeric_limits<float>::max();
    f.right = -f.left;
    // A second pass is needed because the lowest height is known only after the first. With
    // vertices (10, 40), (30, 40.005) and (50, 45), y is 40, the first two fall within 0.01 of it,
    // and the range is 10 to 30.
    for (const auto& poly : outline(node, body))
        for (const Vec2& p : poly)
            if (p.y < f.y + 0.01f) {
                f.left = std::min(f.left, p.x);
                f.right = std::max(f.right, p.x);
            }
    return f;
}

float topOf(const engine::Node& node, const std::string& body) {
    // The negated max is the lowest float; min() would be the smallest positive one and hide a
    // body lying wholly below zero.
    float top = -std::numeric_limits<float>::max();
    for (const auto& poly : outline(node, body))
        for (const Vec2& p : poly) top = std::max(top, p.y);
    return top;
}

std::vector<engine::Node*> childrenWithTag(const Course& course, int tag) {
    std::vector<engine::Node*> out;
    for (auto* child : course.getChildren())
        if (child->getTag() == tag) out.push_back(child);
    return out;
}
