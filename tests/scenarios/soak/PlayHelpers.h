// SPDX-License-Identifier: MIT
#pragma once
// What long runs need beyond the game fixture: which screen is showing, the buttons a player
// could press on it, and the process's memory.

#include "engine/core/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class MenuItem;
class Node;
class Scene;
}  // namespace engine

namespace play {

struct Screen {
    enum class Kind { None, Start, Home, Help, Level, Other };
    Kind kind = Kind::None;
    int level = 0;  // for Kind::Level
    bool pause = false;
    bool result = false;
    bool rating = false;
    bool controls = false;  // the controls screen laid over it
    std::string describe() const;
};

Screen currentScreen();

// Items a tap could press now: visible up to the scene, enabled, in an enabled menu, with their
// centre on the screen. Front-most menus last, as they are drawn.
std::vector<engine::MenuItem*> pressableItems(engine::Scene* scene);
// The first pressable item whose caption (a label anywhere under it) reads `caption`.
engine::MenuItem* itemCaptioned(engine::Scene* scene, const std::string& caption);
// True while the node or one of its parents runs an action (a board still sliding in).
bool moving(const engine::Node* node);
// The item's centre in design units (world space).
engine::Vec2 centreOf(const engine::MenuItem* item);

// Resident set size of this process, in bytes.
std::size_t residentBytes();
// Nodes under (and including) `root`.
std::size_t nodeCount(const engine::Node* root);

}  // namespace play
