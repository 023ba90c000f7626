// SPDX-License-Identifier: MIT
// Shape values that cannot be simulated: the check names the body, and the cache leaves it
// undefined while the file's other bodies are built.
#include "game/shapes/ShapeCheck.h"

#include "engine/core/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The values of a small shape file: a wheel (a circle on a moving body) and a ground piece (two
// polygons on a static one). Each case changes one.
struct Values {
    std::string format = "1";  // "" leaves the metadata out
    std::string wheelAnchor = "{0.5,0.5}";
    std::string linearDamping = "0", angularDamping = "0";
    // groundCaps goes into both the speed limit and the turning limit of the ground, while the
    // wheel has one field for each. The values are strings so that a case can write text such as
    // "nan" or "1e308" exactly as a file would hold it.
    std::string speedCap = "100000", turnCap = "100000", groundCaps = "100000";
    std::string density = "1", restitution = "0.1", friction = "0.7";
    std::string wheelType = "CIRCLE", radius = "72", centre = "{0,0}";
    bool wheelFixture = true;  // false: the wheel has no fixtures
    bool wheelIsBody = true;   // false: its entry is a string
    // The key is dropped from the wheel's fixture together with its value. The ground's fixture is
    // built without looking at this field.
    std::string omit;          // a wheel fixture key left out
    // Cases reach into these by index: [0][2] is {400,64} and [1][2] is {800,70}. Both outlines
    // run counter-clockwise and meet at {400,-200}. Reordering points here would change what the
    // indexed edits damage.
    std::vector<std::vector<std::string>> outlines = {{"{0,-200}", "{400,-200}", "{400,64}", "{0,40}"},
                                                      {"{400,-200}", "{800,-200}", "{800,70}"}};
};

// The value has to be markup already, from real, text or a literal element, because only the key's
// name is wrapped here. Nothing is escaped, so a value holding '<' or '&' would break the
// document.
std::string key(const std::string& k, const std::string& value) { return "<key>" + k + "</key>" + value; }
std::string real(const std::string& v) { return "<real>" + v + "</real>"; }
std::string text(const std::string& v) { return "<string>" + v + "</string>"; }

// The one dynamic flag also decides gravity and rotation, so a static body gets false for all
// three. Callers pass the fixtures as finished markup, and an empty string gives an empty array
// with its key still present, not a missing key.
std::string body(const std::string& anchor, bool dynamic, const std::string& speedCap, const std::string& turnCap,
                 const std::string& damping, const std::string& angularDamping, const std::string& fixtures) {
    const std::string flag = dynamic ? "<true/>" : "<false/>";
    return "<dict>" + key("anchorpoint", text(anchor)) + key("is_dynamic", flag) + key("affected_by_gravity", flag) +
           key("allows_rotation", flag) + key("linear_damping", real(damping)) +
           key("angular_damping", real(angularDamping)) + key("velocity_limit", real(speedCap)) +
           key("angular_velocity_limit", real(turnCap)) + key("fixtures", "<array>" + fixtures + "</array>") +
           "</dict>";
}

// A vector of pairs keeps the entries in the order written. Skipping an omitted key takes its
// value with it, so the dictionary still has matching keys and values and the check meets a
// missing key instead of a broken file.
std::string fixture(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& omit) {
    std::string out = "<dict>";
    for (const auto& [k, v] : entries)
        if (k != omit) out += key(k, v);
    return out + "</dict>";
}

