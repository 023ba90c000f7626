// SPDX-License-Identifier: MIT
// The shape cache against small shape files written by each test.
#include "game/shapes/PhysicsShapeCache.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// --- shape-file text ----------------------------------------------------------------------------

std::string key(const std::string& k, const std::string& value) { return "<key>" + k + "</key>" + value; }
// std::to_string writes six decimals, so 0.25 becomes 0.250000 and anything finer is lost.
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(long long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
// The string goes in unescaped, so a value holding < or & would break the markup.
std::string text(const std::string& s) { return "<string>" + s + "</string>"; }
std::string boolean(bool b) { return b ? "<true/>" : "<false/>"; }
std::string dict(const std::string& inner) { return "<dict>" + inner + "</dict>"; }
std::string array(const std::string& inner) { return "<array>" + inner + "</array>"; }

// One fixture entry with usable defaults, so a test sets only the fields it is about. The default
// polygon is a triangle of area 10 * 4 / 2 = 20, a number the mass checks rely on.
struct Fixture {
    std::string type = "POLYGON";
    // The outer array lists polygons and each inner array lists the points of one polygon.
    std::string polygons = array(array(text("{0,0}") + text("{10,0}") + text("{10,4}")));
    std::string circle = dict(key("radius", real(8)) + key("position", text("{2,2}")));
    int tag = 0, group = 0, category = 1, collision = 1, contactTest = 0;
    double density = 1;
    std::string omit;  // a required key left out
};

// Writes the shared keys first, then the geometry that goes with the type. The lower-case "circle"
// gets circle geometry too, so that its spelling is the only thing wrong with such an entry.
std::string fixture(const Fixture& f) {
    std::string out;
    auto add = [&](const std::string& k, const std::string& v) {
        // Drops the one key named by omit and leaves the rest of the entry intact, so a failed
        // load can be traced to that key.
        if (k != f.omit) out += key(k, v);
    };
    add("density", real(f.density));
    add("restitution", real(0.25));
    add("friction", real(0.5));
    add("tag", integer(f.tag));
    add("group", integer(f.group));
    add("category_mask", integer(f.category));
    add("collision_mask", integer(f.collision));
    add("contact_test_mask", integer(f.contactTest));
    add("fixture_type", text(f.type));
    if (f.type == "CIRCLE" || f.type == "circle")
        add("circle", f.circle);
    else
        add("polygons", f.polygons);
    return dict(out);
}

struct Body {
    // Everything but the name has a default, which lets a test write {"crane"} inside a braced
    // list and get a dynamic body with one default triangle.
    Body(std::string n, std::vector<Fixture> f = {Fixture{}}, std::string a = "{0.5,0.5}", bool d = true,
         std::string o = "")
        : name(std::move(n)), fixtures(std::move(f)), anchor(std::move(a)), dynamic(d), omit(std::move(o)) {}
    std::string name;
    std::vector<Fixture> fixtures;
    std::string anchor;
    bool dynamic;
    std::string omit;
};

// Returns the name and dict pairs without an enclosing dict, which shapeFile adds. Keys whose
// values are fixed here get values that differ between similar keys, such as false for gravity and
// true for rotation, so a reader that mixed them up would be noticed.
std::string bodies(std::initializer_list<Body> list) {
    std::string out;
    for (const Body& b : list) {
        std::string inner;
        auto add = [&](const std::string& k, const std::string& v) {
            if (k != b.omit) inner += key(k, v);
        };
        add("anchorpoint", text(b.anchor));
        add("is_dynamic", boolean(b.dynamic));
        add("affected_by_gravity", boolean(false));
        add("allows_rotation", boolean(true));
        add("linear_damping", real(0.5));
        add("angular_damping", real(0.25));
        add("velocity_limit", real(300));
        add("angular_velocity_limit", real(20));
        std::string fixtures;
        // Fixtures are written in the order given, and tests look them up by that index in the
        // definition and in the built body.
        for (const Fixture& f : b.fixtures) fixtures += fixture(f);
        add("fixtures", array(fixtures));
        out += key(b.name, dict(inner));
    }
    return out;
}

// Wraps the body entries in a complete property list. The default metadata carries format 1, which
// the loader accepts, and an empty metadata string leaves the whole key out.
std::string shapeFile(const std::string& bodyEntries, const std::string& metadata = dict(key("format", integer(1)))) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
           dict(key("bodies", dict(bodyEntries)) + (metadata.empty() ? "" : key("metadata", metadata))) + "</plist>\n";
}

