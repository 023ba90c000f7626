// SPDX-License-Identifier: MIT
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/SdlMixerBackend.h"

namespace engine {

namespace {

// Keeps one backend for the whole process and forwards the facade's calls to it. preload and
// play2d go through backend(), which creates the SDL_mixer backend when none is set. stop,
// pauseAll, stopAll and isPlaying look at current() instead, so they never open a device merely to
// silence or query it.
std::unique_ptr<AudioBackend>& current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

float clampVolume(float volume) {
    // NaN fails both comparisons below and would pass through unchanged, so it becomes silence
    // here.
    if (std::isnan(volume)) return 0.0f;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace

AudioBackend& AudioEngine::backend() {
    auto& b = current();
    if (!b) b = std::make_unique<SdlMixerBackend>();
    return *b;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    auto& b = current();
    if (b) b->shutdown();
    b = std::move(backend);
}

bool AudioEngine::preload(const std::string& file) { return backend().preload(file); }

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    return backend().play(file, loop, clampVolume(volume));
}

void AudioEngine::stop(int handle) {
    if (handle < 0) return;
    if (auto& b = current()) b->stop(handle);
}

void AudioEngine::pauseAll() {
    if (auto& b = current()) b->pauseAll();
}

void AudioEngine::stopAll() {
    if (auto& b = current()) b->stopAll();
}

bool AudioEngine::isPlaying(int handle) {
    auto& b = current();
    return handle >= 0 && b && b->isPlaying(handle);
}

void AudioEngine::end() { setBackend(nullptr); }

}  // namespace engine
