// SPDX-License-Identifier: MIT
#include "game/editor/Edits.h"

#include "game/editor/Say.h"
#include "game/terrain/TerrainTheme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace editor {

namespace {

// The handle at `index` may stand at x between its neighbours, off the bay.
std::string handleFits(const Layout& l, std::size_t index, Handle h) {
    // Reads the neighbours from the layout but never road[index] itself, so moveHandle can ask
    // before it writes and addHandle after it has inserted. The first broken rule is the one told.
    if (h.y < kLowestRoad || h.y > kHighestRoad)
        return say(engine::text::marked("The road stays between heights %d and %d."), kLowestRoad, kHighestRoad);
    // Equal places are refused too: x grows strictly from handle to handle, which addHandle's
    // binary search relies on.
    if (index > 0 && h.x <= l.road[index - 1].x)
        return say(engine::text::marked("A handle stays right of the one before it."));
    if (index + 1 < l.road.size() && h.x >= l.road[index + 1].x)
        return say(engine::text::marked("A handle stays left of the one after it."));
    if (index > 0 && h.x - l.road[index - 1].x > kMaxHandleGap)
        return say(engine::text::marked("Handles stay within %d units of each other."), kMaxHandleGap);
    if (index + 1 < l.road.size() && l.road[index + 1].x - h.x > kMaxHandleGap)
        return say(engine::text::marked("Handles stay within %d units of each other."), kMaxHandleGap);
    return {};
}

Handle snapped(Handle h) { return {snap(h.x), snap(h.y)}; }

bool onRoad(const Layout& l, double x) { return x >= kBayEnd && x <= l.end(); }

std::string offRoad() {
    return say(engine::text::marked("That is off the road: past the loading bay, before the terminal."));
}

// Snapped places lie a whole grid step apart, so half a step tells two of them apart and still
// forgives rounding in the last digits.
bool samePit(const Pit& p, double x) { return std::abs(p.x - x) < kGrid / 2; }

// A course file lists its hazards, then its props, then its signs; the layout keeps that order,
// so a course read back is the layout saved.
int listOf(ThingKind kind) { return kind == ThingKind::Prop ? 1 : kind == ThingKind::Sign ? 2 : 0; }

}  // namespace

// The edit captures its arguments by value, because it runs later, on the copy of the layout that
// History::apply hands it. The index is checked there, against the road as it then is.
Edit moveHandle(std::size_t index, Handle to) {
    return {"move handle", [index, to](Layout& l) -> std::string {
                if (index >= l.road.size()) return say(engine::text::marked("Nothing is chosen there."));
                // bayHandles() is a count, so with 4 bay handles the indices 0 to 3 are fixed and
                // 4 is the first that moves.
                if (index < l.bayHandles())
                    return say(engine::text::marked("The loading bay stays as its loading has it."));
                const Handle h = snapped(to);
                if (std::string why = handleFits(l, index, h); !why.empty()) return why;
                l.road[index] = h;
                return {};
            }};
}

Edit addHandle(Handle at) {
    return {"add handle", [at](Layout& l) -> std::string {
                const Handle h = snapped(at);
                // The handle at bayHandles() - 1 is the bay's last. A new one must land right of
                // it, or it would fall among the bay's handles.
                if (h.x <= l.road[l.bayHandles() - 1].x)
                    return say(engine::text::marked("The loading bay stays as its loading has it."));
                // Finds the first handle at or right of h.x. None means h lies past the end, which
                // is extendRoad's work; an equal x means the place is taken.
                const auto it = std::lower_bound(l.road.begin(), l.road.end(), h.x,
                                                 [](const Handle& a, double x) { return a.x < x; });
                if (it == l.road.end()) return say(engine::text::marked("A handle past the end extends the road."));
                if (it->x == h.x) return say(engine::text::marked("A handle already stands there."));
                // Taken before the insert, which leaves `it` invalid.
                const auto index = static_cast<std::size_t>(it - l.road.begin());
                l.road.insert(it, h);
                // Judged after the insert, with a neighbour on either side. A refusal leaves the
                // handle in this layout, but History::apply then drops the copy.
                return handleFits(l, index, h);
            }};
}

