// SPDX-License-Identifier: MIT
#pragma once
// What plays sounds for AudioEngine: the SDL_mixer backend in the game, a recording one in tests.

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Loads a sound ahead of its first play; a missing file is logged once. False when the
    // file cannot play (missing or undecodable); without a device nothing plays, and only a
    // missing file is false.
    virtual bool preload(const std::string& file) = 0;
    // Starts a sound; `volume` is already clamped to 0..1. Returns a handle, never reused
    // for another sound while this one could still be addressed, or -1 on failure.
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    // Stops one sound; unknown, finished or stale handles are ignored.
    virtual void stop(int handle) = 0;
    // Pauses every sound playing now; nothing resumes them. Later sounds play normally.
    virtual void pauseAll() = 0;
    virtual void stopAll() = 0;
    // True while the sound of `handle` is playing or paused.
    virtual bool isPlaying(int handle) const = 0;
    // Releases every sound and the device; the backend is not used afterwards.
    virtual void shutdown() = 0;
};

}  // namespace engine
