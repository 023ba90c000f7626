// SPDX-License-Identifier: MIT
// A course file reads into the records the game builds a level from, and a damaged one gives one
// line naming where and why, never a half-read course.
#include "engine/corruption/Corruptor.h"
#include "game/courses/CourseFile.h"
#include "game/hazards/Kinds.h"
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Feeds course text to the reader and checks that it answers with a complete course or with an
// error that has a line and a reason. Two small courses kept in the test serve as models, and
// single edits to them give the refused cases, so each differs from a readable course in one
// place. Later tests go through the list of hazard kinds, the size bound, the stock courses and
// seeded damage to them. The reader learns the valid names from the functions passed in: here two
// trucks and one cargo, with hazards looked up in the game's own list.
const course::KnownNames kNames{
    [](std::string_view name) { return name == "kamas" || name == "wagon"; },
    [](std::string_view name) { return name == "stone"; },
    &hazards::find,
};

// The smallest course: every field that has a default left out. Line numbers below count from
// its first line.
const std::string kSmallest = R"({
  "format": 1,
  "truck": "kamas",
  "ground": {
    "pieces": [{"image": "a.png"}, {"image": "b.png", "y": 0.3}]
  },
  "cargo": {"kind": "stone", "count": 4, "fallLimit": 2, "drops": [{"count": 4, "at": [0.1, 0.5]}]},
  "hazards": [
    {"kind": "charge", "at": {"on": "P2", "x": 0.5, "y": 0.4}},
    {"kind": "bridge", "at": {"window": [0.1, 0.2]}, "end": {"x": {"from": "P2"}, "y": {"of": "P1", "size": 0.5}}}
  ],
  "scene": {"backdrop": "sky.png"},
  "medals": {"gold": 20, "silver": 30, "bronze": 40}
})";

