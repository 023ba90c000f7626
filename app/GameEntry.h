// SPDX-License-Identifier: MIT
#pragma once
// The game's side of the desktop program: runs the game with the parsed options and returns the
// process exit code. main() has set up logging and the asset search path, and has made a headless
// view when the options ask for one.

#include "app/CommandLine.h"

#include <string>

namespace haulix {

int runGame(const LaunchOptions& options);

// How many levels the game has: the range of --level and --replay.
int levelCount();
// Why a stock course could not be read, or "".
const std::string& damagedStockCourse();

// The game's keys, for the end of --help.
std::string keysHelp();

}  // namespace haulix
