// SPDX-License-Identifier: MIT
#pragma once
// Named body definitions read from shape files (property lists with "metadata", "format" and
// "bodies"), kept for the life of the process and turned into fresh physics bodies on request.
//
// The first definition of a name wins, across files and repeated loads. A missing required key
// raises std::out_of_range from addShapesWithFile (the body being read stays registered as far
// as it was filled); a wrong format or an unknown fixture type gives false, the body that has it
// undefined. A body whose values cannot be simulated (ShapeCheck.h) is left undefined and the
// load gives false, the file's other bodies defined. Game thread only.

#include "engine/core/Geometry.h"
#include "engine/files/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
class PhysicsBody;
class PhysicsShape;
}  // namespace engine

class PhysicsShapeCache {
public:
    struct Polygon {
        engine::Vec2* vertices = nullptr;  // owned, vertexCount points
        int vertexCount = 0;
    };

    struct FixtureData {
        int fixtureType = 0;  // 0 polygon, 1 circle
        float density = 0.f;
        float restitution = 0.f;
        float friction = 0.f;
        int tag = 0;
        int group = 0;
        int categoryMask = 0;
        int collisionMask = 0;
        int contactTestMask = 0;
        engine::Vec2 position;           // circle centre, design units; (0, 0) for polygons
        float radius = 0.f;              // circle radius, design units
        std::vector<Polygon*> polygons;  // owned
    };

    struct BodyDef {
        engine::Vec2 anchorPoint;            // fractions of the sprite's size, never scaled
        std::vector<FixtureData*> fixtures;  // owned, file order
        bool isDynamic = false;
        bool affectedByGravity = false;
        bool allowsRotation = false;
        float linearDamping = 0.f;
        float angularDamping = 0.f;
        float velocityLimit = 0.f;
        float angularVelocityLimit = 0.f;
    };

    static PhysicsShapeCache* getInstance();
    ~PhysicsShapeCache();
    PhysicsShapeCache(const PhysicsShapeCache&) = delete;
    PhysicsShapeCache& operator=(const PhysicsShapeCache&) = delete;

    // One body's entry as the file writes it, lengths not yet scaled, into `def`: std::out_of_range
    // naming a missing required key, false at an unknown fixture type. Text that is no point reads
    // as NaN. What was read before either stays in `def`.
    static bool readBodyDef(const engine::ValueMap& body, BodyDef& def);

    // Scale = the director's content scale factor, so image pixels come out in design units.
    bool addShapesWithFile(const std::string& file);
    // Every length in the file is divided by `scale`; the anchor point is not.
    bool addShapesWithFile(const std::string& file, float scale);

    // The definition of `name`, else of `name` cut before its last '.', else nullptr.
    BodyDef* getBodyDef(const std::string& name);
    // A new autoreleased body not attached to any node, or nullptr for an unknown name.
    engine::PhysicsBody* createBodyWithName(const std::string& name);
    // A new autoreleased body from a definition the caller holds (one made at load rather than
    // read from a file), built as a named one is.
    static engine::PhysicsBody* createBody(const BodyDef& def);
    // Replaces the sprite's body with a new one and sets its anchor; false for an unknown name.
    bool setBodyOnSprite(const std::string& name, engine::Node* sprite);
    static void setBodyProperties(engine::PhysicsBody* body, const BodyDef* def);
    static void setShapeProperties(engine::PhysicsShape* shape, const FixtureData* fixture);

    // Deletes what the file's latest load built; std::out_of_range for a file never loaded.
    void removeShapesWithFile(const std::string& file);
    void removeAllShapes();
    static void safeDeleteBodyDef(BodyDef* def);

    std::map<std::string, BodyDef*> definitionsByName;
    // Called with every name getBodyDef is asked for (tests compare it with the needed bodies).
    std::function<void(const std::string&)> lookupObserver;
    std::map<std::string, std::vector<BodyDef*>> definitionsByFile;

private:
    PhysicsShapeCache() = default;
    // Every level loads its shape files again, and parsing is most of a level's build: the last
    // good parse of each file is kept with the text and scale it came from and copied when they
    // are the same.
    struct ParsedFile {
        std::string text;
        float scale = 0.f;
        bool everyBody = true;                                 // no body was left undefined for its values
        std::vector<std::pair<std::string, BodyDef*>> bodies;  // owned, file order
    };
    std::map<std::string, ParsedFile> parsed_;
    void keepParse(const std::string& file, const std::string& text, float scale, const std::vector<BodyDef*>& load,
                   const std::vector<std::string>& names, bool everyBody);
    // Divides every length (not the anchor point) by `scale`.
    static void scaleLengths(BodyDef& def, float scale);
    // Registers and lists a load built from a kept parse.
    void listLoad(const std::string& file, std::vector<BodyDef*> load);
    static BodyDef* copyBodyDef(const BodyDef& def);
    bool isRegistered(const BodyDef* def) const;
    // Deletes the definitions of a load list that no name refers to.
    void deleteUnregistered(const std::vector<BodyDef*>& defs);
};
