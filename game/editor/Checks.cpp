// SPDX-License-Identifier: MIT
#include "game/editor/Checks.h"

#include "game/courses/CourseWriter.h"

#include <cmath>

namespace editor {

namespace {

std::string whole(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

bool stands(const Thing& a, const Thing& b) {
    return a.kind == b.kind && a.image == b.image && std::abs(a.x - b.x) < kSameSpot;
}

} // namespace

std::vector<Problem> check(const Layout& l) {
    std::vector<Problem> out;
    const Built built = toCourse(l);
    if (!built.file) {
        out.push_back({Fault::OverSizeBound, l.end(), built.error});
    } else if (const std::size_t bytes = course::writeCourse(*built.file).size();
               bytes > course::kMaxFileBytes) {
        out.push_back({Fault::OverSizeBound, l.end(),
                       "the course takes " + whole(static_cast<double>(bytes)) +
                           " bytes, more than a course file may"});
    }
    for (std::size_t i = 1; i < l.road.size(); ++i) {
        const Handle& a = l.road[i - 1];
        const Handle& b = l.road[i];
        const double rise = b.y - a.y;
        if (rise > kClimbableStep && rise > kSteepestClimb * (b.x - a.x))
            out.push_back({Fault::UnclimbableSlope, 0.5 * (a.x + b.x),
                           "too steep to climb: " + whole(rise) + " up in " + whole(b.x - a.x) + " units"});
    }
    for (const Pit& p : l.pits)
        if (p.width > kWidestCrossablePit && p.depth > kDeepestCrossablePit)
            out.push_back({Fault::NeverReachesTerminal, p.x, "the truck cannot cross this pit"});
    for (const Thing& t : l.things) {
        const bool off = t.x < kBayEnd || t.x > l.end() || (t.kind == ThingKind::Bridge && t.endX > l.end());
        if (off)
            out.push_back(
                {Fault::NeverReachesTerminal, t.x, std::string(typeOf(t.kind).name) + " off the road"});
    }
    for (std::size_t i = 0; i < l.things.size(); ++i)
        for (std::size_t k = i + 1; k < l.things.size(); ++k)
            if (stands(l.things[i], l.things[k]))
                out.push_back({Fault::TwoOnOneSpot, l.things[k].x,
                               std::string("two of ") + typeOf(l.things[k].kind).name + " on one spot"});
    return out;
}

} // namespace editor
