// SPDX-License-Identifier: MIT
#include "game/editor/Layout.h"

#include "game/editor/Say.h"
#include "game/hazards/Kinds.h"
#include "game/shapes/Collision.h"
#include "game/terrain/TerrainPiece.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace editor {

namespace {

// Places in a course are fractions of the window, places in a layout are units; these two turn one
// into the other.
constexpr double kW = 480.0;
constexpr double kH = course::kCourseHeight;
constexpr double kTenths = 1.0 / kGrid;

// Made ground is drawn at half its pixels, as the stock pieces are.
constexpr double kPieceScale = 0.5;
constexpr double kPieceUnits = terrain::kMaxImagePx * kPieceScale;
// The camera keeps the truck at mid-height: the ground reaches this far under the lowest road
// (a pit's floor included), so the backdrop never shows beneath it; and a little above the top.
constexpr double kGroundBelow = 200.0;
constexpr double kGroundAbove = 40.0;
// The terminal's dock stands this far above its foot.
constexpr double kDockHeight = 30.0;
// The stock courses' delay from the mine switch to the bulbs.
constexpr int kSwitchDelay = 12;
// Medal times from the road's length: a clean drive covers about this many units a second.
constexpr double kGoldPace = 140.0;
constexpr double kSilverFactor = 1.45;
constexpr double kBronzeFactor = 2.2;
constexpr int kShortestGold = 5;

const char* const kShapeFiles[] = {"cranePhysics.plist", "terminalPhysics.plist"};

// Heights over the drawn road, from where the stock courses set each kind.
const ThingType kTypes[] = {
    {ThingKind::Charge, "charge", -8.0, 1},
    {ThingKind::Plank, "plank", 32.0, 2},
    {ThingKind::Bulbs, "bulb", 14.0, 5},
    {ThingKind::CubicStone, "cubicStone", 20.0, 5},
    {ThingKind::TriangleStone, "triangleStone", 22.0, 5},
    {ThingKind::MineSwitch, "mineSwitch", 12.0, 1},
    {ThingKind::Bridge, "bridge", -4.0, 1},
    {ThingKind::SpringBoard, "springBoard", 0.0, 5},
    {ThingKind::Prop, "prop", 20.0, 1},
    {ThingKind::Sign, "sign", 20.0, 1},
};

// A place at x 240 becomes 240 / 480 = 0.5 of the window; Boxes::coord goes the other way.
course::Point placeAt(double x, double y) {
    return course::window(static_cast<float>(x / kW), static_cast<float>(y / kH));
}

std::vector<terrain::Point> points(const std::vector<Handle>& road) {
    std::vector<terrain::Point> out;
    out.reserve(road.size());
    for (const Handle& h : road) out.push_back({h.x, h.y});
    return out;
}

// Where a piece may end: not inside a pit or a kept span, which must lie within one piece.
bool splitsSomething(const Layout& l, double x) {
    // Both edges count as inside, so a pit at 500, 40 wide, bars ends from 480 to 520.
    for (const Pit& p : l.pits)
        if (x >= p.x - p.width / 2 && x <= p.x + p.width / 2) return true;
    for (const terrain::KeepSpan& k : l.keep) {
        const double fade = k.fade ? *k.fade : terrain::kSmoothUnits;
        if (x >= k.x0 - fade && x <= k.x1 + fade) return true;
    }
    return false;
}

// One piece of made ground over handles [first, last].
std::string makePiece(const Layout& l, std::size_t first, std::size_t last, int index, course::Piece& out) {
    // Fills a profile whose x counts from the piece's left edge while heights stay those of the
    // road, then has terrain::Piece::make build the ground. lo and hi gather the lowest and
    // highest ground on the way, to size the picture. `out` is written only on success.
    const double left = l.road[first].x, right = l.road[last].x;
    terrain::Profile p;
    p.name = "P" + std::to_string(index + 1);
    p.theme = l.theme;
    p.scale = kPieceScale;
    p.anchorX = 0.0;
    p.anchorY = 0.5;
    double lo = l.road[first].y, hi = lo;
    for (std::size_t i = first; i <= last; ++i) {
        p.surface.push_back({l.road[i].x - left, l.road[i].y});
        lo = std::min(lo, l.road[i].y);
        hi = std::max(hi, l.road[i].y);
    }
    for (const Pit& pit : l.pits) {
        // A pit counts by its centre, and its floor can lower lo below the handles: road at 100
        // with a pit 30 deep gives 70.
        if (pit.x < left || pit.x > right) continue;
        p.pits.push_back({pit.x - left, pit.width, pit.depth});
        lo = std::min(lo, l.roadHeight(pit.x) - pit.depth);
    }
    for (const terrain::KeepSpan& k : l.keep)
        if (k.x0 >= left && k.x1 <= right) p.keep.push_back({k.x0 - left, k.x1 - left, k.fade});
    // Whole units, so the picture is whole pixels and its anchor a half unit at most.
    const double bottom = std::floor(lo - kGroundBelow), top = std::ceil(hi + kGroundAbove);
    p.width = (right - left) / kPieceScale;
    // With lo 100 and hi 180 the picture runs from -100 to 220: 320 units, 640 pixels at half
    // scale, and its middle, the base, lies at 60.
    p.height = (top - bottom) / kPieceScale;
    if (p.height > terrain::kMaxImagePx)
        return say(engine::text::marked("The road climbs too high within one stretch."));
    p.base = 0.5 * (top + bottom);
    terrain::PieceMake made = terrain::Piece::make(p);
    if (!made.piece) return made.error;
    out = course::Piece{};
    out.scale = static_cast<float>(kPieceScale);
    out.anchorY = static_cast<float>(p.anchorY);
    out.y = static_cast<float>(p.base / kH);
    out.made = std::make_shared<const terrain::Piece>(std::move(*made.piece));
    return {};
}

// A place in a course whose pieces are laid left to right from kRoadStart with no gap.
struct Boxes {
    std::vector<double> left, bottomY, width, height;
    double end = kRoadStart;
    double terminalY = 0.0;

