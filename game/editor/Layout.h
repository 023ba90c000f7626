// SPDX-License-Identifier: MIT
#pragma once
// A course as the editor holds it: one road of handles in course units, the things standing on
// it by their place along it, and the loading at the crane. It becomes a course file's records
// (toCourse) and is read back from them (fromCourse); places are kept to a tenth of a unit so
// that the trip through the file's float factors comes back to the same layout.

#include "game/courses/CourseFile.h"
#include "game/terrain/TerrainProfile.h"

#include <optional>
#include <string>
#include <vector>

namespace editor {

// The first piece's left edge: the course starts half a window left of the crane's column.
inline constexpr double kRoadStart = -240.0;
// The truck is set down at x = 81.6 and loaded where it lands: the road up to the first handle
// at or past this is the loading bay, and stays as its loading has it.
inline constexpr double kBayEnd = 150.0;
// Every place is a whole number of tenths of a unit.
inline constexpr double kGrid = 0.1;
// How high a handle may stand: the ground under a road spans at most one picture's height.
inline constexpr double kLowestRoad = 0.0;
inline constexpr double kHighestRoad = 1200.0;
// Handles further apart than this would make one stretch of road wider than a piece can be.
inline constexpr double kMaxHandleGap = 1000.0;

double snap(double v);

struct Handle {
    double x = 0.0;  // course units
    double y = 0.0;  // course height
    bool operator==(const Handle&) const = default;
};

struct Pit {
    double x = 0.0;  // its centre, course units
    double width = 0.0;
    double depth = 0.0;
    bool operator==(const Pit&) const = default;
};

// What the palette places: every hazard kind, a prop or a sign.
enum class ThingKind { Charge, Plank, Bulbs, CubicStone, TriangleStone, MineSwitch, Bridge, SpringBoard, Prop, Sign };

struct ThingType {
    ThingKind kind;
    const char* name;  // a hazard kind's name in a course file, or "prop" / "sign"
    double aboveRoad;  // where it is set, over the drawn road at its place
    int mostCount;     // a row of how many it may be (1: just one)
};
const ThingType& typeOf(ThingKind kind);
const ThingType* typeNamed(const std::string& name);

struct Thing {
    ThingKind kind = ThingKind::Sign;
    double x = 0.0;
    double endX = 0.0;  // a bridge's far side
    int count = 1;
    std::string image;  // a prop's or a sign's picture
    float scale = 1.f;  // a prop's
    int z = 2;          // a prop's drawing order
    bool operator==(const Thing&) const = default;
};

// What the crane loads onto which truck. It comes whole from a stock course, whose loading bay,
// crane and drops were worked out for that truck and that load together.
struct Loading {
    std::string truck;
    std::string cargo;
    int loads = 1;
    std::vector<course::CargoCall> drops;
    std::string fallSound;
    std::string counterIcon;
    std::string lostIcon;
    bool clearLostContactTest = true;
    bool textureStep = false;
    Handle crane;
    bool operator==(const Loading&) const = default;
};

struct Layout {
    std::string title;
    Loading loading;
    int fallLimit = 1;
    std::string theme = "grass";
    std::string backdrop;
    std::string hills;
    bool snow = false;
    std::vector<Handle> road;             // x rising; the bay first, the terminal at the last
    std::vector<terrain::KeepSpan> keep;  // course units: the bay's, where the crane stands
    std::vector<Pit> pits;
    std::vector<Thing> things;
    bool operator==(const Layout&) const = default;

    // How many of the first handles are the bay.
    std::size_t bayHandles() const;
    // The drawn road's height at x (pits left out).
    double roadHeight(double x) const;
    double end() const { return road.empty() ? kRoadStart : road.back().x; }
};

struct Built {
    std::optional<course::CourseFile> file;
    std::string error;
};
Built toCourse(const Layout& layout);

struct Opened {
    std::optional<Layout> layout;
    std::string error;
};
// A course the editor can edit: ground made at load, no gap.
Opened fromCourse(const course::CourseFile& file);

// A stock course's loading, bay and crane, and a short road on to the terminal.
Opened startFrom(const course::CourseFile& stock);
// The layout with `stock`'s loading, bay and crane in place of its own; the road beyond stays.
Opened withLoadingOf(const Layout& layout, const course::CourseFile& stock);

}  // namespace editor
