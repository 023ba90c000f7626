// SPDX-License-Identifier: MIT
#include "BenchSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/shell/HostBridge.h"
#include "game/shell/RecordingHost.h"
#include "game/screens/LevelScreens.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace bench {

namespace {

// Gives benchmarks a game without a visible window or sound, and a temporary directory for their
// files. bootHeadless does its process-wide setup once, storing user data in the scratch
// directory, then resets the director on each call.
struct Scratch {
    Scratch() {
        // The process id keeps benchmarks running at the same time out of each other's
        // directories.
        path = (std::filesystem::temp_directory_path() / ("haulix-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

const std::string& scratchDir() {
    // Created on the first call and destroyed at normal program exit, which removes the directory.
    static Scratch scratch;
    return scratch.path;
}

void bootHeadless(float contentScaleFactor) {
    static bool booted = false;
    if (!booted) {
        booted = true;
        // The final 0 leaves a driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::FileUtils::getInstance().setSearchPaths({HAULIX_BENCH_ASSET_DIR});
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>());
        HostBridge::setCurrent(std::make_unique<RecordingHost>());
        engine::UserDefault::setStorageDirectory(scratchDir());
        installLevelScreens();
    }
    auto& d = engine::Director::getInstance();
    d.reset();
    d.setDesignResolutionSize(480, 320);
    d.setContentScaleFactor(contentScaleFactor);
}

}  // namespace bench