// One body of two fixtures: two polygons and a circle whose every field differs from the defaults.
std::string craneWithSquareAndCircle() {
    // Radius and position stay at 8 and {2,2}, which scale 2 turns into 4 and {1,1}. The group is
    // negative to show that its sign survives the reading.
    Fixture circle;
    circle.type = "CIRCLE";
    circle.tag = 3;
    circle.group = -2;
    circle.category = 7;
    circle.collision = 5;
    circle.contactTest = 11;
    Fixture square;
    // A triangle and a square, so the two polygons can be told apart by their vertex counts of 3
    // and 4.
    square.polygons = array(array(text("{10,4}") + text("{-10,4}") + text("{-10,-4}")) +
                            array(text("{0,0}") + text("{4,0}") + text("{4,4}") + text("{0,4}")));
    return shapeFile(bodies({{"crane", {square, circle}, "{0.5,0.25}"}}));
}

// Gives each test an empty cache and a directory of its own. The cache is one shared instance, so
// definitions left by one test would otherwise be found by the next, and since the first
// definition of a name wins, they would even hide the new ones. A test writes its shape file with
// write, loads it by the returned path, then checks the definitions, the two public maps or the
// bodies built from them.
class ShapeCache : public ::testing::Test {
protected:
    void SetUp() override {
        cache = PhysicsShapeCache::getInstance();
        cache->removeAllShapes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test names make the directory distinct, so tests running side by side in
        // separate processes don't overwrite each other's files.
        dir = fs::temp_directory_path() / (std::string("shapes-") + info->test_suite_name() + "-" + info->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        cache->removeAllShapes();
        // Lets go of objects still waiting in the autorelease pool, so they don't pile up across
        // tests.
        engine::AutoreleasePool::drain();
        fs::remove_all(dir);
    }

    // The stream is a temporary that is closed at the end of its statement, so the text is on disk
    // before the path is returned. Opening it truncates an existing file, which lets a test
    // rewrite a file in place by using the same name. The returned string is also the key under
    // which the cache lists the file.
    std::string write(const std::string& name, const std::string& contents) {
        const fs::path path = dir / name;
        std::ofstream(path) << contents;
        return path.string();
    }

    PhysicsShapeCache* cache = nullptr;
    fs::path dir;
};

TEST_F(ShapeCache, ReadsEveryFieldAndDividesLengthsByTheScale) {
    const std::string file = write("a.plist", craneWithSquareAndCircle());
    ASSERT_TRUE(cache->addShapesWithFile(file, 2.f));

    const PhysicsShapeCache::BodyDef* def = cache->getBodyDef("crane");
    ASSERT_NE(def, nullptr);
    // Only lengths are divided by the scale. The anchor is a fraction of the size and stays as
    // written, and so do the damping values and both velocity limits: 300 remains 300 at scale 2.
    EXPECT_EQ(def->anchorPoint, Vec2(0.5f, 0.25f));
    EXPECT_TRUE(def->isDynamic);
    EXPECT_FALSE(def->affectedByGravity);
    EXPECT_TRUE(def->allowsRotation);
    EXPECT_FLOAT_EQ(def->linearDamping, 0.5f);
    EXPECT_FLOAT_EQ(def->angularDamping, 0.25f);
    EXPECT_FLOAT_EQ(def->velocityLimit, 300.f);
    EXPECT_FLOAT_EQ(def->angularVelocityLimit, 20.f);
    ASSERT_EQ(def->fixtures.size(), 2u);

    const PhysicsShapeCache::FixtureData* poly = def->fixtures[0];
    // Type 0 is a polygon and type 1 a circle. The fields of the other kind stay at zero or empty,
    // as the position, radius and polygon list checks show.
    EXPECT_EQ(poly->fixtureType, 0);
    EXPECT_FLOAT_EQ(poly->restitution, 0.25f);
    EXPECT_FLOAT_EQ(poly->friction, 0.5f);
    EXPECT_EQ(poly->position, Vec2());
    EXPECT_FLOAT_EQ(poly->radius, 0.f);
    ASSERT_EQ(poly->polygons.size(), 2u);
    ASSERT_EQ(poly->polygons[0]->vertexCount, 3);
    // {10,4} divided by 2 gives {5,2}, and the vertices keep the order of the file.
    EXPECT_EQ(poly->polygons[0]->vertices[0], Vec2(5, 2));
    EXPECT_EQ(poly->polygons[0]->vertices[2], Vec2(-5, -2));
    EXPECT_EQ(poly->polygons[1]->vertexCount, 4);

    const PhysicsShapeCache::FixtureData* round = def->fixtures[1];
    EXPECT_EQ(round->fixtureType, 1);
    EXPECT_FLOAT_EQ(round->radius, 4.f);
    EXPECT_EQ(round->position, Vec2(1, 1));
    EXPECT_EQ(round->tag, 3);
    EXPECT_EQ(round->group, -2);
    EXPECT_EQ(round->categoryMask, 7);
    EXPECT_EQ(round->collisionMask, 5);
    EXPECT_EQ(round->contactTestMask, 11);
    EXPECT_TRUE(round->polygons.empty());
}

TEST_F(ShapeCache, DefaultScaleIsTheContentScaleFactor) {
    engine::Director& director = engine::Director::getInstance();
    const float saved = director.getContentScaleFactor();
    director.setContentScaleFactor(4.f);
    const std::string file = write("a.plist", shapeFile(bodies({{"truck"}})));
    const bool loaded = cache->addShapesWithFile(file);
    // Restored before the assertion, because a failing ASSERT_TRUE leaves the test at once and the
    // factor of 4 would carry over to later tests.
    director.setContentScaleFactor(saved);
    ASSERT_TRUE(loaded);
    // The third default vertex, {10,4}, divided by 4.
    EXPECT_EQ(cache->getBodyDef("truck")->fixtures[0]->polygons[0]->vertices[2], Vec2(2.5f, 1.f));
}

TEST_F(ShapeCache, BuildsBodiesWithTheDefinitionsValues) {
    Fixture wheel;
    wheel.type = "CIRCLE";
    wheel.tag = 4;
    wheel.group = 1;
    wheel.category = 2;
    wheel.collision = 1;
    wheel.contactTest = 10;
    // At density 2 the circle of radius 8 weighs 2 * pi * 64, about 402, so with the triangle's 20
    // the body comes to about 422. The mass is reported even though the body is not dynamic.
    wheel.density = 2;
    const std::string file = write("a.plist", shapeFile(bodies({{"wheel", {Fixture{}, wheel}, "{0.5,0.5}", false}})));
    ASSERT_TRUE(cache->addShapesWithFile(file, 1.f));
    // The name has an extension that the file lacks, so this also goes through the lookup's
    // fallback.
    engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName("wheel.png"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_TRUE(body->isRotationEnabled());
    EXPECT_FLOAT_EQ(body->getLinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(body->getAngularDamping(), 0.25f);
    EXPECT_FLOAT_EQ(body->getVelocityLimit(), 300.f);
    EXPECT_FLOAT_EQ(body->getAngularVelocityLimit(), 20.f);
    ASSERT_EQ(body->getShapes().size(), 2u);
    // The default triangle comes first with category 1, while the circle after it has category 2.
    EXPECT_EQ(body->getCategoryBitmask(), 1u) << "the first shape speaks for the body";
    const engine::PhysicsShape* circle = body->getShapes()[1];
    EXPECT_EQ(circle->getType(), engine::PhysicsShape::Type::Circle);
    EXPECT_EQ(circle->getTag(), 4);
    EXPECT_EQ(circle->getGroup(), 1);
    EXPECT_EQ(circle->getCategoryBitmask(), 2u);
    EXPECT_EQ(circle->getCollisionBitmask(), 1u);
    EXPECT_EQ(circle->getContactTestBitmask(), 10u);
    EXPECT_FLOAT_EQ(circle->getRadius(), 8.f);
    // Triangle of area 20 at density 1, circle of radius 8 at density 2.
    EXPECT_NEAR(body->getMass(), 20.f + 2.f * 3.14159265f * 64.f, 0.01f);

    // An unknown name gives a null body and raises nothing.
    EXPECT_EQ(cache->createBodyWithName("nothing"), nullptr);
}

// A second load of the same file succeeds without replacing anything that can be reached by name.
// The per-file list, however, is replaced and then holds the definitions of the second load, which
// no name leads to.
TEST_F(ShapeCache, LoadingTwiceKeepsTheFirstDefinitionsAndListsTheSecondLoad) {
    const std::string file = write("a.plist", shapeFile(bodies({{"crane"}, {"terminal"}})));
    ASSERT_TRUE(cache->addShapesWithFile(file, 1.f));
    PhysicsShapeCache::BodyDef* first = cache->getBodyDef("crane");
    ASSERT_TRUE(cache->addShapesWithFile(file, 2.f));
    EXPECT_EQ(cache->getBodyDef("crane"), first);
    EXPECT_EQ(cache->definitionsByName.size(), 2u);
    const auto& listed = cache->definitionsByFile.at(file);
    ASSERT_EQ(listed.size(), 2u);
    for (const auto* def : listed) {
        EXPECT_NE(def, cache->getBodyDef("crane"));
        EXPECT_NE(def, cache->getBodyDef("terminal"));
    }
    engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName("crane"));
    // At scale 2 the triangle would be 5 by 2 with a mass of 5, so 20 shows which definition was
    // used.
    EXPECT_FLOAT_EQ(body->getMass(), 20.f) << "built from the scale-1 definition";
}

TEST_F(ShapeCache, FirstFileToDefineANameWinsWhateverIsLoadedLater) {
    Fixture big;
    big.polygons = array(array(text("{0,0}") + text("{100,0}") + text("{0,100}")));
    // The two files define the same name with different anchors, and the anchor tells which
    // definition is in use.
    const std::string a = write("a.plist", shapeFile(bodies({{"load", {Fixture{}}, "{0,0}"}})));
    const std::string b = write("b.plist", shapeFile(bodies({{"load", {big}, "{1,1}"}})));
    // Loading both files twice checks that a repeat of either one doesn't change the winner. The
    // map by file still has two entries, one for each path.
    for (const std::string& file : {a, b, a, b}) ASSERT_TRUE(cache->addShapesWithFile(file, 1.f));
    EXPECT_EQ(cache->getBodyDef("load")->anchorPoint, Vec2(0, 0));
    EXPECT_EQ(cache->definitionsByFile.size(), 2u);
}

// The full name is tried first, and only if that fails is it cut at the last dot and tried once
// more. So "a.b" is found although it contains a dot, and "a.b.c" leads to it.
TEST_F(ShapeCache, LookupFallsBackToTheNameBeforeTheLastDot) {
    const std::string file = write("a.plist", shapeFile(bodies({{"crane"}, {"a.b"}})));
    ASSERT_TRUE(cache->addShapesWithFile(file, 1.f));
    EXPECT_EQ(cache->getBodyDef("crane.png"), cache->getBodyDef("crane"));
    // The comparison above would also hold for two null results, so the definition itself is
    // checked here.
    EXPECT_NE(cache->getBodyDef("crane"), nullptr);
    EXPECT_EQ(cache->getBodyDef("a.b.c"), cache->getBodyDef("a.b"));
    // One cut gives "crane.png", which is not registered, and the search ends there.
    EXPECT_EQ(cache->getBodyDef("crane.png.png"), nullptr) << "only one cut";
    // The cut leaves "a", which is not a registered name even though "a.b" is.
    EXPECT_EQ(cache->getBodyDef("a.c"), nullptr);
    EXPECT_EQ(cache->getBodyDef("truck"), nullptr);
    EXPECT_EQ(cache->getBodyDef(""), nullptr);
}

// Type names must match exactly, so "circle" is refused where "CIRCLE" is read. The load returns
// false instead of throwing, and the body read before the bad one stays registered.
TEST_F(ShapeCache, UnknownFixtureTypeFailsTheLoadButKeepsWhatItRegistered) {
    Fixture lower;
    lower.type = "circle";
    // Bodies are read in name order: "apple" before "bad" before "zebra".
    const std::string file = write("a.plist", shapeFile(bodies({{"apple"}, {"bad", {Fixture{}, lower}}, {"zebra"}})));
    EXPECT_FALSE(cache->addShapesWithFile(file, 1.f));
    // The file is not listed after a failed load, so "apple" can be reached by name but not
    // through its file.
    EXPECT_TRUE(cache->definitionsByFile.empty());
    ASSERT_NE(cache->getBodyDef("apple"), nullptr);
    EXPECT_EQ(cache->getBodyDef("zebra"), nullptr) << "the load stopped at the bad fixture";
    EXPECT_EQ(cache->getBodyDef("bad"), nullptr) << "cut short at the bad fixture, it builds nothing";
    engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName("apple"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getShapes().size(), 1u);
}

TEST_F(ShapeCache, WrongOrMissingFormatRegistersNothing) {
    const std::string entries = bodies({{"crane"}});
    // In order: a format other than 1, metadata without a format key, no metadata at all, and
    // metadata that is a string instead of a dict.
    const std::string cases[] = {
        shapeFile(entries, dict(key("format", integer(2)))),
        shapeFile(entries, dict(key("version", integer(1)))),
        shapeFile(entries, ""),
        shapeFile(entries, text("1")),
    };
    int n = 0;
    for (const std::string& contents : cases) {
        // The counter gives each case its own path, so no case can be affected by an earlier load
        // of the same file.
        EXPECT_FALSE(cache->addShapesWithFile(write("f" + std::to_string(n++) + ".plist", contents), 1.f));
    }
    // A file that does not exist and one with no content return false as well, without an
    // exception.
    EXPECT_FALSE(cache->addShapesWithFile((dir / "missing.plist").string(), 1.f));
    EXPECT_FALSE(cache->addShapesWithFile(write("empty.plist", ""), 1.f));
    EXPECT_TRUE(cache->definitionsByName.empty());
    EXPECT_TRUE(cache->definitionsByFile.empty());
}

// Unlike a bad format or an unknown fixture type, a missing key ends the load with an exception.
// The three files lack a key at different depths: in the fixture, in its circle dict and in the
// body itself.
TEST_F(ShapeCache, MissingRequiredKeyRaisesOutOfRange) {
    Fixture noFriction;
    noFriction.omit = "friction";
    Fixture circleNoRadius;
    circleNoRadius.type = "CIRCLE";
    circleNoRadius.circle = dict(key("position", text("{0,0}")));
    const std::string broken[] = {
        shapeFile(bodies({{"apple"}, {"bad", {noFriction}}})),
        shapeFile(bodies({{"apple"}, {"bad", {circleNoRadius}}})),
        shapeFile(bodies({{"apple"}, {"bad", {Fixture{}}, "{0,0}", true, "velocity_limit"}})),
    };
    int n = 0;
    for (const std::string& contents : broken) {
        // Empties the cache on each pass, so that "apple" and "bad" can only come from the file
        // about to be loaded.
        cache->removeAllShapes();
        const std::string file = write("f" + std::to_string(n++) + ".plist", contents);
        EXPECT_THROW(cache->addShapesWithFile(file, 1.f), std::out_of_range);
        EXPECT_NE(cache->getBodyDef("apple"), nullptr);
        // This differs from an unknown fixture type, after which the lookup of the bad body
        // returns null.
        EXPECT_NE(cache->getBodyDef("bad"), nullptr) << "registered as far as it was filled";
        EXPECT_TRUE(cache->definitionsByFile.empty());
    }
    // The format is valid here, so the load gets past that check and then throws on the absent
    // bodies key.
    const std::string noBodies =
        R"(<plist version="1.0"><dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)";
    EXPECT_THROW(cache->addShapesWithFile(write("nobodies.plist", noBodies), 1.f), std::out_of_range);
}

TEST_F(ShapeCache, SetBodyOnSpriteReplacesTheBodyAndMovesTheAnchor) {
    const std::string file = write("a.plist", shapeFile(bodies({{"crane", {Fixture{}}, "{0.25,0.75}"}})));
    ASSERT_TRUE(cache->addShapesWithFile(file, 1.f));
    engine::RefPtr<engine::Node> sprite(engine::Node::create());
    // The test holds its own reference to the old body, because it still reads that body after the
    // sprite has been given another one.
    engine::RefPtr<engine::PhysicsBody> old(engine::PhysicsBody::create());
    sprite->setPhysicsBody(old.get());
    sprite->setAnchorPoint({0.5f, 0.5f});

    // An unknown name returns false and leaves both the body and the anchor of the sprite as they
    // were.
    EXPECT_FALSE(cache->setBodyOnSprite("unknown", sprite.get()));
    EXPECT_EQ(sprite->getPhysicsBody(), old.get());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));

