// SPDX-License-Identifier: MIT
#pragma once
// The game's side of the page around it in a browser: the page's own texts in the player's
// language, and a phone's full screen. Elsewhere these do nothing.

namespace browser_page {

// Puts the page's texts (the turn-your-phone screen) in the language in use.
void translate();
// A level starts: a phone's page takes the full screen and locks it sideways, where the browser
// allows it (it must follow the player's tap).
void levelStarting();
// Whether the device is worked by touch first (a phone or a tablet): its instructions then speak
// of the pedals, not of keys.
bool touchFirst();

}  // namespace browser_page
