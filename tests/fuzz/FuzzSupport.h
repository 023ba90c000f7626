// SPDX-License-Identifier: MIT
#pragma once
// What every loader fuzzer shares: a scratch folder of its own and a headless engine.

#include "engine/core/Director.h"
#include "engine/files/Value.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A folder for this process's files, removed at exit.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto path = std::filesystem::temp_directory_path() / ("haulix_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return path;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A software-rendered view, so loaders that draw can be driven to their pixels.
inline void headlessDirector() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& d = engine::Director::getInstance();
    if (!d.hasView() && !d.createHeadlessView(120, 80)) std::abort();
    d.setDesignResolutionSize(120, 80);
    d.setContentScaleFactor(1.f);
}

// Reads every value through every accessor, as callers do with whatever a file holds.
inline void touchAll(const engine::Value& value) {
    (void)value.asBool();
    (void)value.asInt64();
    (void)value.asInt();
    (void)value.asUnsignedBits();
    (void)value.asFloat();
    (void)value.asString();
    for (const engine::Value& child : value.asValueVector()) touchAll(child);
    for (const auto& [key, child] : value.asValueMap()) touchAll(child);
}

}  // namespace fuzz
