// SPDX-License-Identifier: MIT
#include "game/editor/Edits.h"

#include "game/terrain/TerrainTheme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace editor {

namespace {

std::string number(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

// The handle at `index` may stand at x between its neighbours, off the bay.
std::string handleFits(const Layout& l, std::size_t index, Handle h) {
    if (h.y < kLowestRoad || h.y > kHighestRoad)
        return "the road stays between heights " + number(kLowestRoad) + " and " + number(kHighestRoad);
    if (index > 0 && h.x <= l.road[index - 1].x)
        return "a handle stays right of the one before it";
    if (index + 1 < l.road.size() && h.x >= l.road[index + 1].x)
        return "a handle stays left of the one after it";
    if (index > 0 && h.x - l.road[index - 1].x > kMaxHandleGap)
        return "handles stay within " + number(kMaxHandleGap) + " units of each other";
    if (index + 1 < l.road.size() && l.road[index + 1].x - h.x > kMaxHandleGap)
        return "handles stay within " + number(kMaxHandleGap) + " units of each other";
    return {};
}

Handle snapped(Handle h) {
    return {snap(h.x), snap(h.y)};
}

bool onRoad(const Layout& l, double x) {
    return x >= kBayEnd && x <= l.end();
}

std::string offRoad(double x) {
    return "x = " + number(x) + " is off the road (past the bay, before the terminal)";
}

bool samePit(const Pit& p, double x) {
    return std::abs(p.x - x) < kGrid / 2;
}

// A course file lists its hazards, then its props, then its signs; the layout keeps that order,
// so a course read back is the layout saved.
int listOf(ThingKind kind) {
    return kind == ThingKind::Prop ? 1 : kind == ThingKind::Sign ? 2 : 0;
}

} // namespace

Edit moveHandle(std::size_t index, Handle to) {
    return {"move handle", [index, to](Layout& l) -> std::string {
                if (index >= l.road.size())
                    return "no such handle";
                if (index < l.bayHandles())
                    return "the loading bay stays as its loading has it";
                const Handle h = snapped(to);
                if (std::string why = handleFits(l, index, h); !why.empty())
                    return why;
                l.road[index] = h;
                return {};
            }};
}

Edit addHandle(Handle at) {
    return {"add handle", [at](Layout& l) -> std::string {
                const Handle h = snapped(at);
                if (h.x <= l.road[l.bayHandles() - 1].x)
                    return "the loading bay stays as its loading has it";
                const auto it = std::lower_bound(l.road.begin(), l.road.end(), h.x,
                                                 [](const Handle& a, double x) { return a.x < x; });
                if (it == l.road.end())
                    return "a handle past the end extends the road";
                if (it->x == h.x)
                    return "a handle already stands there";
                const auto index = static_cast<std::size_t>(it - l.road.begin());
                l.road.insert(it, h);
                return handleFits(l, index, h);
            }};
}

Edit removeHandle(std::size_t index) {
    return {"remove handle", [index](Layout& l) -> std::string {
                if (index >= l.road.size())
                    return "no such handle";
                if (index < l.bayHandles())
                    return "the loading bay stays as its loading has it";
                if (l.road.size() <= l.bayHandles() + 1)
                    return "the road needs one handle past the bay";
                if (index > 0 && index + 1 < l.road.size() &&
                    l.road[index + 1].x - l.road[index - 1].x > kMaxHandleGap)
                    return "handles stay within " + number(kMaxHandleGap) + " units of each other";
                l.road.erase(l.road.begin() + static_cast<std::ptrdiff_t>(index));
                return {};
            }};
}

Edit extendRoad(double by) {
    return {"extend road", [by](Layout& l) -> std::string {
                const double step = snap(by);
                if (step <= 0 || step > kMaxHandleGap)
                    return "the road extends by 0 to " + number(kMaxHandleGap) + " units";
                l.road.push_back({snap(l.end() + step), l.road.back().y});
                return {};
            }};
}

Edit addPit(Pit pit) {
    return {"add pit", [pit](Layout& l) -> std::string {
                const Pit p{snap(pit.x), snap(pit.width), snap(pit.depth)};
                if (!onRoad(l, p.x - p.width / 2) || !onRoad(l, p.x + p.width / 2))
                    return offRoad(p.x);
                if (p.width < kNarrowestPit || p.width > kWidestPit)
                    return "a pit is " + number(kNarrowestPit) + " to " + number(kWidestPit) + " units wide";
                if (p.depth <= 0 || p.depth > kDeepestPit)
                    return "a pit is up to " + number(kDeepestPit) + " units deep";
                for (const Pit& other : l.pits)
                    if (std::abs(other.x - p.x) < 0.5 * (other.width + p.width))
                        return "pits may not overlap";
                // In order along the road, as the pieces list them.
                l.pits.insert(std::upper_bound(l.pits.begin(), l.pits.end(), p,
                                               [](const Pit& a, const Pit& b) { return a.x < b.x; }),
                              p);
                return {};
            }};
}

Edit removePit(std::size_t index) {
    return {"remove pit", [index](Layout& l) -> std::string {
                if (index >= l.pits.size())
                    return "no such pit";
                l.pits.erase(l.pits.begin() + static_cast<std::ptrdiff_t>(index));
                return {};
            }};
}

Edit place(Thing thing) {
    return {std::string("place ") + typeOf(thing.kind).name, [thing](Layout& l) -> std::string {
                Thing t = thing;
                t.x = snap(t.x);
                t.endX = snap(t.endX);
                if (!onRoad(l, t.x))
                    return offRoad(t.x);
                const ThingType& type = typeOf(t.kind);
                if (t.count < 1 || t.count > type.mostCount)
                    return std::string("a ") + type.name + " row is 1 to " + std::to_string(type.mostCount);
                if (t.kind == ThingKind::Bridge && (!onRoad(l, t.endX) || t.endX <= t.x))
                    return "a bridge's far side stands on the road right of its near side";
                if ((t.kind == ThingKind::Prop || t.kind == ThingKind::Sign) && t.image.empty())
                    return "a prop or a sign needs its picture";
                if (t.kind == ThingKind::Charge) {
                    const std::string dug = addPit({t.x, kChargePitWidth, kChargePitDepth}).change(l);
                    if (!dug.empty())
                        return "no pit for the charge: " + dug;
                }
                l.things.insert(std::upper_bound(l.things.begin(), l.things.end(), t,
                                                 [](const Thing& a, const Thing& b) {
                                                     return listOf(a.kind) < listOf(b.kind);
                                                 }),
                                t);
                return {};
            }};
}

Edit moveThing(std::size_t index, double x) {
    return {"move thing", [index, x](Layout& l) -> std::string {
                if (index >= l.things.size())
                    return "no such thing";
                Thing& t = l.things[index];
                const double to = snap(x), by = to - t.x;
                if (!onRoad(l, to))
                    return offRoad(to);
                if (t.kind == ThingKind::Bridge) {
                    t.endX = snap(t.endX + by);
                    if (!onRoad(l, t.endX))
                        return offRoad(t.endX);
                }
                if (t.kind == ThingKind::Charge) {
                    // Its pit goes with it.
                    const auto pit = std::find_if(l.pits.begin(), l.pits.end(),
                                                  [&](const Pit& p) { return samePit(p, t.x); });
                    if (pit != l.pits.end()) {
                        const Pit moved{to, pit->width, pit->depth};
                        l.pits.erase(pit);
                        t.x = to;
                        return addPit(moved).change(l);
                    }
                }
                t.x = to;
                return {};
            }};
}

Edit removeThing(std::size_t index) {
    return {"remove thing", [index](Layout& l) -> std::string {
                if (index >= l.things.size())
                    return "no such thing";
                const Thing t = l.things[index];
                l.things.erase(l.things.begin() + static_cast<std::ptrdiff_t>(index));
                if (t.kind == ThingKind::Charge)
                    std::erase_if(l.pits, [&](const Pit& p) { return samePit(p, t.x); });
                return {};
            }};
}

Edit setPicture(std::size_t index, std::string image) {
    return {"picture", [index, image = std::move(image)](Layout& l) -> std::string {
                if (index >= l.things.size())
                    return "no such thing";
                Thing& t = l.things[index];
                if (t.kind != ThingKind::Prop && t.kind != ThingKind::Sign)
                    return "only a prop or a sign has a picture of its choosing";
                if (image.empty())
                    return "a prop or a sign needs its picture";
                t.image = image;
                return {};
            }};
}

Edit setTitle(std::string title) {
    return {"rename", [title = std::move(title)](Layout& l) -> std::string {
                l.title = title;
                return {};
            }};
}

Edit setLoads(int loads) {
    return {"loads", [loads](Layout& l) -> std::string {
                int held = 0;
                for (const course::CargoCall& d : l.loading.drops)
                    held += d.count;
                const int most = std::max(held, 1);
                if (loads < 1 || loads > most)
                    return "this loading carries 1 to " + std::to_string(most) + " loads";
                if (held > 0) {
                    // Fewer loads: the crane's last rows shrink.
                    int extra = held - loads;
                    for (auto d = l.loading.drops.rbegin(); d != l.loading.drops.rend() && extra > 0; ++d) {
                        const int cut = std::min(extra, d->count - (d + 1 == l.loading.drops.rend() ? 1 : 0));
                        d->count -= cut;
                        extra -= cut;
                    }
                    std::erase_if(l.loading.drops, [](const course::CargoCall& d) { return d.count == 0; });
                }
                l.loading.loads = loads;
                l.fallLimit = std::min(l.fallLimit, loads);
                return {};
            }};
}

Edit setFallLimit(int fallLimit) {
    return {"fall limit", [fallLimit](Layout& l) -> std::string {
                if (fallLimit < 1 || fallLimit > l.loading.loads)
                    return "the run is lost after 1 to " + std::to_string(l.loading.loads) + " fallen loads";
                l.fallLimit = fallLimit;
                return {};
            }};
}

Edit setTheme(std::string theme) {
    return {"ground", [theme = std::move(theme)](Layout& l) -> std::string {
                if (!terrain::findTheme(theme))
                    return "no ground called '" + theme + "'";
                l.theme = theme;
                return {};
            }};
}

Edit setBackdrop(std::string backdrop, std::string hills) {
    return {"backdrop", [backdrop = std::move(backdrop), hills = std::move(hills)](Layout& l) -> std::string {
                if (backdrop.empty())
                    return "a course needs its backdrop";
                l.backdrop = backdrop;
                l.hills = hills;
                return {};
            }};
}

Edit setSnow(bool snow) {
    return {snow ? "snow on" : "snow off", [snow](Layout& l) -> std::string {
                l.snow = snow;
                return {};
            }};
}

Edit useLoading(course::CourseFile stock) {
    return {"loading", [stock = std::move(stock)](Layout& l) -> std::string {
                Opened changed = withLoadingOf(l, stock);
                if (!changed.layout)
                    return changed.error;
                l = std::move(*changed.layout);
                return {};
            }};
}

} // namespace editor