    // A coordinate is a start (the terminal, a piece or 0), plus a share of a piece's length, plus
    // a share of the window. A piece starting at 400, half of a width of 300 and a quarter of the
    // window give 400 + 150 + 120 = 670.
    double coord(const course::Coord& c, bool horizontal) const {
        const auto n = static_cast<int>(left.size());
        double v = 0.0;
        if (c.from == course::kTerminal)
            v = horizontal ? end : terminalY;
        else if (c.from >= 0 && c.from < n)
            v = horizontal ? left[c.from] : bottomY[c.from];
        // The terminal's picture is not known here: a length of it counts as none.
        if (c.of >= 0 && c.of < n) v += c.sizeFactor * (horizontal ? width[c.of] : height[c.of]);
        return v + c.windowFactor * (horizontal ? kW : kH);
    }
    Handle at(const course::Point& p) const { return {snap(coord(p.x, true)), snap(coord(p.y, false))}; }
};

Boxes boxesOf(const std::vector<const terrain::Profile*>& profiles, const std::vector<float>& ys, float terminalY) {
    Boxes b;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        // The running end is the next piece's left: pictures 800 and 600 pixels wide at half scale
        // start at kRoadStart and 400 on, and the road ends 700 on.
        b.left.push_back(b.end);
        b.bottomY.push_back(ys[i] * kH);
        b.width.push_back(profiles[i]->width * profiles[i]->scale);
        b.height.push_back(profiles[i]->height * profiles[i]->scale);
        b.end += b.width.back();
    }
    b.terminalY = terminalY * kH;
    return b;
}

Loading loadingOf(const course::CourseFile& f, const Boxes& boxes) {
    Loading l;
    l.truck = f.truck;
    l.cargo = f.cargo;
    l.loads = f.level.loadCount;
    l.drops = f.course.cargo;
    l.fallSound = f.level.fallSound;
    l.counterIcon = f.level.counterIcon;
    l.lostIcon = f.level.lostIcon;
    l.clearLostContactTest = f.level.clearLostContactTest;
    l.textureStep = f.course.textureStep;
    // The crane becomes a place in units, free of the pieces it was given by, so toCourse can cut
    // the road into other pieces and still write it back.
    l.crane = boxes.at(f.course.crane);
    return l;
}

}  // namespace

