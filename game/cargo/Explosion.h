#pragma once
// Pieces shared by the explosions: debris and the two explosion effects.

#include "engine/core/Geometry.h"
#include "game/cargo/CargoItem.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class Node;
class ParticleSystemQuad;
class PhysicsBody;
class Sprite;
}  // namespace engine

namespace explosion {

// Six debris pieces from "explosiveBulbParticlePhysic.plist" (already loaded), half an image
// width apart from `position`; thrown upward with (0, 1000) when `impulse`. Returns their bodies.
std::vector<engine::PhysicsBody*> createDebris(engine::Node* parent, engine::Vec2 position, float contentScale,
                                               bool impulse);

// The push of a charge going off at `position` (parent coordinates): the debris flies up in a
// fan, and every other dynamic body within an upright ellipse (kBlastReach to either side,
// kBlastHeight up and down) is thrown away from the blast and up, harder the closer it is,
// most of the way out to the edge.
// The ellipse stands upright because the shaft sends the blast up: the loads of a truck standing
// over the charge fly off, those of a truck that has driven a bed's length on do not. Heavy
// bodies get no more impulse than a body of kBlastMassCap.
inline constexpr float kBlastReach = 70.f;
inline constexpr float kBlastHeight = 120.f;
inline constexpr float kBlastSpeed = 400.f;
inline constexpr float kBlastMassCap = 160.f;
void blast(engine::Node* parent, engine::Vec2 position, const std::vector<engine::PhysicsBody*>& debris);

// New "explosion1.plist" and "explosion2.plist" at `position`, relative, z 1, scaled to
// 0.002 and 0.0003 of the window height; left to the parent.
void createBlast(engine::Node* parent, engine::Vec2 position);

// An explosion effect parked out of sight for reuse: at (0, -500), relative, z 1.
engine::ParticleSystemQuad* createParked(engine::Node* parent, const char* file,
                                         float heightFraction);

// The crate step of the TNT loads: every remembered crate just counted as lost (tag 11) shows
// "tntExploded.png", the two kept effects move to it and restart, its slot's log line is
// written, `sound` plays (when enabled), then `after` runs with the crate; the crate is tagged
// 10 again, so it explodes once per loss.
void explodeLostCrates(const std::array<engine::Sprite*, cargo::kMaxItems>& slots,
                       engine::ParticleSystemQuad* effect1, engine::ParticleSystemQuad* effect2,
                       const char* sound, bool soundEnabled,
                       const std::function<void(engine::Sprite*)>& after = {});

}  // namespace explosion