// Replaces the first match only, so a text that occurs twice needs more context: "count" is
// followed by "fallLimit" in the case that means the cargo's count and not the drop's. If nothing
// matches, the test fails and gets the unchanged text, since replacing at npos would throw.
std::string with(const std::string& from, const std::string& to) {
    std::string text = kSmallest;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(CourseFileTest, TheSmallestCourseTakesTheDefaults) {
    const course::CourseRead read = course::readCourse(kSmallest, kNames);
    ASSERT_TRUE(read.file) << read.error.text();
    const course::CourseFile& f = *read.file;
    EXPECT_EQ(f.truck, "kamas");
    EXPECT_EQ(f.cargo, "stone");
    ASSERT_EQ(f.course.pieces.size(), 2u);
    // The first piece gives only its image, so this scale is the default.
    EXPECT_FLOAT_EQ(f.course.pieces[0].scale, 0.5f);
    EXPECT_FLOAT_EQ(f.course.pieces[1].y, 0.3f);
    EXPECT_EQ(f.level.loadCount, 4);
    EXPECT_EQ(f.level.fallLimit, 2);
    EXPECT_EQ(f.level.lossSecondStart, 10000);
    EXPECT_EQ(f.level.bridgeCharge, BridgeCharge::ExplodeTNT);
    EXPECT_FALSE(f.level.hasSwitch());
    ASSERT_EQ(f.course.hazards.size(), 2u);
    EXPECT_EQ(f.course.hazards[0].kind, &hazards::kinds::Charge);
    // Neither hazard record says when it is built. The charge then comes with the course and the
    // bridge with the truck, so the default depends on the kind.
    EXPECT_FALSE(f.course.hazards[0].withTruck);
    EXPECT_EQ(f.course.hazards[0].at.x.from, course::P2);
    const course::HazardCall& bridge = f.course.hazards[1];
    EXPECT_EQ(bridge.kind, &hazards::kinds::Bridge);
    EXPECT_TRUE(bridge.withTruck) << "the bridge is built with the truck";
    // A "window" pair gives x then y, so [0.1, 0.2] puts 0.2 in y.
    EXPECT_FLOAT_EQ(bridge.at.y.windowFactor, 0.2f);
    EXPECT_EQ(bridge.end.x.from, course::P2);
    EXPECT_EQ(bridge.end.y.of, course::P1);
    // The end's y gives "of" but no "from", so it takes its size from P1 and starts from no piece,
    // while x starts from P2 as written.
    EXPECT_EQ(bridge.end.y.from, course::kNone);
}

TEST(CourseFileTest, ADamagedFileNamesItsLineAndWhy) {
    // Line numbers hold because no edit adds or removes a line break. Several limits come from the
    // course itself: fallLimit may not pass the count of 4, silver may not be under gold's 20, and
    // a place may name only P1 or P2 because there are two pieces.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"a missing comma", with("\"format\": 1,", "\"format\": 1"), 3, "not JSON"},
        {"another format", with("\"format\": 1", "\"format\": 2"), 2, "format 2 is not one this game reads"},
        {"an unknown truck", with("\"kamas\"", "\"lorry\""), 3, "unknown truck 'lorry'"},
        {"an unknown cargo", with("\"stone\"", "\"sand\""), 7, "unknown cargo 'sand'"},
        {"an unknown hazard", with("\"charge\"", "\"spring\""), 9, "unknown hazard 'spring'"},
        {"a misspelt field", with("\"scene\"", "\"scenery\""), 12, "unknown field 'scenery'"},
        {"a fall limit over the count", with("\"fallLimit\": 2", "\"fallLimit\": 5"), 7,
         "'cargo.fallLimit' is 5, outside 1 to 4"},
        {"a count of no loads", with("\"count\": 4, \"fallLimit\"", "\"count\": 0, \"fallLimit\""), 7,
         "'cargo.count' is 0"},
        {"a piece that is not there", with("\"on\": \"P2\"", "\"on\": \"P7\""), 9,
         "is 'P7': a piece P1 to P2 or terminal"},
        {"a piece name with more after it", with("\"on\": \"P2\"", "\"on\": \"P2x\""), 9, "is 'P2x': a piece P1 to P2"},
        {"a number as text", with("\"y\": 0.3", "\"y\": \"0.3\""), 5, "'ground.pieces.1.y' must be a number"},
        {"a huge number", with("\"y\": 0.3", "\"y\": 1e300"), 5, "outside -10 to 10"},
        {"silver before gold", with("\"silver\": 30", "\"silver\": 10"), 13, "'medals.silver' is 10, outside 20"},
        {"a switch built with the course",
         with("\"kind\": \"bridge\",", "\"kind\": \"mineSwitch\", \"withTruck\": false,"), 10,
         "a mineSwitch is built with the truck"},
        {"no pieces", with("[{\"image\": \"a.png\"}, {\"image\": \"b.png\", \"y\": 0.3}]", "[]"), 5,
         "must list 1 to 9 pieces"},
        {"no backdrop", with("{\"backdrop\": \"sky.png\"}", "{}"), 12, "'scene.backdrop' names the picture"},
        {"a list where a place goes", with("{\"window\": [0.1, 0.2]}", "[0.1, 0.2]"), 10,
         "'hazards.1.at' must be an object"},
    };
    for (const Case& c : cases) {
        const course::CourseRead read = course::readCourse(c.text, kNames);
        EXPECT_FALSE(read.file) << c.what;
        EXPECT_EQ(read.error.line, c.line) << c.what << ": " << read.error.text();
        // Only a part of the message is compared, enough to tell the reason and the field apart
        // from the others.
        EXPECT_NE(read.error.text().find(c.says), std::string::npos) << c.what << ": " << read.error.text();
    }
}

// Ground drawn from the course's own surface profiles: two pieces that join, the second ending at
// the terminal's dock (0.2 · 320 + 30 = 94).
const std::string kMadeGround = R"({
  "format": 1,
  "truck": "kamas",
  "ground": {
    "pieces": [
      {"terrain": {"theme": "sand", "size": [400, 200], "scale": 0.5, "anchor": [0, 0.5], "base": 64,
                   "surface": [[0, 90], [100, 110], [200, 100]]}},
      {"terrain": {"theme": "snow", "size": [400, 200], "scale": 0.5, "anchor": [0, 0.5], "base": 64,
                   "surface": [[0, 100], [200, 94]]}}
    ],
    "terminalY": 0.2
  },
  "cargo": {"kind": "stone", "count": 1, "fallLimit": 1, "drops": [{"count": 1, "at": [0.1, 0.5]}]},
  "scene": {"backdrop": "sky.png"},
  "medals": {"gold": 20, "silver": 30, "bronze": 40}
})";

