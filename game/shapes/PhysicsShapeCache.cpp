// SPDX-License-Identifier: MIT
#include "game/shapes/PhysicsShapeCache.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/files/FileUtils.h"
#include "engine/files/GeometryText.h"
#include "engine/files/Value.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "game/shapes/ShapeCheck.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// map.at, but the exception names the key.
const Value& required(const ValueMap& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) throw std::out_of_range(std::string("no key '") + key + "'");
    return it->second;
}

// Text that is no point reads as no number, which the value check refuses, rather than as (0, 0).
Vec2 pointOf(const Value& text) {
    constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();
    return engine::readPoint(text.asString()).value_or(Vec2{kNoNumber, kNoNumber});
}

}  // namespace

// One cache serves the whole program. It is built at the first call and lives until the program
// ends.
PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache instance;
    return &instance;
}

// Two separate sets are freed here: the definitions in use, and the copies kept with each parsed
// text. keepParse makes deep copies, so no definition is in both and none is freed twice.
PhysicsShapeCache::~PhysicsShapeCache() {
    removeAllShapes();
    for (auto& [file, kept] : parsed_)
        for (auto& [name, def] : kept.bodies) safeDeleteBodyDef(def);
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file) {
    return addShapesWithFile(file, engine::Director::getInstance().getContentScaleFactor());
}

// Reads the text on every call, but parses it only when the text or the scale differs from the
// last complete load. Returns true only when every body was usable. False may still leave the good
// bodies defined, since one unusable body is skipped on its own. A missing key throws instead.
bool PhysicsShapeCache::addShapesWithFile(const std::string& file, float scale) {
    // Empty when missing or unreadable (one line said so); nothing parses from that.
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(file);
    if (text.empty()) return false;
    // The whole text is compared, so a file changed on disk is parsed again. The scale counts too,
    // because the kept lengths are already divided by it: copies made at scale 1 are of no use at
    // scale 2.
    if (const auto kept = parsed_.find(file);
        kept != parsed_.end() && kept->second.scale == scale && kept->second.text == text) {
        std::vector<BodyDef*> load;
        load.reserve(kept->second.bodies.size());
        for (const auto& [name, def] : kept->second.bodies) {
            // Each load gets its own copies, since removing the file's shapes frees them while the
            // kept parse must last for the next load.
            load.push_back(copyBodyDef(*def));
            // emplace does not replace: a name that is already registered keeps its earlier
            // definition, and the new copy is then held by the load's list alone.
            definitionsByName.emplace(name, load.back());
        }
        listLoad(file, std::move(load));
        // The kept answer is given again, so a repeated load reports a body left undefined just as
        // the first one did.
        return kept->second.everyBody;
    }
    const ValueMap root = engine::FileUtils::getValueMapFromData(text, file);
    if (root.empty()) return false;

    const auto metadata = root.find("metadata");
    if (metadata == root.end()) return false;
    const ValueMap& meta = metadata->second.asValueMap();
    const auto format = meta.find("format");
    if (format == meta.end() || format->second.asInt() != 1) return false;

    const ValueMap& bodies = root.at("bodies").asValueMap();
    std::vector<BodyDef*> load;
    std::vector<std::string> names;
    load.reserve(bodies.size());
    names.reserve(bodies.size());
    bool everyBody = true;

    // Definitions that no name took are this load's alone; drop them if the load fails. One whose
    // read ran into a missing key stays registered as far as it was filled, at the load's scale.
    BodyDef* reading = nullptr;
    // The name is dropped only when it leads to this very definition. If an earlier load holds the
    // name, its definition stays registered.
    const auto forget = [&](const std::string& name, const BodyDef* def) {
        if (const auto it = definitionsByName.find(name); it != definitionsByName.end() && it->second == def)
            definitionsByName.erase(it);
    };
    try {
        for (const auto& [name, bodyValue] : bodies) {
            auto* def = new BodyDef();
            // The definition is listed before anything is read into it, so both ways out on
            // failure find it in the load.
            load.push_back(def);
            names.push_back(name);
            definitionsByName.emplace(name, def);
            reading = def;
            if (!readBodyDef(bodyValue.asValueMap(), *def)) {
                // Cut short at a fixture nothing can build: no body to build either.
                forget(name, def);
                deleteUnregistered(load);
                return false;
            }
            reading = nullptr;
            // A body from unusable values would be a piece without physics, or one that poisons the
            // world: it stays undefined, so whatever asks for it is built incomplete.
            if (const std::string problem = shapeBodyProblem(*def); !problem.empty()) {
                engine::log::warning("shape file " + file + ": body '" + name + "' " + problem + "; left undefined");
                forget(name, def);
                // The definition in hand is always the last one pushed, so pop_back removes the
                // right one. load and names must stay the same length, because keepParse pairs
                // them by index.
                load.pop_back();
                names.pop_back();
                safeDeleteBodyDef(def);
                everyBody = false;
                continue;
            }
            // Scaling comes after the check, so shapeBodyProblem judges the lengths as the file
            // gives them.
            scaleLengths(*def, scale);
        }
    } catch (...) {
        if (reading) scaleLengths(*reading, scale);
        deleteUnregistered(load);
        throw;
    }

    // Only a load that ran to its end gets here, so a failed one leaves the earlier kept parse
    // alone. The copies must be taken before the next line moves the list away.
    keepParse(file, text, scale, load, names, everyBody);
    listLoad(file, std::move(load));
    return everyBody;
}

