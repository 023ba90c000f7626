#include "game/shapes/PhysicsShapeCache.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/files/FileUtils.h"
#include "engine/files/GeometryText.h"
#include "engine/files/Value.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

#include <algorithm>
#include <set>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache instance;
    return &instance;
}

PhysicsShapeCache::~PhysicsShapeCache() {
    removeAllShapes();
    for (auto& [file, kept] : parsed_)
        for (auto& [name, def] : kept.bodies)
            safeDeleteBodyDef(def);
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file) {
    return addShapesWithFile(file, engine::Director::getInstance().getContentScaleFactor());
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file, float scale) {
    // Empty when missing or unreadable (one line said so); nothing parses from that.
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(file);
    if (text.empty())
        return false;
    if (const auto kept = parsed_.find(file);
        kept != parsed_.end() && kept->second.scale == scale && kept->second.text == text) {
        std::vector<BodyDef*> load;
        load.reserve(kept->second.bodies.size());
        for (const auto& [name, def] : kept->second.bodies) {
            load.push_back(copyBodyDef(*def));
            definitionsByName.emplace(name, load.back());
        }
        listLoad(file, std::move(load));
        return true;
    }
    const ValueMap root = engine::FileUtils::getValueMapFromData(text, file);
    if (root.empty())
        return false;

    const auto metadata = root.find("metadata");
    if (metadata == root.end())
        return false;
    const ValueMap& meta = metadata->second.asValueMap();
    const auto format = meta.find("format");
    if (format == meta.end() || format->second.asInt() != 1)
        return false;

    const ValueMap& bodies = root.at("bodies").asValueMap();
    std::vector<BodyDef*> load;
    std::vector<std::string> names;
    load.reserve(bodies.size());
    names.reserve(bodies.size());

    // Definitions that no name took are this load's alone; drop them if the load fails.
    try {
        for (const auto& [name, bodyValue] : bodies) {
            auto* def = new BodyDef();
            load.push_back(def);
            names.push_back(name);
            definitionsByName.emplace(name, def);

            const ValueMap& body = bodyValue.asValueMap();
            def->anchorPoint = engine::pointFromString(body.at("anchorpoint").asString());
            def->isDynamic = body.at("is_dynamic").asBool();
            def->affectedByGravity = body.at("affected_by_gravity").asBool();
            def->allowsRotation = body.at("allows_rotation").asBool();
            def->linearDamping = body.at("linear_damping").asFloat();
            def->angularDamping = body.at("angular_damping").asFloat();
            def->velocityLimit = body.at("velocity_limit").asFloat();
            def->angularVelocityLimit = body.at("angular_velocity_limit").asFloat();

            for (const Value& fixtureValue : body.at("fixtures").asValueVector()) {
                auto* fixture = new FixtureData();
                def->fixtures.push_back(fixture);

                const ValueMap& fx = fixtureValue.asValueMap();
                fixture->density = fx.at("density").asFloat();
                fixture->restitution = fx.at("restitution").asFloat();
                fixture->friction = fx.at("friction").asFloat();
                fixture->tag = fx.at("tag").asInt();
                fixture->group = fx.at("group").asInt();
                fixture->categoryMask = fx.at("category_mask").asInt();
                fixture->collisionMask = fx.at("collision_mask").asInt();
                fixture->contactTestMask = fx.at("contact_test_mask").asInt();
                const std::string type = fx.at("fixture_type").asString();

                if (type == "CIRCLE") {
                    fixture->fixtureType = 1;
                    const ValueMap& circle = fx.at("circle").asValueMap();
                    fixture->radius = circle.at("radius").asFloat() / scale;
                    fixture->position = engine::pointFromString(circle.at("position").asString()) / scale;
                } else if (type == "POLYGON") {
                    fixture->fixtureType = 0;
                    for (const Value& outline : fx.at("polygons").asValueVector()) {
                        const ValueVector& points = outline.asValueVector();
                        auto* polygon = new Polygon();
                        fixture->polygons.push_back(polygon);
                        polygon->vertexCount = static_cast<int>(points.size());
                        polygon->vertices = new Vec2[points.size()]();
                        for (std::size_t i = 0; i < points.size(); ++i) {
                            polygon->vertices[i] = engine::pointFromString(points[i].asString()) / scale;
                        }
                    }
                } else {
                    deleteUnregistered(load);
                    return false;
                }
            }
        }
    } catch (...) {
        deleteUnregistered(load);
        throw;
    }

    keepParse(file, text, scale, load, names);
    listLoad(file, std::move(load));
    return true;
}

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

