// SPDX-License-Identifier: MIT
#pragma once
// Tells a sound file that cannot play from one that can, by decoding it as the SDL_mixer backend
// does. While it lives, SDL_mixer is open on the dummy audio driver unless a mixer is open
// already, so checking touches no sound device and works on a machine without one.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoundDecoder {
public:
    SoundDecoder();
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Why the content of a .wav or .mp3 file cannot play ("" when it decodes to some sound; when
    // SDL_mixer cannot be opened at all, only the MP3 frame check and the length decide).
    std::string problem(const std::vector<std::uint8_t>& bytes) const;
    // Whether sounds are really decoded (SDL_mixer opened); why not otherwise.
    bool decodes() const { return ready_; }
    const std::string& openError() const { return openError_; }

    // Why an MP3 stream is damaged or cut short, by its frame headers and its Info/Xing
    // header's byte count ("" when every frame is whole). The decoder would play a cut one
    // shorter, and warn on the standard error stream.
    static std::string mp3Problem(const std::vector<std::uint8_t>& bytes);

private:
    bool ready_ = false;
    bool openedMixer_ = false;
    bool initedSubsystem_ = false;
    std::string openError_;
};

}  // namespace engine