    ASSERT_TRUE(cache->setBodyOnSprite("crane.png", sprite.get()));
    ASSERT_NE(sprite->getPhysicsBody(), nullptr);
    EXPECT_NE(sprite->getPhysicsBody(), old.get());
    EXPECT_EQ(sprite->getPhysicsBody()->getNode(), sprite.get());
    // The replaced body must no longer point to the sprite, or two bodies would claim the same
    // node.
    EXPECT_EQ(old->getNode(), nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.25f, 0.75f));
}

TEST_F(ShapeCache, RemovingAFileForgetsItsDefinitions) {
    const std::string a = write("a.plist", shapeFile(bodies({{"crane"}, {"terminal"}})));
    const std::string b = write("b.plist", shapeFile(bodies({{"truck"}})));
    ASSERT_TRUE(cache->addShapesWithFile(a, 1.f));
    ASSERT_TRUE(cache->addShapesWithFile(b, 1.f));
    // Removal takes the same path string that was used for loading and leaves the definitions of
    // other files in place.
    cache->removeShapesWithFile(a);
    EXPECT_EQ(cache->getBodyDef("crane"), nullptr);
    EXPECT_EQ(cache->getBodyDef("terminal"), nullptr);
    EXPECT_NE(cache->getBodyDef("truck"), nullptr);
    EXPECT_EQ(cache->definitionsByFile.count(a), 0u);
    // The entry is gone after the first removal, so a second one for the same path throws instead
    // of being ignored.
    EXPECT_THROW(cache->removeShapesWithFile(a), std::out_of_range);

    // Loading again after removal registers the names afresh.
    ASSERT_TRUE(cache->addShapesWithFile(a, 1.f));
    // The names were freed by the removal, so this load can define them again.
    EXPECT_NE(cache->getBodyDef("crane"), nullptr);
    cache->removeAllShapes();
    EXPECT_TRUE(cache->definitionsByName.empty());
    EXPECT_TRUE(cache->definitionsByFile.empty());
}

}  // namespace