// Rounds to the nearest grid step, halves away from zero. The same grid place gives the same
// double, so == works on places, in addHandle and when History compares layouts.
double snap(double v) { return std::round(v * kTenths) / kTenths; }

const ThingType& typeOf(ThingKind kind) {
    for (const ThingType& t : kTypes)
        if (t.kind == kind) return t;
    // A kind not in the table gets the first row, the charge's, so there is always a row to refer
    // to.
    return kTypes[0];
}

const ThingType* typeNamed(const std::string& name) {
    for (const ThingType& t : kTypes)
        if (name == t.name) return &t;
    return nullptr;
}

// The first handle at or past kBayEnd is still the bay's. Were kBayEnd 300, handles at 0, 120, 310
// and 500 would give 3. If none gets that far, all of them count.
std::size_t Layout::bayHandles() const {
    for (std::size_t i = 0; i < road.size(); ++i)
        if (road[i].x >= kBayEnd) return i + 1;
    return road.size();
}

double Layout::roadHeight(double x) const { return road.empty() ? 0.0 : terrain::heightAt(points(road), x); }

// Builds the whole course anew. History::apply calls it on a changed layout, so an error here also
// refuses the edit. The file is set only at the end, so a result with an error holds none.
Built toCourse(const Layout& l) {
    Built out;
    if (l.road.size() < 2) {
        out.error = say(engine::text::marked("The road needs two handles at least."));
        return out;
    }
    course::CourseFile f;
    f.truck = l.loading.truck;
    f.cargo = l.loading.cargo;
    LevelData& level = f.level;
    course::CourseData& c = f.course;
    level.origin = CourseOrigin::Player;
    level.title = l.title;
    level.backdrop = l.backdrop;
    level.hills = l.hills;
    level.snow = l.snow;
    level.fallSound = l.loading.fallSound;
    level.counterIcon = l.loading.counterIcon;
    level.lostIcon = l.loading.lostIcon;
    level.clearLostContactTest = l.loading.clearLostContactTest;
    level.loadCount = l.loading.loads;
    level.fallLimit = l.fallLimit;
    c.textureStep = l.loading.textureStep;
    c.cargo = l.loading.drops;
    c.shapeFiles.assign(std::begin(kShapeFiles), std::end(kShapeFiles));

    // Cuts the road into pieces from the left, each reaching as far as it may. Neighbouring pieces
    // share the handle between them. Were the limit 1000, handles at 0, 400, 800 and 1100 with a
    // pit across 800 would give 0 to 400, then 400 to 1100.
    for (std::size_t first = 0; first + 1 < l.road.size();) {
        std::size_t last = first + 1;
        // The road's last handle may end a piece even where a pit or span reaches it, since no
        // piece follows.
        for (std::size_t next = last + 1; next < l.road.size() && l.road[next].x - l.road[first].x <= kPieceUnits;
             ++next)
            if (next + 1 == l.road.size() || !splitsSomething(l, l.road[next].x)) last = next;
        // The loop above stops at the limit, so this catches just two neighbouring handles further
        // apart than a piece is wide.
        if (l.road[last].x - l.road[first].x > kPieceUnits) {
            out.error = say(engine::text::marked("Two handles are too far apart."));
            return out;
        }
        // As a piece index kTerminal means the terminal in Boxes::coord, so real pieces must stay
        // below it, at 0 to kTerminal - 1.
        if (c.pieces.size() == static_cast<std::size_t>(course::kTerminal)) {
            out.error =
                say(engine::text::marked("The road is longer than %d pieces of ground hold."), course::kTerminal);
            return out;
        }
        course::Piece piece;
        if (std::string error = makePiece(l, first, last, static_cast<int>(c.pieces.size()), piece); !error.empty()) {
            out.error = error;
            return out;
        }
        c.pieces.push_back(std::move(piece));
        first = last;
    }
    c.crane = placeAt(l.loading.crane.x, l.loading.crane.y);
    c.terminalY = static_cast<float>((l.road.back().y - kDockHeight) / kH);

    bool hasSwitch = false;
    for (const Thing& t : l.things) {
        const ThingType& type = typeOf(t.kind);
        // The height is worked out anew from the road, so a thing follows when the handles under
        // it move: a plank over road at 100 is placed at 132.
        const course::Point at = placeAt(t.x, l.roadHeight(t.x) + type.aboveRoad);
        if (t.kind == ThingKind::Prop) {
            c.decorations.push_back({t.image, at, t.scale, t.z});
        } else if (t.kind == ThingKind::Sign) {
            c.signs.push_back({t.image, at});
        } else {
            course::HazardCall call;
            call.kind = hazards::find(type.name);
            call.count = t.count;
            call.at = at;
            if (call.kind && call.kind->hasEnd) call.end = placeAt(t.endX, l.roadHeight(t.endX) + type.aboveRoad);
            call.withTruck = call.kind && call.kind->built == hazards::Built::WithTruck;
            c.hazards.push_back(call);
            hasSwitch = hasSwitch || t.kind == ThingKind::MineSwitch;
        }
    }
    // Only a course with a mineSwitch is given these two; others keep what LevelData starts with.
    if (hasSwitch) {
        level.switchDelay = kSwitchDelay;
        level.spentSwitchCategory = static_cast<int>(collision::kCategorySpentSwitch);
    }
    // Rounded up to whole numbers: an end at 1500 gives 10.7, so gold is 11, silver 15.95 becomes
    // 16 and bronze 24.2 becomes 25. An end at 500 would give 4 and gets kShortestGold instead.
    const int gold = std::max(kShortestGold, static_cast<int>(std::ceil(l.end() / kGoldPace)));
    level.medals = {gold, static_cast<int>(std::ceil(gold * kSilverFactor)),
                    static_cast<int>(std::ceil(gold * kBronzeFactor))};
    out.file = std::move(f);
    return out;
}

