// SPDX-License-Identifier: MIT
#pragma once
// The one list of what the world's bodies carry: node tags, and the category, collision and
// contact-test masks the level's contact rule compares as whole values (never as bit tests).
// Several meanings share a value on purpose (tag 11 is the ground and a lost load, category 4 a
// fired charge and a switch spent on levels 9 and 10): the rule tells them apart by what else it
// compares.

#include <cstdint>

namespace collision {

// Node tags of the world's sprites.
inline constexpr int kTagSwitch = 4;       // both parts of a mine switch; read by nobody
inline constexpr int kTagBulb = 5;         // an explosive bulb, the first of which explodeBulb takes
inline constexpr int kTagFiredCharge = 7;  // a charge a wheel has set off, for explodeTNT
inline constexpr int kTagOnBoard = 10;     // a load on the truck (a TNT crate again once exploded)
inline constexpr int kTagLost = 11;        // a load counted as lost
inline constexpr int kTagGround = 11;      // terrain, crane, terminal, bridge planks
inline constexpr int kTagObstacle = 12;    // loose stones and planks, a broken pumpkin

// Categories.
inline constexpr std::uint32_t kCategoryGround = 1;       // ground-kind: terrain, loads, debris, ...
inline constexpr std::uint32_t kCategoryWheel = 2;        // every tyre, and the trailer body
inline constexpr std::uint32_t kCategorySwitch = 3;       // a mine switch not yet pressed
inline constexpr std::uint32_t kCategoryFiredCharge = 4;  // a charge set off: no more wheel contacts
inline constexpr std::uint32_t kCategoryArmedCharge = 7;  // a charge waiting for a wheel
inline constexpr std::uint32_t kCategorySpentSwitch = 8;  // a pressed switch, on most levels
inline constexpr std::uint32_t kCategorySpringBoard = 9;  // a board that throws a wheel up

// Every body's group: the same positive group always collides, so the collision masks below
// decide nothing; they are set as written all the same.
inline constexpr int kGroupAll = 1;

// Collision masks.
inline constexpr std::uint32_t kCollisionBody = 1;
inline constexpr std::uint32_t kCollisionGround = 5;

// Contact-test masks.
inline constexpr std::uint32_t kContactNone = 0;
inline constexpr std::uint32_t kContactGround = 1;
inline constexpr std::uint32_t kContactWheel = 10;
inline constexpr std::uint32_t kContactHazard = 11;  // a charge, a mine switch or a spring board

}  // namespace collision