// Builds the whole document from the inside out: outlines, then fixtures, then bodies, then the
// optional metadata. Nothing is validated on the way, since most callers want a bad value to
// arrive intact.
std::string shapeText(const Values& v) {
    std::string polygons;
    for (const auto& outline : v.outlines) {
        polygons += "<array>";
        for (const std::string& point : outline) polygons += text(point);
        polygons += "</array>";
    }
    // Apart from the outlines, everything in this fixture is fixed, so edits to density, friction
    // or restitution damage the wheel alone and leave the ground as the body that must still
    // build.
    const std::string groundFixture = fixture({{"density", real("1")},
                                               {"restitution", real("0")},
                                               {"friction", real("1")},
                                               {"tag", "<integer>11</integer>"},
                                               {"group", "<integer>1</integer>"},
                                               {"category_mask", "<integer>1</integer>"},
                                               {"collision_mask", "<integer>5</integer>"},
                                               {"contact_test_mask", "<integer>1</integer>"},
                                               {"fixture_type", text("POLYGON")},
                                               {"polygons", "<array>" + polygons + "</array>"}},
                                              "");
    // The circle entry is written whatever wheelType says. Changing the type to "OVAL" therefore
    // tests the type by itself, with radius and position still in place.
    const std::string circleFixture =
        fixture({{"density", real(v.density)},
                 {"restitution", real(v.restitution)},
                 {"friction", real(v.friction)},
                 {"tag", "<integer>0</integer>"},
                 {"group", "<integer>1</integer>"},
                 {"category_mask", "<integer>2</integer>"},
                 {"collision_mask", "<integer>1</integer>"},
                 {"contact_test_mask", "<integer>10</integer>"},
                 {"fixture_type", text(v.wheelType)},
                 {"circle", "<dict>" + key("radius", real(v.radius)) + key("position", text(v.centre)) + "</dict>"}},
                v.omit);
    const std::string ground = body("{0,0.5}", false, v.groundCaps, v.groundCaps, "0", "0", groundFixture);
    // With wheelIsBody false the wheel's name is kept but its entry is a plain string, so there
    // are no keys to find under it. With wheelFixture false the body is complete except that its
    // fixture array is empty.
    const std::string wheel = v.wheelIsBody ? body(v.wheelAnchor, true, v.speedCap, v.turnCap, v.linearDamping,
                                                   v.angularDamping, v.wheelFixture ? circleFixture : "")
                                            : text("wheel");
    const std::string metadata =
        v.format.empty() ? ""
                         : key("metadata", "<dict>" + key("format", "<integer>" + v.format + "</integer>") + "</dict>");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + metadata +
           key("bodies", "<dict>" + key("ground", ground) + key("wheel", wheel) + "</dict>") + "</dict></plist>\n";
}

// Takes a function that changes the defaults. A Values argument fits this template as well as it
// fits the plain overload, and the language then prefers the non-template one, so
// shapeText(Values{}) and the call below do not end up here.
template <typename Edit>
std::string shapeText(Edit edit) {
    // Starting from fresh defaults on each call keeps one case's edit from leaking into the next.
    Values v;
    edit(v);
    return shapeText(v);
}

// Parses the text in memory, so the check can be tried on a document without a file or the cache.
// The cache tests write the same text to disk and load it from there.
engine::ValueMap rootOf(const std::string& text) {
    return engine::FileUtils::getValueMapFromData(text, "shapes.plist");
}

struct Damage {
    const char* what;
    std::function<void(Values&)> edit;
    const char* body;  // the body the check must name
    const char* says;  // and what it must say of it
};

