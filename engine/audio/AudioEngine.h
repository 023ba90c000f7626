// SPDX-License-Identifier: MIT
#pragma once
// The game's sound facade, called from anywhere on the main thread. Without an explicit
// backend the first call opens the SDL_mixer backend (silent when there is no device).

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // False when the file cannot play (see AudioBackend::preload).
    static bool preload(const std::string& file);
    // Plays `file` (found through the asset search path) once or looped; volume is
    // clamped to 0..1. Returns a handle for stop(), or -1 when nothing plays.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int handle);
    static void pauseAll();
    static void stopAll();
    static bool isPlaying(int handle);
    // Shuts the backend down and drops it; a later call opens the default backend again.
    static void end();

    // Replaces the backend (the old one is shut down). Null restores the default on next use.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // The current backend, opening the default one if none is set.
    static AudioBackend& backend();
};

}  // namespace engine