// Loads of an unchanged file are copied from the first parse: they must build what a parse builds,
// and a file rewritten in place, or loaded at another scale, must be read again.
TEST_F(ShapeCache, LoadingAgainMatchesAFreshParseAndSeesChanges) {
    // Turns a definition into text so that two loads can be compared by value, since each load may
    // create new objects. It also builds a body and adds its mass, which covers the step from
    // definition to body. Only the fields written here take part in the comparison, so a further
    // field has to be added to the string before a difference in it can show.
    const auto describe = [&](const char* name) {
        const PhysicsShapeCache::BodyDef* def = cache->getBodyDef(name);
        if (!def) return std::string("none");
        std::string out = std::to_string(def->anchorPoint.x) + "," + std::to_string(def->anchorPoint.y) +
                          (def->isDynamic ? " dynamic" : " static") + " " + std::to_string(def->linearDamping);
        for (const auto* f : def->fixtures) {
            out += " | " + std::to_string(f->fixtureType) + " " + std::to_string(f->density) + " " +
                   std::to_string(f->tag) + " " + std::to_string(f->radius) + " " + std::to_string(f->position.x);
            for (const auto* p : f->polygons)
                for (int i = 0; i < p->vertexCount; ++i)
                    out += " " + std::to_string(p->vertices[i].x) + ":" + std::to_string(p->vertices[i].y);
        }
        engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName(name));
        return out + " mass " + std::to_string(body->getMass());
    };
    const std::string file = write("a.plist", craneWithSquareAndCircle());
    ASSERT_TRUE(cache->addShapesWithFile(file, 2.f));
    const std::string parsed = describe("crane");

    // Two rounds, because a copy that changed the data it was taken from would only show up in the
    // next load.
    for (int load = 0; load < 2; ++load) {
        cache->removeAllShapes();
        ASSERT_TRUE(cache->addShapesWithFile(file, 2.f));
        EXPECT_EQ(describe("crane"), parsed) << "load " << load;
    }
    // The cache is not emptied first here, so the names are already taken when the file is loaded.
    ASSERT_TRUE(cache->addShapesWithFile(file, 2.f));
    EXPECT_EQ(describe("crane"), parsed) << "loaded over itself";

    Fixture big;
    big.polygons = array(array(text("{0,0}") + text("{100,0}") + text("{0,100}")));
    // The same name gives the same path, so file now refers to the new content. The anchor is
    // unchanged and the difference lies in the fixtures.
    write("a.plist", shapeFile(bodies({{"crane", {big}, "{0.5,0.25}"}})));
    cache->removeAllShapes();
    ASSERT_TRUE(cache->addShapesWithFile(file, 2.f));
    const std::string rewritten = describe("crane");
    EXPECT_NE(rewritten, parsed);
    // The vertex {100,0} at scale 2 is written as 50 and 0 with six decimals each.
    EXPECT_NE(rewritten.find("50.000000:0.000000"), std::string::npos) << rewritten;

    cache->removeAllShapes();
    // The file is unchanged since the last load and only the scale differs, so the vertex must
    // come out as 100 and not as the earlier 50.
    ASSERT_TRUE(cache->addShapesWithFile(file, 1.f));
    EXPECT_NE(describe("crane").find("100.000000:0.000000"), std::string::npos) << "another scale";
}
