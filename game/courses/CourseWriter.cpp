// SPDX-License-Identifier: MIT
#include "game/courses/CourseWriter.h"

#include "game/hazards/Hazard.h"
#include "game/shapes/Collision.h"
#include "game/terrain/TerrainProfile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace course {

namespace {

// Kept in the order COURSES.md lists the fields, so a written file reads as the reference does.
using Json = nlohmann::ordered_json;

// The shortest decimal that reads back, through a double, to the same float: "0.2", not
// "0.20000000298023224".
Json factor(float f) {
    char text[32];
    // For 0.2f one digit is enough: "0.2" reads back to the same float and the loop stops. Nine
    // significant digits tell any two finite floats apart, so the loop runs out only for NaN,
    // which never equals itself.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        const double d = std::strtod(text, nullptr);
        if (static_cast<float>(d) == f) return Json(d);
    }
    return Json(static_cast<double>(f));
}

// Indices count from 0 and names from 1, so index 0 is "P1". kNone has no name here; callers test
// for it first.
std::string pieceName(int index) { return index == kTerminal ? "terminal" : "P" + std::to_string(index + 1); }

// Parts that add nothing are left out, and a size is written only beside the piece it is a
// fraction of. Level 10's crane x, with no piece and a window factor of -0.25, becomes {"window":
// -0.25}.
Json coord(const Coord& c) {
    Json out = Json::object();
    if (c.from != kNone) out["from"] = pieceName(c.from);
    if (c.of != kNone) {
        out["of"] = pieceName(c.of);
        out["size"] = factor(c.sizeFactor);
    }
    if (c.windowFactor != 0.f) out["window"] = factor(c.windowFactor);
    return out;
}

// The shortest of the three forms that says the same place.
Json place(const Point& p) {
    // The "on" form has room for one piece name and two size factors, so all four references must
    // agree and neither axis may have a window share. Level 10's crane fails both this test and
    // the next, since only its y refers to P1, and gets the long form with "x" and "y" objects.
    const bool onePiece = p.x.from != kNone && p.x.from == p.x.of && p.y.from == p.x.from && p.y.of == p.x.from;
    if (onePiece && p.x.windowFactor == 0.f && p.y.windowFactor == 0.f)
        return Json{{"on", pieceName(p.x.from)}, {"x", factor(p.x.sizeFactor)}, {"y", factor(p.y.sizeFactor)}};
    const bool windowOnly = p.x.from == kNone && p.x.of == kNone && p.y.from == kNone && p.y.of == kNone;
    if (windowOnly) return Json{{"window", Json::array({factor(p.x.windowFactor), factor(p.y.windowFactor)})}};
    return Json{{"x", coord(p.x)}, {"y", coord(p.y)}};
}

Json piece(const Piece& p) {
    // A made piece is described by its terrain profile and y alone; image, scale and anchorY are
    // written only for the other sort.
    if (p.made) {
        return Json{{"terrain", terrain::profileRecord(p.made->profile())}, {"y", factor(p.y)}};
    }
    return Json{{"image", p.image}, {"scale", factor(p.scale)}, {"anchorY", factor(p.anchorY)}, {"y", factor(p.y)}};
}

const char* bridgeChargeName(BridgeCharge charge) {
    // With no default, compilers that check enum switches can report a new BridgeCharge value;
    // until it gets a case here it would be written as "explodeTNT".
    switch (charge) {
    case BridgeCharge::None: return "none";
    case BridgeCharge::Explode: return "explode";
    case BridgeCharge::ExplodeTNT: break;
    }
    return "explodeTNT";
}

Json ground(const CourseData& c) {
    // Starting from an explicit array keeps a course without pieces as [], where a default Json
    // would stay null.
    Json pieces = Json::array();
    for (const Piece& p : c.pieces) pieces.push_back(piece(p));
    return Json{{"shapeFiles", c.shapeFiles},
                {"pieces", std::move(pieces)},
                {"gap", factor(c.gap)},
                {"crane", place(c.crane)},
                {"terminalY", factor(c.terminalY)}};
}

// Draws on both records: the drops and textureStep come from the course data, the rest of the
// load's settings from the level. Level 10's drop {4, 0.09, 0.52} becomes count 4 at [0.09, 0.52].
Json cargo(const CourseFile& f) {
    const LevelData& l = f.level;
    Json drops = Json::array();
    for (const CargoCall& d : f.course.cargo)
        drops.push_back(Json{{"count", d.count}, {"at", Json::array({factor(d.x), factor(d.y)})}});
    return Json{{"kind", f.cargo},
                {"count", l.loadCount},
                {"fallLimit", l.fallLimit},
                {"drops", std::move(drops)},
                {"fallSound", l.fallSound},
                {"counterIcon", l.counterIcon},
                {"lostIcon", l.lostIcon},
                {"clearLostContactTest", l.clearLostContactTest},
                {"textureStep", f.course.textureStep}};
}