Opened fromCourse(const course::CourseFile& f) {
    Opened out;
    const course::CourseData& c = f.course;
    std::vector<const terrain::Profile*> profiles;
    std::vector<float> ys;
    for (const course::Piece& piece : c.pieces) {
        if (!piece.made) {
            out.error =
                say(engine::text::marked("Its ground is drawn from pictures: the editor edits ground made at load."));
            return out;
        }
        profiles.push_back(&piece.made->profile());
        ys.push_back(piece.y);
    }
    // boxesOf lays the pieces edge to edge and the theme is read from the first, so a gap or an
    // empty course must be turned away before.
    if (c.gap != 0.f || profiles.empty()) {
        out.error = say(engine::text::marked("Its road has a gap: the editor edits one road."));
        return out;
    }
    const Boxes boxes = boxesOf(profiles, ys, c.terminalY);
    Layout l;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const terrain::Profile& p = *profiles[i];
        // A piece can be set higher or lower than its profile was made for: with y at 170 units
        // and a base of 160, its surface goes up 10. makePiece sets both from one value, so there
        // the rise is float rounding at most.
        const double left = boxes.left[i], rise = ys[i] * kH - p.base;
        // A later piece starts on the handle the one before ended with, so its first point is
        // skipped: surfaces of 3 and 4 points make 6 handles.
        for (std::size_t k = i == 0 ? 0 : 1; k < p.surface.size(); ++k)
            l.road.push_back({snap(left + p.surface[k].x), snap(p.surface[k].y + rise)});
        for (const terrain::Pit& pit : p.pits) l.pits.push_back({snap(left + pit.centre), pit.width, pit.depth});
        for (const terrain::KeepSpan& k : p.keep) l.keep.push_back({snap(left + k.x0), snap(left + k.x1), k.fade});
    }
    l.title = f.level.title;
    l.loading = loadingOf(f, boxes);
    l.fallLimit = f.level.fallLimit;
    l.theme = profiles[0]->theme;
    l.backdrop = f.level.backdrop;
    l.hills = f.level.hills;
    l.snow = f.level.snow;
    for (const course::HazardCall& h : c.hazards) {
        const ThingType* type = h.kind ? typeNamed(h.kind->name) : nullptr;
        if (!type) continue;
        Thing t;
        t.kind = type->kind;
        // Only x is kept; toCourse sets the height from the road.
        t.x = boxes.at(h.at).x;
        t.count = h.count;
        if (h.kind->hasEnd) t.endX = boxes.at(h.end).x;
        l.things.push_back(t);
    }
    for (const course::Decoration& d : c.decorations)
        l.things.push_back({ThingKind::Prop, boxes.at(d.at).x, 0.0, 1, d.image, d.scale, d.z});
    for (const course::Sign& s : c.signs) l.things.push_back({ThingKind::Sign, boxes.at(s.at).x, 0.0, 1, s.image});
    out.layout = std::move(l);
    return out;
}

