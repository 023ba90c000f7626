// SPDX-License-Identifier: MIT
#include "game/courses/CourseFile.h"

#include "game/hazards/Hazard.h"
#include "game/shapes/Collision.h"
#include "game/terrain/TerrainProfile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace course {

namespace {

using Json = nlohmann::json;
using Path = std::vector<std::string>;

// Where the value at `path` starts in the text. The text is valid JSON (it parsed), so this walk
// needs no error handling beyond stopping at its end.
class LineFinder {
public:
    // Keeps only a view of the text, so the text must outlive the finder.
    explicit LineFinder(std::string_view text) : s_(text) {}

    // Walks the text from its start on each call, following the path one name at a time. When the
    // path names a field the text lacks, the answer is the line of the deepest value still on the
    // path: for {"truck"} in a file with no truck, the line of the root's opening brace.
    int lineOf(const Path& path) {
        i_ = 0;
        line_ = 1;
        found_ = 0;
        deepest_ = 1;
        value(path, 0);
        return found_ ? found_ : deepest_;
    }

private:
    // Every newline between tokens must pass through here, because this is the only place line_
    // grows. Strings need no counting: valid JSON writes a newline inside a string as an escape.
    void space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
    }

    // Starts on the opening quote and ends just past the closing one. Escapes are not decoded: the
    // backslash is dropped and the character after it kept, so an escaped quote does not end the
    // string early.
    std::string string() {
        std::string out;
        ++i_;  // the opening quote
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
            out += s_[i_++];
        }
        ++i_;
        return out;
    }

    // `match` is how many leading names of `path` lead to this value; -1 once off the path.
    void value(const Path& path, int match) {
        // Leading space goes first so that line_ is the line of the value itself and not of the
        // comma or colon before it.
        space();
        if (found_ || i_ >= s_.size()) return;
        if (match >= 0) {
            // Recorded before the full match is tested, so a path that breaks off further down
            // still has the line of its last existing ancestor.
            deepest_ = line_;
            if (static_cast<std::size_t>(match) == path.size()) {
                found_ = line_;
                return;
            }
        }
        const char c = s_[i_];
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            ++i_;
            // List items are matched by their position written as text, the same form under()
            // gives an index: the path ground, pieces, 2 leads to the third piece. In an object
            // the name read from the text replaces the position.
            for (int index = 0;; ++index) {
                space();
                if (i_ >= s_.size() || s_[i_] == '}' || s_[i_] == ']') break;
                std::string name = std::to_string(index);
                if (object) {
                    name = string();
                    space();
                    ++i_;  // the colon
                }
                // The index into path stays in range because a value matching the whole path has
                // already returned above. Once a name differs, -1 is handed down and everything
                // beneath is only skipped over, which still counts its lines.
                const bool onPath = match >= 0 && path[static_cast<std::size_t>(match)] == name;
                value(path, onPath ? match + 1 : -1);
                // Leaves without moving past the rest of the container; i_ is then in mid-value,
                // which is harmless because lineOf resets it before the next walk.
                if (found_) return;
                space();
                if (i_ < s_.size() && s_[i_] == ',') ++i_;
            }
            ++i_;
        } else if (c == '"') {
            string();
        } else {
            while (i_ < s_.size() && !std::strchr(",]} \t\r\n", s_[i_])) ++i_;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
    int found_ = 0;
    int deepest_ = 1;
};

// What every refused field throws, caught in readCourse. It carries a path rather than a line
// because the parsed values hold no position; the line is worked out from the text only once a
// fault has happened.
struct Fault {
    Path path;
    std::string message;
};

Path under(const Path& path, std::string part) {
    Path p = path;
    p.push_back(std::move(part));
    return p;
}

Path under(const Path& path, std::size_t index) { return under(path, std::to_string(index)); }

// Turns a path into the name used in messages: cargo, drops, 0, at becomes 'cargo.drops.0.at',
// with list positions counted from 0. The empty path is the root and reads as "the file".
std::string where(const Path& path) {
    std::string out;
    for (const auto& part : path) out += (out.empty() ? "" : ".") + part;
    return out.empty() ? "the file" : "'" + out + "'";
}

