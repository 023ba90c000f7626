// SPDX-License-Identifier: MIT
#include "engine/core/KeyPosition.h"

#include <SDL_keyboard.h>

#include <iterator>

namespace engine {

namespace {

// The keys whose US keycode is their character; every other key's keycode is its scancode with
// SDL's scancode flag.
struct CharacterKey {
    SDL_Scancode scancode;
    SDL_Keycode key;
};
// Searched in both directions, so each scancode and each key must appear only once. Letters and
// digits are handled by range instead.
constexpr CharacterKey kCharacterKeys[] = {
    {SDL_SCANCODE_RETURN, SDLK_RETURN},
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {SDL_SCANCODE_TAB, SDLK_TAB},
    {SDL_SCANCODE_SPACE, SDLK_SPACE},
    {SDL_SCANCODE_MINUS, SDLK_MINUS},
    {SDL_SCANCODE_EQUALS, SDLK_EQUALS},
    {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
    {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, SDLK_HASH},
    {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
    {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE},
    {SDL_SCANCODE_COMMA, SDLK_COMMA},
    {SDL_SCANCODE_PERIOD, SDLK_PERIOD},
    {SDL_SCANCODE_SLASH, SDLK_SLASH},
    {SDL_SCANCODE_DELETE, SDLK_DELETE},
};

}  // namespace

int keyAtPosition(int scancode, int keycode) {
    // The event's own keycode is ignored here: on a French AZERTY layout the key in the Q place
    // reports SDLK_a, yet this returns SDLK_q.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return SDLK_a + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return SDLK_1 + (scancode - SDL_SCANCODE_1);
    // Scancodes place 0 after 9 while characters place it before 1, so it cannot join the range
    // above.
    if (scancode == SDL_SCANCODE_0) return SDLK_0;
    for (const CharacterKey& k : kCharacterKeys)
        if (k.scancode == scancode) return k.key;
    // With no usable place, the caller's keycode is passed through.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return keycode;
    return SDL_SCANCODE_TO_KEYCODE(scancode);
}

int positionOfKey(int keyCode) {
    if (keyCode >= SDLK_a && keyCode <= SDLK_z) return SDL_SCANCODE_A + (keyCode - SDLK_a);
    if (keyCode >= SDLK_1 && keyCode <= SDLK_9) return SDL_SCANCODE_1 + (keyCode - SDLK_1);
    if (keyCode == SDLK_0) return SDL_SCANCODE_0;
    for (const CharacterKey& k : kCharacterKeys)
        if (k.key == keyCode) return k.scancode;
    // Controller codes start at 1 << 29 and lack the scancode flag, so they end here as unknown.
    if (!(keyCode & SDLK_SCANCODE_MASK)) return SDL_SCANCODE_UNKNOWN;
    const int scancode = keyCode & ~SDLK_SCANCODE_MASK;
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES ? scancode : SDL_SCANCODE_UNKNOWN;
}

int keyPrinting(int keyCode) {
    if (keyCode & SDLK_SCANCODE_MASK) return keyCode;
    const SDL_Scancode place = SDL_GetScancodeFromKey(keyCode);
    // On AZERTY, SDLK_a is printed in the Q place, so this returns SDLK_q.
    return place != SDL_SCANCODE_UNKNOWN ? keyAtPosition(place, keyCode) : keyCode;
}

std::string keyLabel(int keyCode) {
    const int place = positionOfKey(keyCode);
    // Before the video system starts SDL knows no layout and answers no key for any place.
    const SDL_Keycode local = place ? SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(place)) : SDLK_UNKNOWN;
    // Uses the player's layout where it is known, otherwise the name of keyCode itself.
    const char* name = SDL_GetKeyName(local != SDLK_UNKNOWN ? local : keyCode);
    // Building a std::string from a null pointer is undefined, hence the test.
    return name ? name : "";
}

}  // namespace engine
