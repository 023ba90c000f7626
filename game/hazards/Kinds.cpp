// SPDX-License-Identifier: MIT
#include "game/hazards/Kinds.h"

#include "engine/audio/AudioEngine.h"
#include "engine/physics/PhysicsBody.h"
#include "game/shapes/Collision.h"

#include <algorithm>
#include <iterator>

namespace hazards {

namespace {
// The header expands the same list into declarations. Only addresses are taken here, so the array
// can be constexpr although the kinds are defined elsewhere.
constexpr const Kind* kAll[] = {
#define HAZARD(Name) &kinds::Name,
#include "game/hazards/Kinds.inc"
#undef HAZARD
};
}  // namespace

// The flag is only ever cleared here, so one failure outlasts later successes.
void Site::preloadSound(const char* file) const {
    if (!engine::AudioEngine::preload(file) && complete) *complete = false;
}

// `i` must be 0 or 1, since 1 - i picks the other body. Both tests are for equality, so a mask
// with extra bits does not match.
bool Contact::wheelOn(int i, std::uint32_t category) const {
    return bodies[static_cast<std::size_t>(i)]->getCategoryBitmask() == category &&
           bodies[static_cast<std::size_t>(1 - i)]->getContactTestBitmask() == collision::kContactWheel;
}

std::span<const Kind* const> all() { return kAll; }

// The comparison is by text and case-sensitive; the first match wins.
const Kind* find(std::string_view name) {
    const auto it = std::find_if(std::begin(kAll), std::end(kAll), [&](const Kind* k) { return name == k->name; });
    return it == std::end(kAll) ? nullptr : *it;
}

void contactBegan(const Contact& contact, LevelState& level) {
    for (const Kind* kind : kAll)
        if (kind->contact) kind->contact(contact, level);
}

}  // namespace hazards