void PhysicsShapeCache::keepParse(const std::string& file, const std::string& text, float scale,
                                  const std::vector<BodyDef*>& load, const std::vector<std::string>& names) {
    ParsedFile& kept = parsed_[file];
    for (auto& [name, def] : kept.bodies)
        safeDeleteBodyDef(def);
    kept.bodies.clear();
    kept.text = text;
    kept.scale = scale;
    for (std::size_t i = 0; i < load.size(); ++i)
        kept.bodies.emplace_back(names[i], copyBodyDef(*load[i]));
}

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

PhysicsShapeCache::BodyDef* PhysicsShapeCache::getBodyDef(const std::string& name) {
    if (lookupObserver)
        lookupObserver(name);
    auto it = definitionsByName.find(name);
    if (it != definitionsByName.end())
        return it->second;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    it = definitionsByName.find(name.substr(0, dot));
    return it != definitionsByName.end() ? it->second : nullptr;
}

engine::PhysicsBody* PhysicsShapeCache::createBodyWithName(const std::string& name) {
    BodyDef* def = getBodyDef(name);
    if (!def)
        return nullptr;
    return createBody(*def);
}

engine::PhysicsBody* PhysicsShapeCache::createBody(const BodyDef& def) {
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    setBodyProperties(body, &def);
    for (const FixtureData* fixture : def.fixtures) {
        const engine::PhysicsMaterial material{fixture->density, fixture->restitution, fixture->friction};
        std::vector<engine::PhysicsShape*> shapes;
        if (fixture->fixtureType == 0) {
            for (Polygon* polygon : fixture->polygons) {
                shapes.push_back(engine::PhysicsShapePolygon::create(polygon->vertices, polygon->vertexCount,
                                                                     material, fixture->position, 0.f));
            }
        } else if (fixture->fixtureType == 1) {
            shapes.push_back(
                engine::PhysicsShapeCircle::create(fixture->radius, material, fixture->position));
        }
        for (engine::PhysicsShape* shape : shapes) {
            // A degenerate outline builds no shape (the engine logs it); the rest still count.
            if (!shape)
                continue;
            setShapeProperties(shape, fixture);
            body->addShape(shape);
        }
    }
    return body;
}

bool PhysicsShapeCache::setBodyOnSprite(const std::string& name, engine::Node* sprite) {
    if (!sprite)
        return false;
    engine::PhysicsBody* body = createBodyWithName(name);
    if (!body)
        return false;
    BodyDef* def = getBodyDef(name);
    sprite->setPhysicsBody(nullptr);
    sprite->setPhysicsBody(body);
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
    shape->setCategoryBitmask(static_cast<std::uint32_t>(fixture->categoryMask));
    shape->setCollisionBitmask(static_cast<std::uint32_t>(fixture->collisionMask));
    shape->setContactTestBitmask(static_cast<std::uint32_t>(fixture->contactTestMask));
    shape->setTag(fixture->tag);
}

void PhysicsShapeCache::removeShapesWithFile(const std::string& file) {
    std::vector<BodyDef*>& defs = definitionsByFile.at(file);
    const std::set<BodyDef*> doomed(defs.begin(), defs.end());
    for (auto it = definitionsByName.begin(); it != definitionsByName.end();) {
        if (doomed.count(it->second))
            it = definitionsByName.erase(it);
        else
            ++it;
    }
    for (BodyDef* def : defs)
        safeDeleteBodyDef(def);
    definitionsByFile.erase(file);
}

void PhysicsShapeCache::removeAllShapes() {
    std::set<BodyDef*> all;
    for (auto& [name, def] : definitionsByName)
        all.insert(def);
    for (auto& [file, defs] : definitionsByFile)
        all.insert(defs.begin(), defs.end());
    for (BodyDef* def : all)
        safeDeleteBodyDef(def);
    definitionsByName.clear();
    definitionsByFile.clear();
}

void PhysicsShapeCache::safeDeleteBodyDef(BodyDef* def) {
    if (!def)
        return;
    for (FixtureData* fixture : def->fixtures) {
        for (Polygon* polygon : fixture->polygons) {
            delete[] polygon->vertices;
            delete polygon;
        }
        delete fixture;
    }
    delete def;
}

bool PhysicsShapeCache::isRegistered(const BodyDef* def) const {
    for (const auto& [name, registered] : definitionsByName) {
        if (registered == def)
            return true;
    }
    return false;
}

void PhysicsShapeCache::deleteUnregistered(const std::vector<BodyDef*>& defs) {
    for (BodyDef* def : defs) {
        if (!isRegistered(def))
            safeDeleteBodyDef(def);
    }
}