// Does for the made ground what with() does for the smallest course. Both pieces have the same
// anchor and base, so the anchor case matches across the line break up to "[[0, 100]" to reach the
// second piece. That match includes the indentation, so re-indenting the text above makes the case
// fail.
std::string madeWith(const std::string& from, const std::string& to) {
    std::string text = kMadeGround;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CourseFileTest, GroundMadeFromItsOwnProfileIsReadAndABadRoadIsRefused) {
    const course::CourseRead read = course::readCourse(kMadeGround, kNames);
    ASSERT_TRUE(read.file) << read.error.text();
    const auto& pieces = read.file->course.pieces;
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces) {
        ASSERT_NE(piece.made, nullptr);
        EXPECT_TRUE(piece.image.empty()) << "no picture to ship";
        // The profile's base of 64 units is stored as a share of the course height: 64 / 320 =
        // 0.2.
        EXPECT_FLOAT_EQ(piece.y * course::kCourseHeight, 64.f);
        EXPECT_FLOAT_EQ(piece.scale, 0.5f);
    }
    EXPECT_EQ(pieces[0].made->name(), "P1") << "a name left out is the piece's place";
    // The last surface point is [200, 94], the same height as the terminal's dock, so the road
    // runs on without a step.
    EXPECT_NEAR(pieces[1].made->surfaceHeight(200), 94.0, 1e-6);

    // The step case starts P2 at 113 where P1 ends at 100, hence 13 units. Raising terminalY to
    // 0.4 puts the dock at 0.4 · 320 + 30 = 158, which is 64 above the road's end at 94.
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"a surface going back", madeWith("[[0, 90], [100, 110], [200, 100]]", "[[0, 90], [100, 110], [50, 100]]"), 6,
         "x must rise strictly"},
        {"a piece standing off its edge",
         madeWith("\"anchor\": [0, 0.5], \"base\": 64,\n                   \"surface\": [[0, 100]",
                  "\"anchor\": [0.5, 0.5], \"base\": 64,\n                   \"surface\": [[0, 100]"),
         8, "'anchor' x must be 0"},
        {"a step between the pieces", madeWith("[[0, 100], [200, 94]]", "[[0, 113], [200, 94]]"), 8,
         "the road steps 13 units from P1 to P2: it never reaches the terminal"},
        {"a road ending under the dock", madeWith("\"terminalY\": 0.2", "\"terminalY\": 0.4"), 8,
         "the road ends 64 units below the terminal's dock"},
        {"a scale beside a profile",
         madeWith("{\"terrain\": {\"theme\": \"snow\"", "{\"scale\": 0.4, \"terrain\": {\"theme\": \"snow\""), 8,
         "unknown field 'ground.pieces.1.scale'"},
        {"a misspelt profile field", madeWith("\"theme\": \"snow\"", "\"theme\": \"snow\", \"pit\": []"), 8,
         "unknown field 'ground.pieces.1.terrain.pit'"},
    };
    for (const auto& c : cases) {
        const course::CourseRead bad = course::readCourse(c.text, kNames);
        EXPECT_FALSE(bad.file) << c.what;
        // A fault in a profile is reported at the line where its piece starts, 6 or 8, even when
        // the bad points are on the line below. The dock case also names the last piece's line,
        // although the edit was to terminalY.
        EXPECT_EQ(bad.error.line, c.line) << c.what << ": " << bad.error.text();
        EXPECT_NE(bad.error.text().find(c.says), std::string::npos) << c.what << ": " << bad.error.text();
    }
}