// The table is built on the first call and handed out by reference. Each row damages one body and
// leaves the other whole, which the cache test relies on when it expects the other one to build.
const std::vector<Damage>& valueDamage() {
    // The expected words show the value after reading, not as written: 1e308 is above the largest
    // float, about 3.4e38, so it is reported as inf, and a point that cannot be parsed is reported
    // as {nan,nan}. The body column is matched exactly, so a new row must name the body its edit
    // touches.
    static const std::vector<Damage> cases = {
        {"negative wheel radius", [](Values& v) { v.radius = "-72"; }, "wheel", "circle radius of -72"},
        {"wheel radius not a number", [](Values& v) { v.radius = "nan"; }, "wheel", "circle radius of nan"},
        {"wheel radius beyond a float", [](Values& v) { v.radius = "1e308"; }, "wheel", "circle radius of inf"},
        {"wheel radius under a pixel", [](Values& v) { v.radius = "0.01"; }, "wheel", "circle radius of 0.01"},
        {"wheel radius far beyond a picture", [](Values& v) { v.radius = "1e7"; }, "wheel", "circle radius of 1e+07"},
        {"wheel centre not a number", [](Values& v) { v.centre = "{nan,0}"; }, "wheel", "circle centred at {nan,0}"},
        {"wheel centre that is no point", [](Values& v) { v.centre = "{0;0}"; }, "wheel",
         "circle centred at {nan,nan}"},
        {"point not a number", [](Values& v) { v.outlines[0][2] = "{nan,64}"; }, "ground", "polygon point {nan,64}"},
        {"point beyond a float", [](Values& v) { v.outlines[0][2] = "{1e308,64}"; }, "ground",
         "polygon point {inf,64}"},
        {"point far off the picture", [](Values& v) { v.outlines[1][2] = "{800,2e5}"; }, "ground",
         "polygon point {800,200000}"},
        // It would have read as (0, 0).
        {"point written wrong", [](Values& v) { v.outlines[0][2] = "{400,x}"; }, "ground", "polygon point {nan,nan}"},
        {"polygon of no points", [](Values& v) { v.outlines[0].clear(); }, "ground", "polygon of 0 points"},
        {"polygon of one point", [](Values& v) { v.outlines[1] = {"{0,40}"}; }, "ground", "polygon of 1 point"},
        {"polygon of two points",
         [](Values& v) {
             // Two points enclose no area either, yet the message must give the count. That holds
             // only if the number of points is judged before the area.
             v.outlines[1] = {"{0,40}", "{9,9}"};
         },
         "ground", "polygon of 2 points"},
        {"three points in a line",
         [](Values& v) {
             // Each step is (200,100), so the count is fine but the outline is flat. The cross
             // products are 40000, 40000 and -80000, which add up to 0.
             v.outlines[1] = {"{0,-200}", "{200,-100}", "{400,0}"};
         },
         "ground", "polygon of area 0"},
        {"four points on one line, one twice",
         [](Values& v) {
             // Four entries pass a count of points, and three of them are distinct. Every y is 0,
             // so only the area shows that there is no polygon here.
             v.outlines[0] = {"{0,0}", "{400,0}", "{0,0}", "{200,0}"};
         },
         "ground", "polygon of area 0"},
        {"polygon fixture without outlines", [](Values& v) { v.outlines.clear(); }, "ground", "without an outline"},
        {"wheel without fixtures", [](Values& v) { v.wheelFixture = false; }, "wheel", "no fixtures"},
        {"negative density", [](Values& v) { v.density = "-1"; }, "wheel", "density of -1"},
        {"no density", [](Values& v) { v.density = "0"; }, "wheel", "density of 0"},
        {"density not a number", [](Values& v) { v.density = "nan"; }, "wheel", "density of nan"},
        {"density beyond a float", [](Values& v) { v.density = "1e308"; }, "wheel", "density of inf"},
        {"restitution that adds energy", [](Values& v) { v.restitution = "2"; }, "wheel", "restitution of 2"},
        {"negative restitution", [](Values& v) { v.restitution = "-0.5"; }, "wheel", "restitution of -0.5"},
        {"negative friction", [](Values& v) { v.friction = "-1"; }, "wheel", "friction of -1"},
        {"friction not a number", [](Values& v) { v.friction = "nan"; }, "wheel", "friction of nan"},
        // Damping below 0 speeds a body up every step until it leaves the world.
        {"negative damping", [](Values& v) { v.linearDamping = "-100"; }, "wheel", "linear damping of -100"},
        {"angular damping not a number", [](Values& v) { v.angularDamping = "nan"; }, "wheel",
         "angular damping of nan"},
        // A cap of 0 or below holds a moving body still: a truck that never arrives.
        {"speed cap of 0", [](Values& v) { v.speedCap = "0"; }, "wheel", "speed limit of 0"},
        {"negative turning cap", [](Values& v) { v.turnCap = "-5"; }, "wheel", "turning speed limit of -5"},
        {"speed cap not a number", [](Values& v) { v.speedCap = "nan"; }, "wheel", "speed limit of nan"},
        {"negative cap on a static body", [](Values& v) { v.groundCaps = "-1"; }, "ground", "speed limit of -1"},
        {"anchor not a number", [](Values& v) { v.wheelAnchor = "{nan,0.5}"; }, "wheel", "anchor point {nan,0.5}"},
        {"anchor off the picture", [](Values& v) { v.wheelAnchor = "{0.5,40}"; }, "wheel", "anchor point {0.5,40}"},
    };
    return cases;
}

