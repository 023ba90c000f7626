// SPDX-License-Identifier: MIT
#pragma once
// The start-up check: every file a screen or level loads is there and reads as what it is, and
// every body its shape files must define is defined. It runs before any scene is built, so a
// broken install is named instead of played.

#include "game/shapes/AssetList.h"

#include <string>
#include <vector>

// The first problem, as one line naming the file ("asset 'a.png' is missing"), or "" when every
// file and body is usable. Pictures are loaded into the texture cache on the way, but for those
// listed as checked only.
std::string findAssetProblem(const AssetList& needed);

// The pictures a particle system or sprite sheet names (none for any other file).
std::vector<std::string> picturesNamedBy(const std::string& plist);
