// SPDX-License-Identifier: MIT
#pragma once
// Pieces shared by the explosions: debris and the two explosion effects.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/cargo/CargoItem.h"
#include "game/shapes/AssetList.h"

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

inline constexpr const char* kDebrisShapes = "explosiveBulbParticlePhysic.plist";
inline constexpr const char* kDebrisBody = "explosiveBulbParticle";
inline constexpr const char* kDebrisImage = "explosiveBulbParticle.png";
inline constexpr const char* kBlastFiles[2] = {"explosion1.plist", "explosion2.plist"};
inline constexpr const char* kExplodedCrateImage = "tntExploded.png";

// What createDebris loads.
void listDebrisFiles(AssetList& out);
// What createBlast loads.
void listBlastFiles(AssetList& out);
// What explodeLostCrates loads, with the parked effects it moves.
void listCrateFiles(AssetList& out);

// Six debris pieces from "explosiveBulbParticlePhysic.plist" (already loaded), half an image
// width apart from `position`; thrown upward with (0, 1000) when `impulse`. Returns their bodies.
std::vector<engine::PhysicsBody*> createDebris(engine::Node* parent, engine::Vec2 position, float contentScale,
                                               bool impulse);

// New "explosion1.plist" and "explosion2.plist" at `position`, relative, z 1, scaled to
// 0.002 and 0.0003 of the window height; left to the parent.
void createBlast(engine::Node* parent, engine::Vec2 position);

// An explosion effect parked out of sight for reuse: at (0, -500), relative, z 1.
engine::ParticleSystemQuad* createParked(engine::Node* parent, const char* file, float heightFraction);

// The two effects a crate load keeps for its crates: both blasts parked at 0.001 and 0.0002 of
// the window height.
void parkCrateEffects(engine::Node* parent, engine::RefPtr<engine::ParticleSystemQuad>& first,
                      engine::RefPtr<engine::ParticleSystemQuad>& second);

// The crate step of the TNT loads: every remembered crate just counted as lost (tag 11) shows
// "tntExploded.png", the two kept effects move to it and restart, its slot's log line is
// written, `sound` plays (when enabled), then `after` runs with the crate; the crate is tagged
// 10 again, so it explodes once per loss.
void explodeLostCrates(const std::array<engine::Sprite*, cargo::kMaxItems>& slots, engine::ParticleSystemQuad* effect1,
                       engine::ParticleSystemQuad* effect2, const char* sound, bool soundEnabled,
                       const std::function<void(engine::Sprite*)>& after = {});

}  // namespace explosion
