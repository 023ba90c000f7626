// SPDX-License-Identifier: MIT
#pragma once
// A silent backend that records every call, for tests: which sound played, looped or not,
// at which volume, on which frame, and which handles were stopped or paused.
// The frame is a counter the test advances, or a source it supplies (e.g. the director's
// logic frame count).

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Preload, Play, Stop, PauseAll, StopAll, Shutdown };

    struct Event {
        Kind kind;
        std::string file;     // Preload, Play
        int handle = -1;      // Play (the handle given), Stop (the handle asked)
        bool loop = false;    // Play
        float volume = 0.0f;  // Play, after clamping
        std::uint64_t frame = 0;
    };

    struct Sound {
        int handle;
        std::string file;
        bool loop;
        float volume;
        std::uint64_t frame;
        bool stopped = false;
        bool paused = false;
    };

    bool preload(const std::string& file) override;
    int play(const std::string& file, bool loop, float volume) override;
    void stop(int handle) override;
    void pauseAll() override;
    void stopAll() override;
    // Recorded sounds never end on their own: a sound plays until stopped.
    bool isPlaying(int handle) const override;
    void shutdown() override;

    // Frame stamp of later events: the source if set, else the manual counter.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    void advanceFrame(std::uint64_t frames = 1) { frame_ += frames; }
    void setFrameSource(std::function<std::uint64_t()> source) { frameSource_ = std::move(source); }
    std::uint64_t frame() const { return frameSource_ ? frameSource_() : frame_; }

    // Plays and preloads of this file fail (a play returns -1, recorded with handle -1), as a
    // missing asset would.
    void failFile(const std::string& file) { failing_.insert(file); }

    const std::vector<Event>& events() const { return events_; }
    // Every successful play, in order, with its current stopped/paused state.
    const std::vector<Sound>& sounds() const { return sounds_; }
    const Sound* sound(int handle) const;
    std::vector<Sound> soundsOf(const std::string& file) const;
    int playCount(const std::string& file) const;
    // Looped sounds neither stopped nor paused: what the player would still hear.
    std::vector<Sound> audibleLoops() const;
    bool isShutDown() const { return shutDown_; }
    void clear();

private:
    Sound* find(int handle);

    std::vector<Event> events_;
    std::vector<Sound> sounds_;
    std::set<std::string> failing_;
    std::function<std::uint64_t()> frameSource_;
    std::uint64_t frame_ = 0;
    int nextHandle_ = 0;
    bool shutDown_ = false;
};

}  // namespace engine
