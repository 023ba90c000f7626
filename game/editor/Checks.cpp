// SPDX-License-Identifier: MIT
#include "game/editor/Checks.h"

#include "game/courses/CourseWriter.h"
#include "game/editor/Say.h"

#include <cmath>

namespace editor {

namespace {

// Turns a layout into the list of warnings the editor shows, each with the course x it belongs to.
// The checks run one after another without stopping, so a single layout can collect several: size
// first, then slopes, pits, things off the road, and last the pairs that share a spot.
// EditorScreen draws the list beside the road and takes a course as verified only while it is
// empty.
bool stands(const Thing& a, const Thing& b) {
    return a.kind == b.kind && a.image == b.image && std::abs(a.x - b.x) < kSameSpot;
}

}  // namespace

std::vector<Problem> check(const Layout& l) {
    std::vector<Problem> out;
    const Built built = toCourse(l);
    if (!built.file) {
        out.push_back({Fault::OverSizeBound, l.end(), built.error});
    } else if (const std::size_t bytes = course::writeCourse(*built.file).size(); bytes > course::kMaxFileBytes) {
        out.push_back({Fault::OverSizeBound, l.end(),
                       say(engine::text::marked("The course is too large for a course file."))});
    }
    for (std::size_t i = 1; i < l.road.size(); ++i) {
        const Handle& a = l.road[i - 1];
        const Handle& b = l.road[i];
        const double rise = b.y - a.y;
        // Both limits must be passed: a rise of 12 over 10 units is reported, a rise of 8 over 2
        // units counts as a step a wheel can take, and a descent has a negative rise.
        if (rise > kClimbableStep && rise > kSteepestClimb * (b.x - a.x))
            out.push_back({Fault::UnclimbableSlope, 0.5 * (a.x + b.x),
                           say(engine::text::marked("Too steep to climb: %d up in %d units."), std::lround(rise),
                               std::lround(b.x - a.x))});
    }
    for (const Pit& p : l.pits)
        if (p.width > kWidestCrossablePit && p.depth > kDeepestCrossablePit)
            out.push_back({Fault::NeverReachesTerminal, p.x,
                           say(engine::text::marked("The truck cannot cross this pit."))});
    for (const Thing& t : l.things) {
        const bool off = t.x < kBayEnd || t.x > l.end() || (t.kind == ThingKind::Bridge && t.endX > l.end());
        if (off) out.push_back({Fault::NeverReachesTerminal, t.x, say(engine::text::marked("Off the road."))});
    }
    // Each pair is compared once, so three of a kind on one spot give three problems.
    for (std::size_t i = 0; i < l.things.size(); ++i)
        for (std::size_t k = i + 1; k < l.things.size(); ++k)
            if (stands(l.things[i], l.things[k]))
                out.push_back({Fault::TwoOnOneSpot, l.things[k].x,
                               say(engine::text::marked("Two of a kind on one spot."))});
    return out;
}

}  // namespace editor
