// SPDX-License-Identifier: MIT
#pragma once
// A course's cargo, chosen by name: what each kind makes on the bed and, on courses that step
// their loads, does to its pictures every frame.

#include "engine/core/Geometry.h"
#include "game/shapes/AssetList.h"

#include <memory>
#include <string_view>

namespace engine {
class Node;
}

class CargoLoad {
public:
    virtual ~CargoLoad() = default;
    // One drop of `count` loads (a container is always one) at `position`.
    virtual void createObjects(engine::Node* parent, int count, engine::Vec2 position) = 0;
    // Every frame once the load is on the bed.
    virtual void step(engine::Node* parent) { (void)parent; }
};

struct CargoKind {
    std::string_view name;
    // Every file and body its loads and their later steps load.
    void (*listFiles)(AssetList& out);
    std::unique_ptr<CargoLoad> (*make)();
};

// nullptr for a name no kind has.
const CargoKind* findCargoKind(std::string_view name);
