// SPDX-License-Identifier: MIT
#pragma once
// Keys are told apart by where they sit on the keyboard, not by the letter printed on them, so
// the keys a player's hands rest on stay under them on any layout. A key's code is the SDL
// keycode the key in that place has on a US layout (SDLK_a is the key right of Caps Lock, which
// a French keyboard labels Q); its label is what the player's own layout prints on it.

#include <string>

namespace engine {

// The code of the key in the place of `scancode`: `keycode` (the layout's) when SDL gives the
// key no place.
int keyAtPosition(int scancode, int keycode);
// The place (SDL scancode) of a key's code; 0 for a code no key has.
int positionOfKey(int keyCode);
// The code of the key that prints `keyCode`'s character on the player's layout, for the keys
// that stand for their letter (Ctrl+Z undoes wherever Z is); `keyCode` itself for a key that
// prints no character, or before the keyboard is known.
int keyPrinting(int keyCode);
// What the player's layout calls the key in the place of `keyCode` ("Q" for SDLK_a on a French
// keyboard); the US layout's name before the keyboard is known.
std::string keyLabel(int keyCode);

}  // namespace engine