namespace {

// The stock course's bay: its first piece's surface up to the first point at or past kBayEnd.
std::string bayOf(const course::CourseFile& stock, const terrain::Profile& first, std::vector<Handle>& bay,
                  std::vector<terrain::KeepSpan>& keep, Loading& loading) {
    if (stock.course.pieces.empty()) return "the stock course has no ground";
    const float y = stock.course.pieces[0].y;
    const Boxes boxes = boxesOf({&first}, {y}, stock.course.terminalY);
    const double rise = y * kH - first.base;
    // Stops by the same rule as Layout::bayHandles, so the handles taken here are the ones it
    // counts later.
    for (const terrain::Point& p : first.surface) {
        bay.push_back({snap(kRoadStart + p.x), snap(p.y + rise)});
        if (bay.back().x >= kBayEnd) break;
    }
    if (bay.back().x < kBayEnd) return "the stock course's first piece is shorter than a loading bay";
    for (const terrain::KeepSpan& k : first.keep)
        if (kRoadStart + k.x1 <= bay.back().x)
            keep.push_back({snap(kRoadStart + k.x0), snap(kRoadStart + k.x1), k.fade});
    loading = loadingOf(stock, boxes);
    return {};
}

// The road on past a new course's bay, before anything is drawn: level, to the terminal.
constexpr double kFirstRoad = 600.0;

}  // namespace

Opened startFrom(const course::CourseFile& stock) {
    Opened out;
    const course::Piece* first = stock.course.pieces.empty() ? nullptr : &stock.course.pieces[0];
    if (!first || !first->made) {
        out.error = "the stock course's first piece has no profile";
        return out;
    }
    Layout l;
    if (std::string error = bayOf(stock, first->made->profile(), l.road, l.keep, l.loading); !error.empty()) {
        out.error = error;
        return out;
    }
    // Exactly one handle goes after the bay: the fewest removeHandle allows, and the one
    // withLoadingOf takes off again to get the bay alone.
    l.road.push_back({snap(l.road.back().x + kFirstRoad), l.road.back().y});
    l.fallLimit = stock.level.fallLimit;
    l.theme = first->made->profile().theme;
    l.backdrop = stock.level.backdrop;
    l.hills = stock.level.hills;
    l.snow = stock.level.snow;
    out.layout = std::move(l);
    return out;
}

Opened withLoadingOf(const Layout& layout, const course::CourseFile& stock) {
    Opened start = startFrom(stock);
    if (!start.layout) return start;
    Layout l = layout;
    std::vector<Handle> road(start.layout->road.begin(), start.layout->road.end() - 1);
    // Keeps the old road past its bay, but only handles right of the new bay's end: if that is
    // 340, of old handles at 320 and 400 just 400 stays. l.bayHandles() must still speak of the
    // old bay here, so l.road is replaced afterwards.
    for (std::size_t i = l.bayHandles(); i < l.road.size(); ++i)
        if (l.road[i].x > road.back().x) road.push_back(l.road[i]);
    // No old handle was kept, so the stock start's level stretch follows the bay instead.
    if (road.size() == start.layout->road.size() - 1) road.push_back(start.layout->road.back());
    l.road = std::move(road);
    l.keep = start.layout->keep;
    l.loading = start.layout->loading;
    // The new loading may carry fewer loads than the old limit.
    l.fallLimit = std::min(l.fallLimit, l.loading.loads);
    start.layout = std::move(l);
    return start;
}

}  // namespace editor
