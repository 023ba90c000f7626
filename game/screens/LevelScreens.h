// SPDX-License-Identifier: MIT
#pragma once
// Gives every level its pause button and menu and its result screen. Called once before the
// first level is built (the program's start, a test's set-up).

void installLevelScreens();