// Fills `def` in place, so whatever was read before a failure still belongs to it and is freed
// with it. An unknown fixture type returns false, while a missing key throws. Lengths stay as in
// the file until scaleLengths.
bool PhysicsShapeCache::readBodyDef(const ValueMap& body, BodyDef& def) {
    def.anchorPoint = pointOf(required(body, "anchorpoint"));
    def.isDynamic = required(body, "is_dynamic").asBool();
    def.affectedByGravity = required(body, "affected_by_gravity").asBool();
    def.allowsRotation = required(body, "allows_rotation").asBool();
    def.linearDamping = required(body, "linear_damping").asFloat();
    def.angularDamping = required(body, "angular_damping").asFloat();
    def.velocityLimit = required(body, "velocity_limit").asFloat();
    def.angularVelocityLimit = required(body, "angular_velocity_limit").asFloat();

    for (const Value& fixtureValue : required(body, "fixtures").asValueVector()) {
        auto* fixture = new FixtureData();
        // The fixture is attached before its values are read. Should a key be missing,
        // safeDeleteBodyDef still reaches it through the definition; the polygons below are
        // attached early for the same reason.
        def.fixtures.push_back(fixture);

        const ValueMap& fx = fixtureValue.asValueMap();
        fixture->density = required(fx, "density").asFloat();
        fixture->restitution = required(fx, "restitution").asFloat();
        fixture->friction = required(fx, "friction").asFloat();
        fixture->tag = required(fx, "tag").asInt();
        fixture->group = required(fx, "group").asInt();
        fixture->categoryMask = required(fx, "category_mask").asInt();
        fixture->collisionMask = required(fx, "collision_mask").asInt();
        fixture->contactTestMask = required(fx, "contact_test_mask").asInt();
        const std::string type = required(fx, "fixture_type").asString();

        if (type == "CIRCLE") {
            // 1 stands for a circle and 0 for polygons; createBody chooses the kind of shape by
            // this number.
            fixture->fixtureType = 1;
            const ValueMap& circle = required(fx, "circle").asValueMap();
            fixture->radius = required(circle, "radius").asFloat();
            fixture->position = pointOf(required(circle, "position"));
        } else if (type == "POLYGON") {
            fixture->fixtureType = 0;
            for (const Value& outline : required(fx, "polygons").asValueVector()) {
                const ValueVector& points = outline.asValueVector();
                auto* polygon = new Polygon();
                fixture->polygons.push_back(polygon);
                polygon->vertexCount = static_cast<int>(points.size());
                polygon->vertices = new Vec2[points.size()]();
                for (std::size_t i = 0; i < points.size(); ++i) polygon->vertices[i] = pointOf(points[i]);
            }
        } else {
            return false;
        }
    }
    return true;
}

// Divides the radius, the offset and the outline points, and nothing else: at scale 2 a radius of
// 30 becomes 15 and a point (40, 10) becomes (20, 5). It changes the definition itself, so it must
// run just once for each.
void PhysicsShapeCache::scaleLengths(BodyDef& def, float scale) {
    for (FixtureData* fixture : def.fixtures) {
        fixture->radius = fixture->radius / scale;
        fixture->position = fixture->position / scale;
        for (Polygon* polygon : fixture->polygons)
            for (int i = 0; i < polygon->vertexCount; ++i) polygon->vertices[i] = polygon->vertices[i] / scale;
    }
}