class ShapeCheck : public ::testing::Test {
protected:
    // The cache is one shared instance that outlives a single test, so it is emptied before use as
    // well as afterwards. The directory carries the test's name, which keeps the files of
    // different tests in this fixture apart.
    void SetUp() override {
        cache = PhysicsShapeCache::getInstance();
        cache->removeAllShapes();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("shapecheck-") + info->name());
        fs::create_directories(dir);
    }
    // The pool is drained after the shapes are removed, so anything the removal hands to the pool
    // is released too and does not reach the next test.
    void TearDown() override {
        cache->removeAllShapes();
        engine::AutoreleasePool::drain();
        fs::remove_all(dir);
    }
    // The stream is a temporary, destroyed at the end of its statement. The file is thus flushed
    // and closed before the path is returned, and the caller can load it at once. Binary mode
    // keeps the line endings as written.
    std::string write(const std::string& name, const std::string& contents) const {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    // Borrowed from getInstance in SetUp. The fixture empties it but does not delete it.
    PhysicsShapeCache* cache = nullptr;
    fs::path dir;
};

// The baseline for the other cases: they change one value of this document, so their refusals mean
// something only while the unchanged one passes. An empty string from shapeFileProblem means that
// nothing was found.
TEST_F(ShapeCheck, UndamagedFilePassesAndBuildsBothBodies) {
    const std::string whole = shapeText(Values{});
    EXPECT_EQ(shapeFileProblem(rootOf(whole)), "");
    ASSERT_TRUE(cache->addShapesWithFile(write("shapes.plist", whole), 1.f));
    for (const char* name : {"wheel", "ground"}) {
        engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName(name));
        ASSERT_TRUE(body) << name;
        EXPECT_FALSE(body->getShapes().empty()) << name;
    }
}

TEST_F(ShapeCheck, DamagedValueIsNamedWithItsBodyAndLeftUndefinedByTheCache) {
    int n = 0;
    for (const Damage& d : valueDamage()) {
        SCOPED_TRACE(d.what);
        const std::string damaged = shapeText(d.edit);
        const std::string problem = shapeFileProblem(rootOf(damaged));
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the body's name. The wording about the value may stand anywhere
        // in it.
        EXPECT_EQ(problem.rfind(std::string("a shape file whose body '") + d.body + "' has ", 0), 0u) << problem;
        EXPECT_NE(problem.find(d.says), std::string::npos) << problem;

        // Emptying the cache keeps the bodies of an earlier row from answering for this one. The
        // numbered file name gives every row its own path, which is what definitionsByFile is
        // keyed by.
        cache->removeAllShapes();
        const std::string file = write("damaged" + std::to_string(n++) + ".plist", damaged);
        const std::string other = std::string(d.body) == "wheel" ? "ground" : "wheel";
        // Twice: the second load is copied from the kept parse and must refuse the same.
        for (int load = 0; load < 2; ++load) {
            SCOPED_TRACE("load " + std::to_string(load));
            // One refused body is enough for false, although the file's other body is defined and
            // usable. A caller cannot read false as "nothing was loaded".
            EXPECT_FALSE(cache->addShapesWithFile(file, 2.f));
            EXPECT_EQ(cache->getBodyDef(d.body), nullptr);
            EXPECT_EQ(cache->createBodyWithName(d.body), nullptr);
            engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName(other));
            ASSERT_TRUE(body) << other << " is not damaged";
            EXPECT_FALSE(body->getShapes().empty());
            // The count is asserted first because at() throws when the path is absent. The kept
            // entry must hold one definition, the undamaged body, so a second load has no damaged
            // one to bring back.
            ASSERT_EQ(cache->definitionsByFile.count(file), 1u);
            EXPECT_EQ(cache->definitionsByFile.at(file).size(), 1u);
        }
    }
}

// A damaged file does not take the name from a whole one, whichever is loaded first.
TEST_F(ShapeCheck, DamagedBodyNeitherDisplacesNorBlocksAWholeOneOfItsName) {
    const std::string damaged = write("damaged.plist", shapeText([](Values& v) { v.radius = "-72"; }));
    const std::string whole = write("whole.plist", shapeText(Values{}));
    // Both orders matter: with the damaged file first, its wheel must not reserve the name, and
    // with it second, it must not overwrite the good wheel. The results of the two loads are left
    // unchecked because the test is about which definition survives.
    for (const auto& [first, second] : {std::pair{damaged, whole}, std::pair{whole, damaged}}) {
        SCOPED_TRACE(fs::path(first).filename().string() + " first");
        cache->removeAllShapes();
        cache->addShapesWithFile(first, 1.f);
        cache->addShapesWithFile(second, 1.f);
        const PhysicsShapeCache::BodyDef* wheel = cache->getBodyDef("wheel");
        ASSERT_NE(wheel, nullptr);
        // At scale 1 the whole file's radius stays 72, while the damaged one wrote -72, so the
        // number tells which file the definition came from.
        EXPECT_FLOAT_EQ(wheel->fixtures.front()->radius, 72.f);
    }
}

