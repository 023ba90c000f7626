#pragma once
// What drives the truck from a keyboard or a controller, worded once for the pause menu and the
// instructions.

#include <string>

namespace engine {
class Label;
}

namespace keyhints {

// One line per control, for a narrow board.
std::string lines();
// The same as one sentence of the instructions.
std::string sentence();
// `lines()` in the game's headline font, centred.
engine::Label* label(float fontSize);

}  // namespace keyhints