// Takes over the load as the file's current list. Call it after the names are registered.
// Definitions of the earlier load that still hold a name live on, since lookups lead to them.
void PhysicsShapeCache::listLoad(const std::string& file, std::vector<BodyDef*> load) {
    auto previous = definitionsByFile.find(file);
    if (previous != definitionsByFile.end()) {
        // The earlier load's unregistered duplicates are referenced by nothing else.
        std::vector<BodyDef*> old = std::move(previous->second);
        previous->second = std::move(load);
        deleteUnregistered(old);
    } else {
        definitionsByFile.emplace(file, std::move(load));
    }
}

// Replaces what was kept for the file with deep copies of the scaled definitions. names[i] must be
// the name of load[i].
void PhysicsShapeCache::keepParse(const std::string& file, const std::string& text, float scale,
                                  const std::vector<BodyDef*>& load, const std::vector<std::string>& names,
                                  bool everyBody) {
    ParsedFile& kept = parsed_[file];
    kept.everyBody = everyBody;
    for (auto& [name, def] : kept.bodies) safeDeleteBodyDef(def);
    kept.bodies.clear();
    kept.text = text;
    kept.scale = scale;
    for (std::size_t i = 0; i < load.size(); ++i) kept.bodies.emplace_back(names[i], copyBodyDef(*load[i]));
}

// Copying the struct copies only pointers, so each fixture, polygon and point array is then
// replaced by one of the copy's own. Otherwise deleting one definition would free parts of the
// other.
PhysicsShapeCache::BodyDef* PhysicsShapeCache::copyBodyDef(const BodyDef& def) {
    auto* copy = new BodyDef(def);
    for (FixtureData*& fixture : copy->fixtures) {
        fixture = new FixtureData(*fixture);
        for (Polygon*& polygon : fixture->polygons) {
            const Polygon* source = polygon;
            polygon = new Polygon{new Vec2[static_cast<std::size_t>(source->vertexCount)], source->vertexCount};
            std::copy(source->vertices, source->vertices + source->vertexCount, polygon->vertices);
        }
    }
    return copy;
}

// The full name is tried first, then the name without its last dot and what follows: "stone.png"
// finds "stone", and "a.b.png" tries "a.b" but not "a". The observer hears the name as asked for,
// found or not. The cache keeps ownership of the result, which is valid until its shapes are
// removed.
PhysicsShapeCache::BodyDef* PhysicsShapeCache::getBodyDef(const std::string& name) {
    if (lookupObserver) lookupObserver(name);
    auto it = definitionsByName.find(name);
    if (it != definitionsByName.end()) return it->second;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    it = definitionsByName.find(name.substr(0, dot));
    return it != definitionsByName.end() ? it->second : nullptr;
}

engine::PhysicsBody* PhysicsShapeCache::createBodyWithName(const std::string& name) {
    BodyDef* def = getBodyDef(name);
    if (!def) return nullptr;
    return createBody(*def);
}

// Builds a new body at each call and leaves the definition unchanged, so one definition serves
// many sprites. A fixture with three polygons gives up to three shapes, all with its material,
// masks and tag.
engine::PhysicsBody* PhysicsShapeCache::createBody(const BodyDef& def) {
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    setBodyProperties(body, &def);
    for (const FixtureData* fixture : def.fixtures) {
        const engine::PhysicsMaterial material{fixture->density, fixture->restitution, fixture->friction};
        std::vector<engine::PhysicsShape*> shapes;
        if (fixture->fixtureType == 0) {
            for (Polygon* polygon : fixture->polygons) {
                shapes.push_back(engine::PhysicsShapePolygon::create(polygon->vertices, polygon->vertexCount, material,
                                                                     fixture->position, 0.f));
            }
        } else if (fixture->fixtureType == 1) {
            shapes.push_back(engine::PhysicsShapeCircle::create(fixture->radius, material, fixture->position));
        }
        for (engine::PhysicsShape* shape : shapes) {
            // A degenerate outline builds no shape (the engine logs it); the rest still count.
            if (!shape) continue;
            setShapeProperties(shape, fixture);
            body->addShape(shape);
        }
    }
    return body;
}