Json hazardList(const CourseData& c) {
    Json out = Json::array();
    for (const HazardCall& h : c.hazards) {
        Json record{{"kind", h.kind ? h.kind->name : ""}, {"count", h.count}, {"at", place(h.at)}};
        // An end is written only for kinds that have one, and the pointer is tested before hasEnd
        // is read because kind may be null.
        if (h.kind && h.kind->hasEnd) record["end"] = place(h.end);
        record["withTruck"] = h.withTruck;
        out.push_back(std::move(record));
    }
    return out;
}

// Keys keep the order they are added in, so the optional category lands between switchDelay and
// lossSecondStart. Any category other than the fired charge's is written as "spent"; a further one
// would need its own name here.
Json rules(const LevelData& l) {
    Json out{{"bridgeCharge", bridgeChargeName(l.bridgeCharge)}, {"switchDelay", l.switchDelay}};
    // Without a switch the reader takes no category at all.
    if (l.hasSwitch())
        out["spentSwitchCategory"] =
            l.spentSwitchCategory == static_cast<int>(collision::kCategoryFiredCharge) ? "firedCharge" : "spent";
    out["lossSecondStart"] = l.lossSecondStart;
    return out;
}

// One value per line, except that a list of numbers, or of such lists (a surface), stays on one.
bool flat(const Json& v, int depth = 0) {
    // A number ends the descent at any depth, while an array is allowed only at depths 0 and 1. So
    // [[0, 1], [2, 3]] is flat, a third level of lists is not, and a string or an object makes its
    // list spread over lines.
    if (!v.is_array()) return v.is_number() || v.is_boolean();
    if (depth > 1) return false;
    for (const Json& item : v)
        if (!flat(item, depth + 1)) return false;
    return true;
}

// Appends v without a leading indent or trailing newline, since the caller has already placed the
// cursor. Members are indented by depth + 1 and the closing bracket by depth, two spaces each: 2
// and 0 for the root.
void print(const Json& v, int depth, std::string& out) {
    const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string close(static_cast<std::size_t>(depth) * 2, ' ');
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Passing the key through Json and dump gives it quotes and escapes.
            out += (first ? "" : ",\n") + pad + Json(it.key()).dump() + ": ";
            print(it.value(), depth + 1, out);
            first = false;
        }
        out += "\n" + close + "}";
    } else if (v.is_array() && !v.empty()) {
        // Tested afresh for each nested list, yet a list inside a flat one is flat too, so no line
        // break can appear within a one-line list.
        const bool oneLine = flat(v);
        out += oneLine ? "[" : "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += oneLine ? ", " : ",\n";
            if (!oneLine) out += pad;
            print(v[i], depth + 1, out);
        }
        out += oneLine ? "]" : "\n" + close + "]";
    } else {
        // Takes scalars and also empty objects and arrays, which come out as {} or [] with no line
        // break inside.
        out += v.dump();
    }
}

}  // namespace

std::string writeCourse(const CourseFile& f) {
    const LevelData& l = f.level;
    const CourseData& c = f.course;
    Json props = Json::array();
    for (const Decoration& d : c.decorations)
        props.push_back(Json{{"image", d.image}, {"at", place(d.at)}, {"scale", factor(d.scale)}, {"z", d.z}});
    Json signs = Json::array();
    for (const Sign& s : c.signs) signs.push_back(Json{{"image", s.image}, {"at", place(s.at)}});
    // nlohmann turns a brace list into an object only when every element is a pair starting with a
    // string; otherwise it becomes an array. Keep that shape in the nested groups such as "scene"
    // and "camera" when adding entries. The order here is the order in the file.
    const Json root{
        {"format", kFormatVersion},
        {"title", l.title},
        {"notes", f.notes},
        {"truck", f.truck},
        {"ground", ground(c)},
        {"cargo", cargo(f)},
        {"hazards", hazardList(c)},
        {"props", std::move(props)},
        {"signs", std::move(signs)},
        {"scene",
         {{"button", l.button},
          {"backdrop", l.backdrop},
          {"hills", l.hills},
          {"snow", l.snow},
          {"distanceLabelZ", l.distanceLabelZ}}},
        {"camera", {{"lead", factor(c.cameraLead)}, {"distanceOffset", factor(c.distanceOffset)}}},
        {"rules", rules(l)},
        {"medals", {{"gold", l.medals.gold}, {"silver", l.medals.silver}, {"bronze", l.medals.bronze}}},
        {"log", {{"done", c.logDone}, {"contacts", l.logContacts}, {"switchPress", l.logSwitchPress}}},
        {"buildOrder", {{"startSoundBeforeShapes", c.preloadBeforeShapes}, {"bridgeFromStart", c.bridgeInInit}}},
    };
    std::string out;
    print(root, 0, out);
    // print stops at the root's closing brace, so the final newline is added here.
    return out + "\n";
}

}  // namespace course