// Reads one JSON object's fields by name, refusing any it was not asked for.
class Fields {
public:
    // A misspelt field is a fault, not a silent default: every field must be one of `names`.
    Fields(const Json& object, Path path, std::initializer_list<const char*> names)
        : object_(object), path_(std::move(path)) {
        // Must come before the loop: the iterator's key() throws the library's own exception on
        // anything but an object, and readCourse catches only Fault around the reading.
        if (!object_.is_object()) fail(path_, where(path_) + " must be an object");
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const std::string& name = it.key();
            if (std::none_of(names.begin(), names.end(), [&](const char* known) { return name == known; }))
                fail(at(name), "unknown field " + where(at(name)));
        }
    }

    // Static so that Reader can refuse a value without a Fields at hand, and noreturn so that a
    // function such as ref may end on it without returning a value.
    [[noreturn]] static void fail(Path path, std::string message) { throw Fault{std::move(path), std::move(message)}; }

    Path at(const std::string& name) const { return under(path_, name); }

    // nullptr means the name is absent. A field written as null is present, so it does not take
    // its default but goes on to the type check, which refuses it.
    const Json* find(const std::string& name) const {
        const auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    // The fault lies on the enclosing object, since a missing field has no place of its own in the
    // text.
    const Json& need(const std::string& name) const {
        const Json* v = find(name);
        if (!v) fail(path_, where(path_) + " has no '" + name + "'");
        return *v;
    }

    // An object left out reads as an empty one: every field of it takes its default.
    const Json& objectOr(const std::string& name) const {
        // Static because a reference is returned and a Fields built on it keeps that reference; a
        // local object would be gone by then. The type of a value that is present is left to the
        // Fields constructor.
        static const Json none = Json::object();
        const Json* v = find(name);
        return v ? *v : none;
    }

    // A list left out is an empty one; more than `most` items is a fault.
    const Json& list(const std::string& name, std::size_t most) const {
        static const Json none = Json::array();
        const Json* v = find(name);
        if (!v) return none;
        if (!v->is_array()) fail(at(name), where(at(name)) + " must be a list");
        if (v->size() > most) fail(at(name), "too many " + name);
        return *v;
    }

    // A text that must be there and not be empty; `missing` says what it is for.
    std::string neededText(const std::string& name, const std::string& missing) const {
        const std::string v = text(name, "");
        // Covers both cases with one message: an empty text is reported at the field itself, an
        // absent one at the object that should hold it.
        if (v.empty()) fail(find(name) ? at(name) : path_, missing);
        return v;
    }

    // Only a value from the file is checked against the bounds; the fallback is returned as it is,
    // so each caller must pass one that is acceptable.
    double number(const std::string& name, double fallback, double low, double high) const {
        const Json* v = find(name);
        if (!v) return fallback;
        return checkedNumber(*v, at(name), low, high);
    }

    int integer(const std::string& name, int fallback, int low, int high) const {
        const Json* v = find(name);
        if (!v) return fallback;
        return checkedInteger(*v, at(name), low, high);
    }

    float factor(const std::string& name, float fallback, double low, double high) const {
        return static_cast<float>(number(name, fallback, low, high));
    }

    bool flag(const std::string& name, bool fallback) const {
        const Json* v = find(name);
        if (!v) return fallback;
        if (!v->is_boolean()) fail(at(name), where(at(name)) + " must be true or false");
        return v->get<bool>();
    }

    std::string text(const std::string& name, const std::string& fallback) const {
        const Json* v = find(name);
        if (!v) return fallback;
        return checkedText(*v, at(name));
    }

    // Whole numbers pass too, and both bounds are inclusive. The finite test is separate because a
    // NaN compares false with either bound and would slip through the range test.
    static double checkedNumber(const Json& v, const Path& path, double low, double high) {
        if (!v.is_number()) fail(path, where(path) + " must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < low || d > high)
            fail(path, where(path) + " is " + shortest(d) + ", outside " + range(low, high));
        return d;
    }

    static int checkedInteger(const Json& v, const Path& path, int low, int high) {
        // Judges how the number is written: 2 passes, 2.0 is a floating-point value to the parser
        // and is refused.
        if (!v.is_number_integer()) fail(path, where(path) + " must be a whole number");
        // Compared as a double so that a number too big for int, say 5000000000, is refused by the
        // range instead of wrapping into it. The cast below is sound only after that test.
        const double n = v.get<double>();
        if (n < low || n > high) fail(path, where(path) + " is " + shortest(n) + ", outside " + range(low, high));
        return static_cast<int>(n);
    }

    static std::string checkedText(const Json& v, const Path& path) {
        if (!v.is_string()) fail(path, where(path) + " must be a string");
        return v.get<std::string>();
    }

    // [x, y], each a factor.
    static std::pair<float, float> checkedPair(const Json& v, const Path& path, double limit) {
        if (!v.is_array() || v.size() != 2) fail(path, where(path) + " must be [x, y]");
        return {static_cast<float>(checkedNumber(v[0], under(path, 0), -limit, limit)),
                static_cast<float>(checkedNumber(v[1], under(path, 1), -limit, limit))};
    }

    static std::string range(double low, double high) { return shortest(low) + " to " + shortest(high); }

    // Writes 3.0 as "3" and 0.5 as "0.5". The 1e15 limit keeps the cast to long long within its
    // range; larger and fractional values use the JSON library's own number format.
    static std::string shortest(double d) {
        if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return Json(d).dump();
    }

private:
    const Json& object_;
    Path path_;
};

// The terminal's dock stands this far above its foot (terminalY · H), in design units.
constexpr double kTerminalDockHeight = 30.0;
// A step in the road a truck's wheels still climb, in design units.
constexpr double kRoadStepLimit = 10.0;

// Far beyond any course, small enough that no length overflows a float's exactness.
constexpr double kFactorLimit = 1000.0;
constexpr int kMaxListItems = 1000;
constexpr int kMaxLoads = 100;
// Upper bound for the medal times and lossSecondStart; it fits an int, which checkedInteger relies
// on for its cast.
constexpr int kMaxSeconds = 100000000;

// Turns the parsed root into a CourseFile, one method per section. The first thing wrong throws a
// Fault and ends the reading, so the order of the calls in read also decides which of several
// faults is reported.
class Reader {
public:
    // Holds a reference, so the known names must outlive the reader.
    explicit Reader(const KnownNames& names) : names_(names) {}

    CourseFile read(const Json& root) {
        CourseFile out;
        const Fields f(root, {},
                       {"format", "title", "notes", "truck", "ground", "cargo", "hazards", "props", "signs", "scene",
                        "camera", "rules", "medals", "log", "buildOrder"});
        const Json& format = f.need("format");
        // The type is tested first because get would throw the library's type error on a string or
        // a list, and that is not a Fault.
        if (!format.is_number_integer() || format.get<long long>() != kFormatVersion)
            Fields::fail(f.at("format"), "format " + format.dump() + " is not one this game reads (it reads " +
                                             std::to_string(kFormatVersion) + ")");
        out.level.title = f.text("title", "");
        const Json& notes = f.list("notes", kMaxListItems);
        for (std::size_t i = 0; i < notes.size(); ++i)
            out.notes.push_back(Fields::checkedText(notes[i], under(f.at("notes"), i)));

        out.truck = f.text("truck", "");
        // A lookup that is not set knows no truck, so every name is refused. A truck left out
        // reads as the empty name and goes through the same lookup.
        if (!names_.truck || !names_.truck(out.truck)) Fields::fail(f.at("truck"), "unknown truck '" + out.truck + "'");

        // Has to run before hazards, props and signs: their points name pieces P1 to Pn, and ref
        // checks those names against the list filled in here.
        readGround(f, out.course);
        readCargo(f, out);
        readHazards(f, out.course);
        readProps(f, out.course);
        readSigns(f, out.course);
        readScene(f, out.level);
        readCamera(f, out.course);
        readRules(f, out.level);
        readMedals(f, out.level);
        readLog(f, out);
        readBuildOrder(f, out.course);
        return out;
    }

private:
    void readGround(const Fields& top, CourseData& c) {
        const Fields f(top.need("ground"), top.at("ground"), {"shapeFiles", "pieces", "gap", "crane", "terminalY"});
        const Json& shapes = f.list("shapeFiles", kMaxListItems);
        for (std::size_t i = 0; i < shapes.size(); ++i)
            c.shapeFiles.push_back(Fields::checkedText(shapes[i], under(f.at("shapeFiles"), i)));
        const Json& pieces = f.need("pieces");
        // Pieces take the indices 0 to 8 at most, because 9 is kTerminal and a tenth piece could
        // not be told from the terminal. The same limit lets ref read a single digit after the P.
        if (!pieces.is_array() || pieces.empty() || pieces.size() > kTerminal)
            Fields::fail(f.at("pieces"), "'ground.pieces' must list 1 to " + std::to_string(kTerminal) + " pieces");
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Path at = under(f.at("pieces"), i);
            // The two forms of a piece allow different fields: 'scale' or 'anchorY' beside
            // 'terrain' is refused as unknown, since the profile gives both. An item that is no
            // object falls through to the Fields below, which refuses it.
            if (pieces[i].is_object() && pieces[i].contains("terrain")) {
                c.pieces.push_back(profiledPiece(Fields(pieces[i], at, {"image", "y", "terrain", "shapeFile"}), i));
                continue;
            }
            const Fields p(pieces[i], at, {"image", "scale", "anchorY", "y"});
            Piece piece;
            piece.image = p.neededText("image", "a piece needs its 'image' or its 'terrain'");
            piece.scale = p.factor("scale", piece.scale, 0.01, 10.0);
            piece.anchorY = p.factor("anchorY", piece.anchorY, -10.0, 10.0);
            piece.y = p.factor("y", piece.y, -10.0, 10.0);
            c.pieces.push_back(piece);
        }
        c.gap = f.factor("gap", 0.f, 0.0, 100.0);
        // Read after the pieces because its point may refer to any of them. Left out, the crane
        // stands at P1's x and at P1.y + 0.17 of P1's height.
        c.crane = f.find("crane") ? point(f.need("crane"), f.at("crane"), c) : on(P1, 0.f, 0.17f);
        c.terminalY = f.factor("terminalY", c.terminalY, -10.0, 10.0);
        // Comes last because it compares the finished pieces using both gap and terminalY.
        checkMadeRoad(f, c);
    }

    // A piece with its surface profile (the terrain maker's record; its name may be left out).
    // With an `image`, the build drew that picture and its body (into `shapeFile`) from the
    // profile; without one, the piece is made at load. Its scale and anchor are the profile's.
    static Piece profiledPiece(const Fields& p, std::size_t index) {
        // Its fields refused as any other record's, before the maker reads it.
        const Fields known(p.need("terrain"), p.at("terrain"),
                           {"name", "theme", "size", "scale", "anchor", "base", "surface", "smooth", "keep", "pits"});
        // A copy, because the name may have to be filled in and the parsed file is const.
        Json record = p.need("terrain");
        Piece piece;
        piece.image = p.text("image", "");
        // The fallback name follows the picture, "level1-1.png" giving "level1-1", or else the
        // position, the first piece being "P1".
        const std::string name = piece.image.empty() ? "P" + std::to_string(index + 1) : bodyOf(piece.image);
        if (!record.contains("name")) record["name"] = name;
        terrain::ProfileRead read = terrain::readProfile(record, name);
        if (!read.profile) Fields::fail(p.at("terrain"), read.error);
        const terrain::Profile& profile = *read.profile;
        // roadHeight counts from the piece's left edge, so a profile anchored elsewhere along x
        // cannot be used.
        if (profile.anchorX != 0.0)
            Fields::fail(p.at("terrain"), "a piece stands on its left edge: its 'anchor' x must be 0");
        piece.scale = static_cast<float>(profile.scale);
        piece.anchorY = static_cast<float>(profile.anchorY);
        // With the default, y · 320 equals the base, so the road keeps the heights of its profile.
        // A base of 64 gives y = 0.2; writing y = 0.25 instead puts the piece at 80 and raises its
        // whole road by 16 units.
        piece.y = p.factor("y", static_cast<float>(profile.base / kCourseHeight), -10.0, 10.0);
        // A piece with a picture leaves here with made still null, which is how checkMadeRoad
        // knows to pass it over.
        if (!piece.image.empty()) return piece;
        if (p.find("shapeFile")) Fields::fail(p.at("shapeFile"), "a piece made at load has no shape file");
        // Moves the profile out, so everything needed from it is copied into the piece above; the
        // reference named profile must not be read from here on.
        terrain::PieceMake made = terrain::Piece::make(std::move(*read.profile));
        if (!made.piece) Fields::fail(p.at("terrain"), made.error);
        // Shared and const, so copies of the course data refer to one piece of ground instead of
        // duplicating it.
        piece.made = std::make_shared<const terrain::Piece>(std::move(*made.piece));
        return piece;
    }

    static std::string bodyOf(const std::string& image) {
        return image.ends_with(".png") ? image.substr(0, image.size() - 4) : image;
    }

    // Made pieces join without a step, and the last one meets the terminal's dock: a road that
    // does neither is never driven to its end.
    static void checkMadeRoad(const Fields& f, const CourseData& c) {
        const Path pieces = f.at("pieces");
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& piece = c.pieces[i];
            if (!piece.made) continue;
            // The profile's width is multiplied by its scale because roadHeight takes design
            // units; this is the height of the road at the piece's right edge.
            const double end = piece.roadHeight(piece.made->width() * piece.made->profile().scale);
            if (i + 1 < c.pieces.size()) {
                const Piece& next = c.pieces[i + 1];
                // A join is compared only when both sides are made pieces, since a picture piece
                // has no profile to ask. The gap lies after the first piece alone, so a positive
                // gap exempts just the join from P1 to P2.
                if (!next.made || (i == 0 && c.gap > 0.f)) continue;
                const double start = next.roadHeight(0.0);
                // The difference counts both up and down. A road ending at 70 followed by one
                // starting at 82 steps 12 units and is refused; a start at 80 is exactly 10 and
                // passes. Rounding applies to the message only.
                if (std::abs(start - end) > kRoadStepLimit)
                    Fields::fail(under(pieces, i + 1), "the road steps " + Fields::shortest(std::round(start - end)) +
                                                           " units from P" + std::to_string(i + 1) + " to P" +
                                                           std::to_string(i + 2) + ": it never reaches the terminal");
            } else {
                // With terminalY at 0.2 the dock is at about 64 + 30 = 94, so the last made piece
                // must end between roughly 84 and 104. One ending at 80 is refused as 14 units
                // below.
                const double dock = c.terminalY * kCourseHeight + kTerminalDockHeight;
                if (std::abs(dock - end) > kRoadStepLimit)
                    Fields::fail(under(pieces, i), "the road ends " +
                                                       Fields::shortest(std::round(std::abs(dock - end))) + " units " +
                                                       (end < dock ? "below" : "above") +
                                                       " the terminal's dock: it never reaches the terminal");
            }
        }
    }

    void readCargo(const Fields& top, CourseFile& out) {
        const Fields f(top.need("cargo"), top.at("cargo"),
                       {"kind", "count", "fallLimit", "drops", "fallSound", "counterIcon", "lostIcon",
                        "clearLostContactTest", "textureStep"});
        out.cargo = f.text("kind", "");
        if (!names_.cargo || !names_.cargo(out.cargo)) Fields::fail(f.at("kind"), "unknown cargo '" + out.cargo + "'");
        LevelData& l = out.level;
        l.loadCount = f.integer("count", 1, 1, kMaxLoads);
        // Needs loadCount to be read first, as it is the upper bound: with a count of 3 the limit
        // may be 1 to 3.
        l.fallLimit = f.integer("fallLimit", 1, 1, l.loadCount);
        l.fallSound = f.text("fallSound", "");
        l.counterIcon = f.text("counterIcon", "");
        l.lostIcon = f.text("lostIcon", "");
        // Both icons or neither. The fault points at the icon that was given, because that one has
        // a line in the text.
        if (l.counterIcon.empty() != l.lostIcon.empty())
            Fields::fail(f.at(l.counterIcon.empty() ? "lostIcon" : "counterIcon"),
                         "'cargo.counterIcon' and 'cargo.lostIcon' come together");
        l.clearLostContactTest = f.flag("clearLostContactTest", true);
        out.course.textureStep = f.flag("textureStep", false);
        const Json& drops = f.need("drops");
        if (!drops.is_array() || drops.empty() || drops.size() > kMaxListItems)
            Fields::fail(f.at("drops"), "'cargo.drops' must list where the crane drops the loads");
        for (std::size_t i = 0; i < drops.size(); ++i) {
            const Fields d(drops[i], under(f.at("drops"), i), {"count", "at"});
            CargoCall call;
            call.count = d.integer("count", 0, 0, kMaxLoads);
            // A drop's 'at' is a plain pair of window factors, [0.3, 0.9] meaning 0.3·W and 0.9·H,
            // not the point record that hazards, props and signs use.
            std::tie(call.x, call.y) = Fields::checkedPair(d.need("at"), d.at("at"), kFactorLimit);
            out.course.cargo.push_back(call);
        }
    }

    void readHazards(const Fields& top, CourseData& c) {
        const Json& list = top.list("hazards", kMaxListItems);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Path path = under(top.at("hazards"), i);
            const Fields h(list[i], path, {"kind", "count", "at", "end", "withTruck"});
            const std::string name = h.text("kind", "");
            HazardCall call;
            call.count = h.integer("count", 1, 1, kMaxItemsPerCall);
            call.at = point(h.need("at"), h.at("at"), c);
            call.kind = names_.hazard ? names_.hazard(name) : nullptr;
            // A name the list lacks counts as one built with the course until it is refused below.
            const hazards::Built built = call.kind ? call.kind->built : hazards::Built::WithCourse;
            const bool needsTruck = built == hazards::Built::WithTruck;
            // The default follows the kind, so most records can leave the flag out; a kind that
            // allows either is built with the course unless the file says otherwise. For the other
            // kinds the flag may only repeat what the kind already fixes.
            call.withTruck = h.flag("withTruck", needsTruck);
            if (call.withTruck != needsTruck && built != hazards::Built::Either)
                Fields::fail(h.at("withTruck"),
                             "a " + name + " is built " + (needsTruck ? "with the truck" : "with the course"));
            // Must stand before the next line, which reads the kind through its pointer.
            if (!call.kind) Fields::fail(h.at("kind"), "unknown hazard '" + name + "'");
            if (call.kind->hasEnd) call.end = point(h.need("end"), h.at("end"), c);
            c.hazards.push_back(call);
        }
    }

    void readProps(const Fields& top, CourseData& c) {
        const Json& list = top.list("props", kMaxListItems);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Fields p(list[i], under(top.at("props"), i), {"image", "at", "scale", "z"});
            Decoration d;
            d.image = p.neededText("image", "a prop needs its 'image'");
            d.at = point(p.need("at"), p.at("at"), c);
            d.scale = p.factor("scale", 1.f, 0.01, 10.0);
            d.z = p.integer("z", 2, -10, 10);
            c.decorations.push_back(d);
        }
    }

    void readSigns(const Fields& top, CourseData& c) {
        const Json& list = top.list("signs", kMaxListItems);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Fields s(list[i], under(top.at("signs"), i), {"image", "at"});
            Sign sign;
            sign.image = s.neededText("image", "a sign needs its 'image'");
            sign.at = point(s.need("at"), s.at("at"), c);
            c.signs.push_back(sign);
        }
    }

    void readScene(const Fields& top, LevelData& l) {
        const Fields f(top.need("scene"), top.at("scene"), {"button", "backdrop", "hills", "snow", "distanceLabelZ"});
        l.button = f.text("button", "");
        l.backdrop = f.neededText("backdrop", "'scene.backdrop' names the picture behind the course");
        l.hills = f.text("hills", "");
        l.snow = f.flag("snow", false);
        l.distanceLabelZ = f.integer("distanceLabelZ", 1, 1, 2);
    }

    void readCamera(const Fields& top, CourseData& c) {
        const Fields f(top.objectOr("camera"), top.at("camera"), {"lead", "distanceOffset"});
        c.cameraLead = f.factor("lead", c.cameraLead, -1.0, 1.0);
        c.distanceOffset = f.factor("distanceOffset", c.distanceOffset, -1.0, 1.0);
    }

    void readRules(const Fields& top, LevelData& l) {
        // The whole section may be left out: objectOr then gives an empty object and each rule
        // takes the default named on its line.
        const Fields f(top.objectOr("rules"), top.at("rules"),
                       {"bridgeCharge", "switchDelay", "spentSwitchCategory", "lossSecondStart"});
        const std::string charge = f.text("bridgeCharge", "explodeTNT");
        if (charge == "explodeTNT")
            l.bridgeCharge = BridgeCharge::ExplodeTNT;
        else if (charge == "explode")
            l.bridgeCharge = BridgeCharge::Explode;
        else if (charge == "none")
            l.bridgeCharge = BridgeCharge::None;
        else
            Fields::fail(f.at("bridgeCharge"), "'rules.bridgeCharge' is one of explodeTNT, explode, none");
        l.switchDelay = f.integer("switchDelay", 0, 0, 1000);
        const std::string spent = f.text("spentSwitchCategory", "spent");
        if (spent == "spent")
            l.spentSwitchCategory = static_cast<int>(collision::kCategorySpentSwitch);
        else if (spent == "firedCharge")
            l.spentSwitchCategory = static_cast<int>(collision::kCategoryFiredCharge);
        else
            Fields::fail(f.at("spentSwitchCategory"), "'rules.spentSwitchCategory' is spent or firedCharge");
        // Without a delay the category is cleared to 0 whatever the file names, though the name
        // has still been checked above.
        if (l.switchDelay == 0) l.spentSwitchCategory = 0;
        l.lossSecondStart = f.integer("lossSecondStart", l.lossSecondStart, 1, kMaxSeconds);
    }

    void readMedals(const Fields& top, LevelData& l) {
        const Fields f(top.need("medals"), top.at("medals"), {"gold", "silver", "bronze"});
        l.medals.gold = Fields::checkedInteger(f.need("gold"), f.at("gold"), 1, kMaxSeconds);
        // Each medal's time is the lower bound of the next, so gold ≤ silver ≤ bronze, with equal
        // times allowed. Gold 40 with silver 35 is refused as outside 40 to 100000000.
        l.medals.silver = Fields::checkedInteger(f.need("silver"), f.at("silver"), l.medals.gold, kMaxSeconds);
        l.medals.bronze = Fields::checkedInteger(f.need("bronze"), f.at("bronze"), l.medals.silver, kMaxSeconds);
    }

    void readLog(const Fields& top, CourseFile& out) {
        const Fields f(top.objectOr("log"), top.at("log"), {"done", "contacts", "switchPress"});
        out.course.logDone = f.flag("done", false);
        out.level.logContacts = f.flag("contacts", false);
        out.level.logSwitchPress = f.flag("switchPress", false);
    }

    void readBuildOrder(const Fields& top, CourseData& c) {
        const Fields f(top.objectOr("buildOrder"), top.at("buildOrder"), {"startSoundBeforeShapes", "bridgeFromStart"});
        c.preloadBeforeShapes = f.flag("startSoundBeforeShapes", false);
        c.bridgeInInit = f.flag("bridgeFromStart", false);
    }

    // "P1" … "Pn" for the pieces, "terminal".
    int ref(const Json& v, const Path& path, const CourseData& c) {
        // Gives the 0-based index that Coord uses, so "P2" becomes 1. "P0", and a number past the
        // pieces read so far, fall through to the fault at the end.
        const std::string name = Fields::checkedText(v, path);
        if (name == "terminal") return kTerminal;
        const bool numbered = name.size() == 2 && name[0] == 'P' && std::isdigit(static_cast<unsigned char>(name[1]));
        if (numbered) {
            const int n = name[1] - '0';
            if (n >= 1 && n <= static_cast<int>(c.pieces.size())) return n - 1;
        }
        Fields::fail(path, where(path) + " is '" + name + "': a piece P1 to P" + std::to_string(c.pieces.size()) +
                               " or terminal");
    }

    Coord coord(const Json& v, const Path& path, const CourseData& c) {
        const Fields f(v, path, {"from", "of", "size", "window"});
        Coord out;
        // Left out, 'from' stays kNone and the coordinate is measured from nothing, so the size
        // and window terms stand alone.
        if (const Json* from = f.find("from")) out.from = ref(*from, f.at("from"), c);
        const Json* of = f.find("of");
        out.sizeFactor = f.factor("size", 0.f, -kFactorLimit, kFactorLimit);
        // A size without 'of' counts the piece named by 'from': from P1 with size 0.5 is P1.x +
        // 0.5·P1.w for an x. With neither name there is no size to multiply, which the next check
        // refuses.
        if (of)
            out.of = ref(*of, f.at("of"), c);
        else if (f.find("size"))
            out.of = out.from;
        if (f.find("size") && out.of == kNone)
            Fields::fail(f.at("size"), where(f.at("size")) + " needs the piece whose size it counts ('of')");
        out.windowFactor = f.factor("window", 0.f, -kFactorLimit, kFactorLimit);
        return out;
    }

    Point point(const Json& v, const Path& path, const CourseData& c) {
        const Fields f(v, path, {"on", "x", "y", "window"});
        Point out;
        // A point has three forms, tried in this order: 'on' a piece with x and y as plain factors
        // of its size, 'window' as a pair of factors, or x and y as separate coordinate records.
        // On P2 with x 0.5 and y 1 gives P2.x + 0.5·P2.w and P2.y + P2.h.
        if (const Json* onPiece = f.find("on")) {
            const int piece = ref(*onPiece, f.at("on"), c);
            out = on(piece, f.factor("x", 0.f, -kFactorLimit, kFactorLimit),
                     f.factor("y", 0.f, -kFactorLimit, kFactorLimit));
        } else if (const Json* win = f.find("window")) {
            const auto [k, m] = Fields::checkedPair(*win, f.at("window"), kFactorLimit);
            out = window(k, m);
        } else {
            out.x = coord(f.need("x"), f.at("x"), c);
            out.y = coord(f.need("y"), f.at("y"), c);
        }
        return out;
    }

    static constexpr int kMaxItemsPerCall = 5;
    const KnownNames& names_;
};

}  // namespace

