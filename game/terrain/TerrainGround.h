// SPDX-License-Identifier: MIT
#pragma once
// Terrain made at load: a piece of a player's course whose picture is not shipped, built from
// its profile record (as a course file holds it; fields in TerrainProfile.h) by the same maker
// that makes the stock pieces' pictures and shape files.
//
// The piece's node stands as a stock piece's sprite does: content size the image's pixel size
// over the director's content scale factor, scaled by the profile's scale times that factor,
// its anchor the profile's anchor, tagged collision::kTagGround. It draws the ground as a mesh
// in the profile's theme and carries the piece's static body: the slices its shape file would
// hold, built as the shape cache builds a body it read, to the same float. The body joins the
// physics world of the scene the node is added to.
//
// Usage, by a course builder:
//   terrain::GroundPiece made = terrain::makeGroundPiece(record, {x, y});
//   if (!made.node) { log(made.error); ... }
//   layer->addChild(made.node, -1);
//   made.piece->surfaceHeight(u);  // the road's course height u design units from its left edge
// The shape cache knows nothing of such a piece: look its road up through `piece`.

#include "engine/core/Geometry.h"
#include "engine/render/MeshNode.h"
#include "game/shapes/PhysicsShapeCache.h"
#include "game/terrain/TerrainMesh.h"
#include "game/terrain/TerrainPiece.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace terrain {

struct GroundPiece {
    engine::MeshNode* node = nullptr;  // autoreleased; nullptr when the record is refused
    std::optional<Piece> piece;        // the sampled surface and slices the node was made from
    std::string error;                 // why the record was refused: "level1-1: missing 'surface'"
};

// The piece of a profile record, its anchor at `position` in its parent's space.
GroundPiece makeGroundPiece(const nlohmann::json& record, const engine::Vec2& position);

// The node of a made piece, as above; nullptr only when a node cannot be made at all.
engine::MeshNode* makeGroundNode(const Piece& piece, const engine::Vec2& position);

// The piece's body as the shape cache holds one read from a shape file at `contentScale`:
// lengths in design units at node scale 1. The caller deletes it through
// PhysicsShapeCache::safeDeleteBodyDef.
PhysicsShapeCache::BodyDef* groundBodyDef(const Piece& piece, float contentScale);

// The mesh in a node's content space at `contentScale` (pixels over it).
std::vector<engine::MeshNode::Vertex> meshVertices(const Mesh& mesh, float contentScale);

}  // namespace terrain
