// SPDX-License-Identifier: MIT
#include "game/cargo/CargoKind.h"

#include "game/cargo/Container.h"
#include "game/cargo/HighlyExplosiveTNT.h"
#include "game/cargo/Orange.h"
#include "game/cargo/Pumpkin.h"
#include "game/cargo/Stone.h"
#include "game/cargo/TNT.h"
#include "game/cargo/WoodenBox.h"

namespace {

// Turns a load class into a table row. The class needs a static listFiles, a default constructor
// and CargoLoad as its base. The lambda captures nothing, so it converts to the plain function
// pointer that make holds.
template <class Load>
CargoKind kind(std::string_view name) {
    return {name, &Load::listFiles, [] { return std::unique_ptr<CargoLoad>(std::make_unique<Load>()); }};
}

// A new kind is its class and one line here.
const CargoKind kKinds[] = {
    kind<Container>("container"),
    kind<Stone>("stone"),
    kind<Pumpkin>("pumpkin"),
    kind<WoodenBox>("woodenBox"),
    kind<Orange>("orange"),
    kind<TNT>("tnt"),
    kind<HighlyExplosiveTNT>("highlyExplosiveTNT"),
};

}  // namespace

// The match is exact and case-sensitive. The result points into the static table, so the caller
// must not delete it.
const CargoKind* findCargoKind(std::string_view name) {
    for (const CargoKind& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}
