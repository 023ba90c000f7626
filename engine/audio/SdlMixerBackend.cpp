// SPDX-License-Identifier: MIT
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Plays sounds on SDL_mixer channels and gives out handles that tell a channel's current sound
// from its earlier ones. The constructor either opens the device or leaves open_ false, and that
// flag guards the calls that reach the mixer. play takes a decoded chunk from chunkFor's cache,
// finds a channel and packs it with its generation into a handle, which ownsHandle later unpacks
// for stop, isPlaying and isPaused. generations_ has one entry per allocated channel, so its size
// is also the channel count.
constexpr int kInitialChannels = 32;
// Keeps handles within a positive int: the limit is 8388607, so the largest handle is 8388606 *
// 256 + 255 = 2147483391.
constexpr int kGenerationLimit = 0x7fffffff / SdlMixerBackend::kMaxChannels;

}  // namespace

SdlMixerBackend::SdlMixerBackend() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
            return;
        }
        // Remembered so that shutdown ends the audio subsystem only if this object started it.
        initedSubsystem_ = true;
    }
    // Mp3 support comes from a plug-in; without it mp3 files fail to load one by one.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        log::warning(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); playing silently");
        Mix_Quit();
        if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kInitialChannels);
    generations_.assign(kInitialChannels, 0);
}

SdlMixerBackend::~SdlMixerBackend() { shutdown(); }

void SdlMixerBackend::shutdown() {
    if (!open_) return;
    // Playback halts before the chunks it reads are freed, and the chunks go before the mixer
    // closes. Clearing open_ at the end makes a second call harmless, such as the destructor's
    // after an explicit shutdown.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem_ = false;
    open_ = false;
    generations_.clear();
}

Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        log::error("audio: sound not found: " + file);
    } else {
        std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile(path);
        if (bytes.size() < kShortestSound) {
            log::error("audio: cannot load " + path + " (too short to be a sound)");
        } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            // The 0 leaves `rw` open, hence the close below. The chunk holds its own decoded
            // samples, so `bytes` may go out of scope afterwards.
            chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
            if (!chunk) log::error("audio: cannot load " + path + " (" + Mix_GetError() + ")");
        }
    }
    chunks_[file] = chunk;  // a failure is remembered so it is logged once
    return chunk;
}

bool SdlMixerBackend::preload(const std::string& file) {
    if (open_) return chunkFor(file) != nullptr;
    return !FileUtils::getInstance().fullPathForFilename(file).empty();
}

int SdlMixerBackend::play(const std::string& file, bool loop, float volume) {
    if (!open_) return -1;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Each round doubles the pool, 32 to 64 to 128 to 256, and tries again; at kMaxChannels the
    // loop gives up. generations_ must grow with the mixer, since it is indexed by channel.
    while (channel < 0 && channelCount() < kMaxChannels) {
        // Paused sounds keep their channels for good, so the pool has to grow.
        int grown = std::min(kMaxChannels, channelCount() * 2);
        Mix_AllocateChannels(grown);
        generations_.resize(static_cast<std::size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= channelCount()) {
        if (channel >= 0) Mix_HaltChannel(channel);
        log::warning("audio: no free channel for " + file);
        return -1;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    int& generation = generations_[static_cast<std::size_t>(channel)];
    // The first sound on channel 3 gets generation 1 and handle 1 * 256 + 3 = 259; the next one
    // there gets 515.
    generation = (generation + 1) % kGenerationLimit;
    return generation * kMaxChannels + channel;
}

bool SdlMixerBackend::ownsHandle(int handle, int& channel) const {
    if (!open_ || handle < 0) return false;
    channel = handle % kMaxChannels;
    // Handle 259 unpacks to channel 3 and generation 1, and stops matching once that channel
    // starts another sound. A finished sound's handle matches until then, so isPlaying must also
    // ask the mixer.
    return channel < channelCount() && generations_[static_cast<std::size_t>(channel)] == handle / kMaxChannels;
}

void SdlMixerBackend::stop(int handle) {
    int channel = 0;
    // The generation only changes on this thread, so the channel cannot be handed to a new
    // sound between this check and the halt, even if the audio thread finishes it meanwhile.
    if (ownsHandle(handle, channel)) Mix_HaltChannel(channel);
}

bool SdlMixerBackend::isPlaying(int handle) const {
    int channel = 0;
    // Mix_Playing is also nonzero for a paused channel, so paused sounds count as playing.
    return ownsHandle(handle, channel) && Mix_Playing(channel) != 0;
}

bool SdlMixerBackend::isPaused(int handle) const {
    int channel = 0;
    return ownsHandle(handle, channel) && Mix_Paused(channel) != 0;
}

void SdlMixerBackend::pauseAll() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerBackend::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace engine