// What the cache cannot read at all is named too, by its body where it has one.
TEST_F(ShapeCheck, UnreadableEntriesAreNamed) {
    // There is no separate body column as in Damage, because two of the rows concern the file's
    // format and name no body. Where there is a body, its name is part of the expected words.
    struct Row {
        const char* what;
        std::function<void(Values&)> edit;
        const char* says;
    };
    const Row rows[] = {
        {"missing key", [](Values& v) { v.omit = "friction"; }, "body 'wheel' has no key 'friction'"},
        {"missing circle", [](Values& v) { v.omit = "circle"; }, "body 'wheel' has no key 'circle'"},
        {"unknown fixture type", [](Values& v) { v.wheelType = "OVAL"; }, "body 'wheel' has a fixture of unknown type"},
        {"body that is no dictionary", [](Values& v) { v.wheelIsBody = false; },
         "body 'wheel' has no key 'anchorpoint'"},
        {"another format", [](Values& v) { v.format = "2"; }, "a shape file whose format is not 1"},
        {"no format", [](Values& v) { v.format = ""; }, "a shape file without its format"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string problem = shapeFileProblem(rootOf(shapeText(row.edit)));
        // A plain search is used, not a match at the start, since these messages do not share one
        // opening.
        EXPECT_NE(problem.find(row.says), std::string::npos) << problem;
    }
}

// Values at the edge of usable, and an outline the physics layer takes as its hull, still pass.
TEST_F(ShapeCheck, EdgeValuesAndConcaveOutlinesPass) {
    // These are the accepting side of the limits in valueDamage: a radius of 0.5 passes where 0.01
    // fails, and 100000 passes where 1e7 fails. In the concave case the line from {400,-200} to
    // {0,40} is at y = -80 when x = 200, so the point at -100 lies inside it and dents the
    // outline.
    const std::pair<const char*, std::function<void(Values&)>> cases[] = {
        {"radius of half a pixel", [](Values& v) { v.radius = "0.5"; }},
        {"radius at the length bound", [](Values& v) { v.radius = "100000"; }},
        {"elastic", [](Values& v) { v.restitution = "1"; }},
        {"densest", [](Values& v) { v.density = "10000"; }},
        {"anchor at a corner", [](Values& v) { v.wheelAnchor = "{1,0}"; }},
        {"no friction", [](Values& v) { v.friction = "0"; }},
        {"heavy damping", [](Values& v) { v.linearDamping = v.angularDamping = "100"; }},
        {"concave outline", [](Values& v) { v.outlines[0][2] = "{200,-100}"; }},
        {"one square pixel",
         [](Values& v) {
             // The legs are 1 and 2, so the area is 1 * 2 / 2 = 1. It is small but not flat,
             // unlike the outlines refused for an area of 0.
             v.outlines[1] = {"{0,0}", "{1,0}", "{0,2}"};
         }},
        {"point with spaces", [](Values& v) { v.outlines[1][0] = "{ 400 , -200 }"; }},
        // A static body has nothing to cap.
        {"static body uncapped", [](Values& v) { v.groundCaps = "0"; }},
    };
    int n = 0;
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        const std::string usable = shapeText(edit);
        EXPECT_EQ(shapeFileProblem(rootOf(usable)), "");
        cache->removeAllShapes();
        // Passing the check is not enough: the cache must take the same text and build both bodies
        // with shapes, so the two cannot disagree about an edge value.
        EXPECT_TRUE(cache->addShapesWithFile(write("edge" + std::to_string(n++) + ".plist", usable), 1.f));
        for (const char* name : {"wheel", "ground"}) {
            engine::RefPtr<engine::PhysicsBody> body(cache->createBodyWithName(name));
            ASSERT_TRUE(body) << name;
            EXPECT_FALSE(body->getShapes().empty()) << name;
        }
    }
}

}  // namespace