Edit removeHandle(std::size_t index) {
    return {"remove handle", [index](Layout& l) -> std::string {
                if (index >= l.road.size()) return say(engine::text::marked("Nothing is chosen there."));
                if (index < l.bayHandles())
                    return say(engine::text::marked("The loading bay stays as its loading has it."));
                if (l.road.size() <= l.bayHandles() + 1)
                    return say(engine::text::marked("The road needs one handle past the loading bay."));
                // Removing a handle joins its neighbours: with handles at 100, 160 and 230, taking
                // out the middle one leaves a gap of 130 to hold against kMaxHandleGap. The last
                // handle joins nothing; the road then ends at the one before.
                if (index > 0 && index + 1 < l.road.size() && l.road[index + 1].x - l.road[index - 1].x > kMaxHandleGap)
                    return say(engine::text::marked("Handles stay within %d units of each other."), kMaxHandleGap);
                l.road.erase(l.road.begin() + static_cast<std::ptrdiff_t>(index));
                return {};
            }};
}

Edit extendRoad(double by) {
    return {"extend road", [by](Layout& l) -> std::string {
                // Anything under half a grid step snaps to 0 and is refused, so the new handle
                // never shares the old end's x.
                const double step = snap(by);
                if (step <= 0 || step > kMaxHandleGap)
                    return say(engine::text::marked("The road extends by 1 to %d units."), kMaxHandleGap);
                l.road.push_back({snap(l.end() + step), l.road.back().y});
                return {};
            }};
}

Edit addPit(Pit pit) {
    return {"add pit", [pit](Layout& l) -> std::string {
                const Pit p{snap(pit.x), snap(pit.width), snap(pit.depth)};
                // Both edges must be on the road, not just the centre: a pit at 500, 40 wide,
                // needs 480 and 520 within its bounds.
                if (!onRoad(l, p.x - p.width / 2) || !onRoad(l, p.x + p.width / 2)) return offRoad();
                if (p.width < kNarrowestPit || p.width > kWidestPit)
                    return say(engine::text::marked("A pit is %d to %d units wide."), kNarrowestPit, kWidestPit);
                if (p.depth <= 0 || p.depth > kDeepestPit)
                    return say(engine::text::marked("A pit is up to %d units deep."), kDeepestPit);
                // Centres nearer than half the two widths together overlap. For widths 40 and 20
                // that is 30: pits 29 apart are refused, pits exactly 30 apart only touch and
                // pass.
                for (const Pit& other : l.pits)
                    if (std::abs(other.x - p.x) < 0.5 * (other.width + p.width))
                        return say(engine::text::marked("Pits may not overlap."));
                // In order along the road, as the pieces list them.
                l.pits.insert(std::upper_bound(l.pits.begin(), l.pits.end(), p,
                                               [](const Pit& a, const Pit& b) { return a.x < b.x; }),
                              p);
                return {};
            }};
}

Edit removePit(std::size_t index) {
    return {"remove pit", [index](Layout& l) -> std::string {
                if (index >= l.pits.size()) return say(engine::text::marked("Nothing is chosen there."));
                l.pits.erase(l.pits.begin() + static_cast<std::ptrdiff_t>(index));
                return {};
            }};
}

