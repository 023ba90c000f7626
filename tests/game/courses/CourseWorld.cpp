#include "CourseWorld.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/courses/Course.h"
#include "game/courses/Level10Ground.h"
#include "game/courses/Level1Ground.h"
#include "game/courses/Level2Ground.h"
#include "game/courses/Level3Ground.h"
#include "game/courses/Level4Ground.h"
#include "game/courses/Level5Ground.h"
#include "game/courses/Level6Ground.h"
#include "game/courses/Level7Ground.h"
#include "game/courses/Level8Ground.h"
#include "game/courses/Level9Ground.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/vehicles/KamasTruck.h"
#include "game/vehicles/MillitryTruck.h"
#include "game/vehicles/TailerTruck.h"
#include "game/vehicles/WagonTruck.h"

#include <algorithm>
#include <limits>

using engine::Vec2;

namespace {

template <class G>
CourseHandle handle(G* g) {
    CourseHandle h;
    h.course = g;
    if (!g) return h;
    h.addTruck = [g](engine::PhysicsWorld* w) { g->addTruck(w); };
    h.addLoad = [g] { g->addLoad(); };
    h.update = [g] { g->update(); };
    h.truck = [g]() -> TruckAssembly* { return g->truck.get(); };
    return h;
}

// Vertices of the definition the node's body was built from, in the course's coordinates.
std::vector<std::vector<Vec2>> outline(const engine::Node& node, const std::string& name) {
    std::vector<std::vector<Vec2>> out;
    auto* def = PhysicsShapeCache::getInstance()->getBodyDef(name);
    if (!def) return out;
    const auto toParent = node.getNodeToParentTransform();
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

CourseHandle buildCourse(int level) {
    switch (level) {
    case 1: return handle(Level1Ground::createLevel1Ground());
    case 2: return handle(Level2Ground::createLevel2Ground());
    case 3: return handle(Level3Ground::createLevel3Ground());
    case 4: return handle(Level4Ground::createLevel4Ground());
    case 5: return handle(Level5Ground::createLevel5Ground());
    case 6: return handle(Level6Ground::createLevel6Ground());
    case 7: return handle(Level7Ground::createLevel7Ground());
    case 8: return handle(Level8Ground::createLevel8Ground());
    case 9: return handle(Level9Ground::createLevel9Ground());
    case 10: return handle(Level10Ground::createLevel10Ground());
    default: return {};
    }
}

std::optional<float> surfaceAt(const CourseBuilder& course, float x) { return course.roadAt(x); }

std::optional<float> groundBottomAt(const CourseBuilder& course, float x) {
    for (auto* piece : course.pieces) {
        const auto box = piece->getBoundingBox();
        if (x >= box.origin.x && x <= box.origin.x + box.size.width) return box.origin.y;
    }
    return std::nullopt;
}

std::optional<float> groundAt(const CourseBuilder& course, float x) {
    const engine::Scene* scene = course.getScene();
    engine::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world) return std::nullopt;
    const auto hit = world->segmentQueryFirst(Vec2(x, 5000.f), Vec2(x, -5000.f), 0.01f, [&](engine::PhysicsBody* body) {
        const engine::Node* node = body->getNode();
        return !body->isDynamic() && node && node->getParent() == &course && node->getTag() == CourseBuilder::kTerrainTag;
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
    for (const auto& poly : outline(node, body))
        for (const Vec2& p : poly)
            if (p.y < f.y + 0.01f) {
                f.left = std::min(f.left, p.x);
                f.right = std::max(f.right, p.x);
            }
    return f;
}

float topOf(const engine::Node& node, const std::string& body) {
    float top = -std::numeric_limits<float>::max();
    for (const auto& poly : outline(node, body))
        for (const Vec2& p : poly) top = std::max(top, p.y);
    return top;
}

std::vector<engine::Node*> childrenWithTag(const CourseBuilder& course, int tag) {
    std::vector<engine::Node*> out;
    for (auto* child : course.getChildren())
        if (child->getTag() == tag) out.push_back(child);
    return out;
}
