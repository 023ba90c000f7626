// SPDX-License-Identifier: MIT
#pragma once
// Loose planks and stones: a row of like bodies laid half an image width apart, free to fall
// onto the road and be pushed about.

#include "engine/core/Geometry.h"
#include "game/hazards/Hazard.h"
#include "game/shapes/AssetList.h"

namespace engine {
class Node;
}

namespace hazards {

struct RowKind {
    const char* shapeFile;
    const char* body;
    const char* image;
    float factor;
    bool anchoredLeft;
};

void listRow(AssetList& out, const RowKind& kind);
// `count` of them from `position` rightwards, tagged as obstacles.
void makeRow(engine::Node* parent, int count, engine::Vec2 position, const RowKind& kind);

template <const RowKind& K>
class Row : public Part {
public:
    // One laid with the truck is always a single piece.
    void build(const Site& site) override { makeRow(site.course, site.withTruck ? 1 : site.count, site.at, K); }
};

// The kind of a row of K, under its course-file name.
template <const RowKind& K>
constexpr Kind rowKind(const char* name, Built built) {
    return {name, built, false, [](AssetList& out) { listRow(out, K); }, makePart<Row<K>>, nullptr};
}

}  // namespace hazards