Edit place(Thing thing) {
    return {std::string("place ") + typeOf(thing.kind).name, [thing](Layout& l) -> std::string {
                Thing t = thing;
                t.x = snap(t.x);
                t.endX = snap(t.endX);
                if (!onRoad(l, t.x)) return offRoad();
                const ThingType& type = typeOf(t.kind);
                if (t.count < 1 || t.count > type.mostCount)
                    return say(engine::text::marked("A row holds 1 to %d of these."), type.mostCount);
                if (t.kind == ThingKind::Bridge && (!onRoad(l, t.endX) || t.endX <= t.x))
                    return say(engine::text::marked("A bridge's far side stands on the road right of its near side."));
                if ((t.kind == ThingKind::Prop || t.kind == ThingKind::Sign) && t.image.empty())
                    return say(engine::text::marked("A prop or a sign needs its picture."));
                // Runs addPit's change on this same layout, so pit and charge are one step to
                // undo. A pit already in that spot refuses the charge, as pits may not overlap.
                if (t.kind == ThingKind::Charge) {
                    const std::string dug = addPit({t.x, kChargePitWidth, kChargePitDepth}).change(l);
                    if (!dug.empty()) return say(engine::text::marked("There is no room for the charge's pit here."));
                }
                // Goes in after the last thing of its list: with a plank, a prop and a sign
                // placed, a new bulb takes index 1. The search needs the things already grouped by
                // listOf.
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
                if (index >= l.things.size()) return say(engine::text::marked("Nothing is chosen there."));
                Thing& t = l.things[index];
                // The shift is taken before t.x changes; a bridge moves both sides by it and keeps
                // its length. One from 300 to 360, moved to 320, gets its far side at 380.
                const double to = snap(x), by = to - t.x;
                if (!onRoad(l, to)) return offRoad();
                if (t.kind == ThingKind::Bridge) {
                    t.endX = snap(t.endX + by);
                    if (!onRoad(l, t.endX)) return offRoad();
                }
                if (t.kind == ThingKind::Charge) {
                    // Its pit goes with it.
                    const auto pit =
                        std::find_if(l.pits.begin(), l.pits.end(), [&](const Pit& p) { return samePit(p, t.x); });
                    // A charge can stand without its pit once removePit has taken it; then the
                    // charge moves alone.
                    if (pit != l.pits.end()) {
                        // Copied first, because the erase ends the iterator. The old pit must be
                        // gone before addPit looks for overlaps: a charge moved 5 units would
                        // otherwise collide with its own pit, 10 wide.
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
                if (index >= l.things.size()) return say(engine::text::marked("Nothing is chosen there."));
                // A copy, not a reference: after the erase the slot no longer holds this thing,
                // and the charge's x is still needed to find its pit.
                const Thing t = l.things[index];
                l.things.erase(l.things.begin() + static_cast<std::ptrdiff_t>(index));
                if (t.kind == ThingKind::Charge) std::erase_if(l.pits, [&](const Pit& p) { return samePit(p, t.x); });
                return {};
            }};
}

Edit setPicture(std::size_t index, std::string image) {
    return {"picture", [index, image = std::move(image)](Layout& l) -> std::string {
                if (index >= l.things.size()) return say(engine::text::marked("Nothing is chosen there."));
                Thing& t = l.things[index];
                if (t.kind != ThingKind::Prop && t.kind != ThingKind::Sign)
                    return say(engine::text::marked("Only a prop or a sign has a picture of its choosing."));
                if (image.empty()) return say(engine::text::marked("A prop or a sign needs its picture."));
                t.image = image;
                return {};
            }};
}

Edit setTitle(std::string title) {
    return {"rename", [title = std::move(title)](Layout& l) -> std::string {
                // The title is taken as it comes. Giving the one it already has makes no step,
                // since History::apply drops edits that change nothing.
                l.title = title;
                return {};
            }};
}

Edit setLoads(int loads) {
    return {"loads", [loads](Layout& l) -> std::string {
                int held = 0;
                // The most is what the drops hold in all, or 1 without drops. After a cut the sum
                // is smaller, so this edit can't raise the loads again; undo can.
                for (const course::CargoCall& d : l.loading.drops) held += d.count;
                const int most = std::max(held, 1);
                if (loads < 1 || loads > most)
                    return say(engine::text::marked("This loading carries 1 to %d loads."), most);
                if (held > 0) {
                    // Fewer loads: the crane's last rows shrink.
                    int extra = held - loads;
                    // Cuts from the last drop back. Counts 3, 3, 2 set to 4 loads have 4 too many:
                    // the last loses 2, then the middle 2, leaving 3, 1, 0. The first drop keeps
                    // at least one.
                    for (auto d = l.loading.drops.rbegin(); d != l.loading.drops.rend() && extra > 0; ++d) {
                        const int cut = std::min(extra, d->count - (d + 1 == l.loading.drops.rend() ? 1 : 0));
                        d->count -= cut;
                        extra -= cut;
                    }
                    std::erase_if(l.loading.drops, [](const course::CargoCall& d) { return d.count == 0; });
                }
                l.loading.loads = loads;
                // setFallLimit holds the limit to the loads at most, so fewer loads pull it down
                // with them.
                l.fallLimit = std::min(l.fallLimit, loads);
                return {};
            }};
}

Edit setFallLimit(int fallLimit) {
    return {"fall limit", [fallLimit](Layout& l) -> std::string {
                if (fallLimit < 1 || fallLimit > l.loading.loads)
                    return say(engine::text::marked("The run is lost after 1 to %d fallen loads."), l.loading.loads);
                l.fallLimit = fallLimit;
                return {};
            }};
}

Edit setTheme(std::string theme) {
    return {"ground", [theme = std::move(theme)](Layout& l) -> std::string {
                if (!terrain::findTheme(theme)) return say(engine::text::marked("There is no such ground."));
                l.theme = theme;
                return {};
            }};
}

Edit setBackdrop(std::string backdrop, std::string hills) {
    return {"backdrop", [backdrop = std::move(backdrop), hills = std::move(hills)](Layout& l) -> std::string {
                if (backdrop.empty()) return say(engine::text::marked("A course needs its backdrop."));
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
                // The new layout is built apart and moved in whole, so l is untouched when the
                // stock course can't be used.
                Opened changed = withLoadingOf(l, stock);
                if (!changed.layout) return changed.error;
                l = std::move(*changed.layout);
                return {};
            }};
}

}  // namespace editor