bool PhysicsShapeCache::setBodyOnSprite(const std::string& name, engine::Node* sprite) {
    if (!sprite) return false;
    // The body is built before the sprite is touched, so an unknown name leaves the sprite with
    // the body it had.
    engine::PhysicsBody* body = createBodyWithName(name);
    if (!body) return false;
    // This second lookup finds what the first one did, so it needs no null check; a lookup
    // observer hears the name twice.
    BodyDef* def = getBodyDef(name);
    sprite->setPhysicsBody(nullptr);
    sprite->setPhysicsBody(body);
    // The anchor from the shape file replaces the sprite's own, so a caller that wants another
    // must set it afterwards.
    sprite->setAnchorPoint(def->anchorPoint);
    return true;
}

void PhysicsShapeCache::setBodyProperties(engine::PhysicsBody* body, const BodyDef* def) {
    body->setGravityEnable(def->affectedByGravity);
    body->setDynamic(def->isDynamic);
    body->setRotationEnable(def->allowsRotation);
    body->setLinearDamping(def->linearDamping);
    body->setAngularDamping(def->angularDamping);
    body->setVelocityLimit(def->velocityLimit);
    body->setAngularVelocityLimit(def->angularVelocityLimit);
}

void PhysicsShapeCache::setShapeProperties(engine::PhysicsShape* shape, const FixtureData* fixture) {
    shape->setGroup(fixture->group);
    // The masks are read as int, and the cast keeps their bits: -1 in the file becomes a mask with
    // all 32 bits set.
    shape->setCategoryBitmask(static_cast<std::uint32_t>(fixture->categoryMask));
    shape->setCollisionBitmask(static_cast<std::uint32_t>(fixture->collisionMask));
    shape->setContactTestBitmask(static_cast<std::uint32_t>(fixture->contactTestMask));
    shape->setTag(fixture->tag);
}

// The file must have a current list, or at() throws. Names are dropped by the definition they lead
// to, not by their text, so a name that another file's definition holds stays. This has to happen
// before the definitions are freed. The kept parse remains for a later load.
void PhysicsShapeCache::removeShapesWithFile(const std::string& file) {
    std::vector<BodyDef*>& defs = definitionsByFile.at(file);
    const std::set<BodyDef*> doomed(defs.begin(), defs.end());
    for (auto it = definitionsByName.begin(); it != definitionsByName.end();) {
        if (doomed.count(it->second))
            it = definitionsByName.erase(it);
        else
            ++it;
    }
    for (BodyDef* def : defs) safeDeleteBodyDef(def);
    definitionsByFile.erase(file);
}

void PhysicsShapeCache::removeAllShapes() {
    // A set, because a definition is usually found both by name and in its file's list but may be
    // freed only once. Both maps are needed: a duplicate is only in a file's list, and a
    // definition from a failed load is only under its name.
    std::set<BodyDef*> all;
    for (auto& [name, def] : definitionsByName) all.insert(def);
    for (auto& [file, defs] : definitionsByFile) all.insert(defs.begin(), defs.end());
    for (BodyDef* def : all) safeDeleteBodyDef(def);
    definitionsByName.clear();
    definitionsByFile.clear();
}

void PhysicsShapeCache::safeDeleteBodyDef(BodyDef* def) {
    if (!def) return;
    for (FixtureData* fixture : def->fixtures) {
        for (Polygon* polygon : fixture->polygons) {
            delete[] polygon->vertices;
            delete polygon;
        }
        delete fixture;
    }
    delete def;
}

// Compares pointers, since a definition's name may be registered to a different definition. It
// walks all names, so its cost grows with the cache.
bool PhysicsShapeCache::isRegistered(const BodyDef* def) const {
    for (const auto& [name, registered] : definitionsByName) {
        if (registered == def) return true;
    }
    return false;
}

// The pointers freed here stay in `defs`, so the caller must not use that list again; the callers'
// lists end with their functions.
void PhysicsShapeCache::deleteUnregistered(const std::vector<BodyDef*>& defs) {
    for (BodyDef* def : defs) {
        if (!isRegistered(def)) safeDeleteBodyDef(def);
    }
}