namespace {
// The 1-based line of the byte at `offset` (the last line past the end).
int lineAt(std::string_view text, std::size_t offset) {
    // The offset is clamped to the text's end so the iterator stays valid. Line numbers are one
    // more than the newlines before the byte.
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}
}  // namespace

std::string ReadError::text() const { return line > 0 ? "line " + std::to_string(line) + ": " + message : message; }

// Failure is reported through out.error. out.file is assigned only when the whole reading
// succeeds, so after a fault it holds its defaults and not a half-read course.
CourseRead readCourse(std::string_view text, const KnownNames& names) {
    CourseRead out;
    // Tested before parsing, so an oversized text costs no parse; a file of exactly the limit is
    // still accepted.
    if (text.size() > kMaxFileBytes) {
        out.error = {"the file is over the " + std::to_string(kMaxFileBytes) + " bytes a course may take", 0};
        return out;
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string message = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        if (const auto colon = message.find(": ", message.find("column")); colon != std::string::npos)
            message = message.substr(colon + 2);
        // The byte it names is the one after the fault.
        out.error = {"not JSON: " + message, lineAt(text, e.byte > 0 ? e.byte - 1 : 0)};
        return out;
    } catch (const Json::out_of_range& e) {
        // "number overflow parsing '-1e309'": no position comes with it, so the number is looked up.
        const std::string message = e.what();
        const auto open = message.find('\'');
        // A missing opening quote carries over as a missing closing one, so one test covers both
        // and the line stays 0.
        const auto close = open == std::string::npos ? open : message.find('\'', open + 1);
        int line = 0;
        if (close != std::string::npos) {
            // Finds the first place where the number's text occurs; if it is not found the error
            // goes out without a line.
            const auto at = text.find(message.substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) line = lineAt(text, at);
        }
        out.error = {"a number too large for any course", line};
        return out;
    }
    try {
        out.file = Reader(names).read(root);
    } catch (const Fault& fault) {
        // The text is walked a second time only here, to turn the fault's path into a line.
        out.error = {fault.message, LineFinder(text).lineOf(fault.path)};
    }
    return out;
}

}  // namespace course
