// SPDX-License-Identifier: MIT
// Every test runs headless: no window system, no sound device. The built assets are the search
// path from the start, so the course list (read the first time it is asked for, perhaps while the
// tests are listed) holds the stock courses.
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::FileUtils::getInstance().setSearchPaths({HAULIX_TEST_ASSET_DIR});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
