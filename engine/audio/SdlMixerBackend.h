// SPDX-License-Identifier: MIT
#pragma once
// Real playback through SDL_mixer: one mixer channel per playing sound, chunks cached by
// file name. When no audio device opens (no sound card, SDL_AUDIODRIVER=dummy failing,
// a bad driver name) it logs one line and stays silent: every play returns -1.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;

    bool preload(const std::string& file) override;
    int play(const std::string& file, bool loop, float volume) override;
    void stop(int handle) override;
    void pauseAll() override;
    void stopAll() override;
    bool isPlaying(int handle) const override;
    void shutdown() override;

    bool isOpen() const { return open_; }
    bool isPaused(int handle) const;
    int channelCount() const { return static_cast<int>(generations_.size()); }

    // Mixer channels are capped so a handle can carry its channel in the low bits.
    static constexpr int kMaxChannels = 256;
    // The output the mixer is opened with; sounds are decoded into it.
    static constexpr int kFrequency = 44100;
    static constexpr int kOutputChannels = 2;
    static constexpr int kChunkSize = 1024;
    // SDL_mixer 2.6 leaks memory on files shorter than its 12-byte format probe; no sound file is
    // that short, so they are refused first.
    static constexpr std::size_t kShortestSound = 12;

private:
    Mix_Chunk* chunkFor(const std::string& file);
    bool ownsHandle(int handle, int& channel) const;

    bool open_ = false;
    bool initedSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: known to be missing or unreadable
    // Bumped each time a channel starts a sound, so an old handle never stops a new one.
    std::vector<int> generations_;
};

}  // namespace engine