// Every kind in the list reads from its record, built when its kind says; a record that asks for
// the other time is refused unless the kind may be built either way.
TEST(CourseFileTest, EveryHazardKindReadsAsItIsBuilt) {
    const std::string charge = R"({"kind": "charge", "at": {"on": "P2", "x": 0.5, "y": 0.4}})";
    for (const hazards::Kind* kind : hazards::all()) {
        SCOPED_TRACE(kind->name);
        for (const bool withTruck : {false, true}) {
            // Only kinds with an end get one in the record, and that part also supplies the
            // closing brace, which the other kinds get on its own.
            const std::string record = std::string(R"({"kind": ")") + kind->name + R"(", "withTruck": )" +
                                       (withTruck ? "true" : "false") + R"(, "at": {"window": [0.5, 0.3]})" +
                                       (kind->hasEnd ? R"(, "end": {"window": [0.7, 0.3]}})" : "}");
            const course::CourseRead read = course::readCourse(with(charge, record), kNames);
            // A kind that may be built either way accepts both values. Any other accepts just its
            // own: one built with the truck reads with true and is refused with false.
            const bool allowed = kind->built == hazards::Built::Either ||
                                 withTruck == (kind->built == hazards::Built::WithTruck);
            ASSERT_EQ(read.file.has_value(), allowed) << record << ": " << read.error.text();
            if (!allowed) {
                EXPECT_EQ(read.error.line, 9) << read.error.text();
                continue;
            }
            const course::HazardCall& call = read.file->course.hazards.at(0);
            EXPECT_EQ(call.kind, kind);
            EXPECT_EQ(call.withTruck, withTruck);
            EXPECT_FLOAT_EQ(call.at.x.windowFactor, 0.5f);
            // 0.7 differs from the 0.5 of the start, so mixing up the two places would show.
            if (kind->hasEnd) {
                EXPECT_FLOAT_EQ(call.end.x.windowFactor, 0.7f);
            }
        }
    }
    // A kind with an end needs one.
    for (const hazards::Kind* kind : hazards::all()) {
        if (!kind->hasEnd) continue;
        // Leaves withTruck out, so the kind's default applies and the missing end is the only
        // reason to refuse the record.
        const std::string record = std::string(R"({"kind": ")") + kind->name + R"(", "at": {"window": [0.5, 0.3]}})";
        const course::CourseRead read = course::readCourse(with(charge, record), kNames);
        EXPECT_FALSE(read.file) << kind->name;
        EXPECT_NE(read.error.text().find("has no 'end'"), std::string::npos) << read.error.text();
    }
}

TEST(CourseFileTest, AFileOverTheBoundIsNotRead) {
    std::string text = kSmallest;
    // Spaces after the closing brace keep the JSON valid, so the length alone can be the reason
    // for the refusal.
    text.append(course::kMaxFileBytes, ' ');
    const course::CourseRead read = course::readCourse(text, kNames);
    EXPECT_FALSE(read.file);
    EXPECT_EQ(read.error.line, 0);
    EXPECT_NE(read.error.text().find("over the 1048576 bytes"), std::string::npos) << read.error.text();
}

// Every stock course reads, with the truck and cargo it names.
TEST(CourseFileTest, EveryStockCourseReads) {
    ASSERT_GE(levelCount(), 10);
    for (int level = 1; level <= levelCount(); ++level) {
        const LevelEntry& entry = levelEntry(level);
        // A null cargo or an empty chassis image would mean that a name in the course file did not
        // lead to anything the game can build.
        EXPECT_NE(entry.cargo, nullptr) << entry.file;
        EXPECT_FALSE(entry.truck.chassisImage.empty()) << entry.file;
        // Each entry must carry the number it is looked up by, counted from 1.
        EXPECT_EQ(entry.level.level, level);
        EXPECT_FALSE(entry.course.pieces.empty()) << entry.file;
    }
}

// Seeded damage to every stock course: the reader answers with a course or with a reason and a
// line inside the file, never a crash.
TEST(CourseFileTest, DamagedStockCoursesAreReadOrRefusedWithAReason) {
    // Every truck and cargo name is accepted, so damage inside one of those names is no reason to
    // refuse. Hazard names are still looked up in the real list.
    const course::KnownNames any{[](std::string_view) { return true; }, [](std::string_view) { return true; },
                                 &hazards::find};
    for (int level = 1; level <= levelCount(); ++level) {
        // Read as binary, so that the bytes damaged here are exactly those of the file, line
        // endings included.
        std::ifstream in(levelEntry(level).file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The undamaged text has to read first, otherwise the refusals below would prove nothing
        // about the damage.
        ASSERT_TRUE(course::readCourse(text, any).file) << levelEntry(level).file;
        corruption::Budget budget;
        budget.swaps = 0;  // no tags in JSON
        budget.nests = 0;
        // The seed depends only on the level, so a failure comes back on the next run, and each
        // course gets its own damage.
        for (const corruption::Case& c : corruption::corruptionsOf(text, 500 + level, budget)) {
            const course::CourseRead read = course::readCourse(c.bytes, any);
            // Cut short of its closing brace, a file is never whole.
            if (c.label.rfind("cut@", 0) == 0 && c.bytes.size() <= text.rfind('}')) {
                ASSERT_FALSE(read.file) << "level " << level << " " << c.label << " was accepted";
            }
            // Some damage leaves a valid course, such as a digit changed within its range, so
            // being accepted is no failure.
            if (read.file) continue;
            // Counted in the damaged bytes, since damage may add or remove line breaks. The 1 is
            // for the last line, which need not end in one.
            const auto lines = std::count(c.bytes.begin(), c.bytes.end(), '\n') + 1;
            ASSERT_FALSE(read.error.message.empty()) << c.label;
            // 0 is allowed for errors that belong to no single line, such as that of a file over
            // the size bound.
            ASSERT_GE(read.error.line, 0) << c.label;
            ASSERT_LE(read.error.line, lines) << c.label << ": " << read.error.text();
        }
    }
}
