// SPDX-License-Identifier: MIT
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/files/FileUtils.h"

namespace engine {

// Stands in for a sound device by keeping two records: events_, the log of calls in order, and
// sounds_, the state of each successful play. play adds to both, while the stop and pause calls
// log themselves and then set flags on sounds that stay in the list. The queries read sounds_ and
// log nothing.
bool RecordingAudioBackend::preload(const std::string& file) {
    events_.push_back({Kind::Preload, file, -1, false, 0.0f, frame()});
    // Nothing is decoded here; a file that is not there is as unplayable as one made to fail.
    return !failing_.count(file) && !FileUtils::getInstance().fullPathForFilename(file).empty();
}

int RecordingAudioBackend::play(const std::string& file, bool loop, float volume) {
    // A failing play uses up no number, so successful plays get 0, 1, 2 and so on. The failure is
    // still logged below, but adds no sound.
    int handle = failing_.count(file) ? -1 : nextHandle_++;
    events_.push_back({Kind::Play, file, handle, loop, volume, frame()});
    if (handle >= 0) sounds_.push_back({handle, file, loop, volume, frame()});
    return handle;
}

// The pointer leads into sounds_, so a later play or clear may invalidate it.
RecordingAudioBackend::Sound* RecordingAudioBackend::find(int handle) {
    for (Sound& s : sounds_) {
        if (s.handle == handle) return &s;
    }
    return nullptr;
}

const RecordingAudioBackend::Sound* RecordingAudioBackend::sound(int handle) const {
    return const_cast<RecordingAudioBackend*>(this)->find(handle);
}

void RecordingAudioBackend::stop(int handle) {
    events_.push_back({Kind::Stop, "", handle, false, 0.0f, frame()});
    if (Sound* s = find(handle)) s->stopped = true;
}

void RecordingAudioBackend::pauseAll() {
    events_.push_back({Kind::PauseAll, "", -1, false, 0.0f, frame()});
    for (Sound& s : sounds_) {
        if (!s.stopped) s.paused = true;
    }
}

void RecordingAudioBackend::stopAll() {
    events_.push_back({Kind::StopAll, "", -1, false, 0.0f, frame()});
    for (Sound& s : sounds_) s.stopped = true;
}

bool RecordingAudioBackend::isPlaying(int handle) const {
    const Sound* s = sound(handle);
    // A paused sound still counts as playing, as the AudioBackend interface demands.
    return s && !s->stopped;
}

void RecordingAudioBackend::shutdown() {
    events_.push_back({Kind::Shutdown, "", -1, false, 0.0f, frame()});
    for (Sound& s : sounds_) s.stopped = true;
    shutDown_ = true;
}

std::vector<RecordingAudioBackend::Sound> RecordingAudioBackend::soundsOf(const std::string& file) const {
    std::vector<Sound> out;
    for (const Sound& s : sounds_) {
        if (s.file == file) out.push_back(s);
    }
    return out;
}

int RecordingAudioBackend::playCount(const std::string& file) const { return static_cast<int>(soundsOf(file).size()); }

std::vector<RecordingAudioBackend::Sound> RecordingAudioBackend::audibleLoops() const {
    std::vector<Sound> out;
    for (const Sound& s : sounds_) {
        if (s.loop && !s.stopped && !s.paused) out.push_back(s);
    }
    return out;
}

void RecordingAudioBackend::clear() {
    // Only the records go. nextHandle_ keeps counting, so a handle from before the clear cannot
    // match a later sound; failing files, the frame and the shutdown flag also stay.
    events_.clear();
    sounds_.clear();
}

}  // namespace engine
