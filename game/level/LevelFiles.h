// SPDX-License-Identifier: MIT
#pragma once
// Whether the files of a level, or of the home screen, are in place. On the desktop they always
// are; a browser's page fetches them in packs behind the start screen, and a screen opens once its
// packs are in.

#include "engine/text/Translate.h"

#include <functional>

namespace engine {
class Node;
}

namespace level_files {

// Stands for the home screen (and the other screens outside a level) where a level goes.
constexpr int kHomeScreen = 0;
// What a screen says while it waits.
constexpr const char* kWaitingNote = engine::text::marked("Loading…");

bool ready(int level);
// Calls `open` now when the level's files are in; otherwise asks for them to come first, says so
// on `owner` (a screen) and calls it once they are, checked on its steps (which end with it).
void openWhenReady(engine::Node* owner, int level, std::function<void()> open);

}  // namespace level_files
