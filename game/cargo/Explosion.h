#pragma once
// Pieces shared by the explosions: debris and the two explosion effects.

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ParticleSystemQuad;
}  // namespace engine

namespace explosion {

// Six debris pieces from "explosiveBulbParticlePhysic.plist" (already loaded), half an image
// width apart from `position`; thrown upward with (0, 1000) when `impulse`.
void createDebris(engine::Node* parent, engine::Vec2 position, float contentScale, bool impulse);

// New "explosion1.plist" and "explosion2.plist" at `position`, relative, z 1, scaled to
// 0.002 and 0.0003 of the window height; left to the parent.
void createBlast(engine::Node* parent, engine::Vec2 position);

// An explosion effect parked out of sight for reuse: at (0, -500), relative, z 1.
engine::ParticleSystemQuad* createParked(engine::Node* parent, const char* file,
                                         float heightFraction);

}  // namespace explosion
