// SPDX-License-Identifier: MIT
#include "engine/audio/SoundDecoder.h"

#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

bool frameSync(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 1 < b.size() && b[at] == 0xFF && (b[at + 1] & 0xE0) == 0xE0;
}

// Kilobits per second by [MPEG-1?][layer 1, 2, 3][index]; 0 is the free format.
constexpr int kBitrates[2][3][15] = {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
                                     {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}};
// Hertz by [version bits 0 (2.5), 2 (2), 3 (1)][index].
constexpr int kSampleRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
constexpr std::size_t kId3v2Header = 10;
// Sounds decode into the game's rate, format and channels whatever the buffer; closing the dummy
// device waits out several of its buffers, about 70 ms at the game's own size and 3 ms at this one.
constexpr int kProbeChunkSize = 64;
constexpr std::size_t kId3v1Tag = 128;

// The length of the frame whose header starts at `at`: 0 for a header that is not one, and
// SIZE_MAX for a free-format frame, whose length no header gives.
std::size_t frameLength(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (at + 4 > b.size() || !frameSync(b, at)) return 0;
    const int version = (b[at + 1] >> 3) & 3;
    const int layerBits = (b[at + 1] >> 1) & 3;
    const int bitrateIndex = b[at + 2] >> 4;
    const int rateIndex = (b[at + 2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    if (bitrateIndex == 0) return SIZE_MAX;
    const int layer = 4 - layerBits;  // 1, 2 or 3
    const bool mpeg1 = version == 3;
    const std::size_t bitrate = static_cast<std::size_t>(kBitrates[mpeg1][layer - 1][bitrateIndex]) * 1000;
    const std::size_t rate = static_cast<std::size_t>(kSampleRates[version][rateIndex]);
    const std::size_t padding = (b[at + 2] >> 1) & 1;
    if (layer == 1) return (12 * bitrate / rate + padding) * 4;
    return (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
}

}  // namespace

std::string SoundDecoder::mp3Problem(const std::vector<std::uint8_t>& bytes) {
    std::size_t start = 0;
    if (startsWith(bytes, 0, "ID3") && bytes.size() >= kId3v2Header) {
        // The tag's size is "synchsafe": seven bits a byte; a footer adds another header's length.
        start = kId3v2Header +
                (std::size_t{bytes[6]} << 21 | std::size_t{bytes[7]} << 14 | std::size_t{bytes[8]} << 7 | bytes[9]);
        if (bytes[5] & 0x10) start += kId3v2Header;
    }
    std::size_t end = bytes.size();
    if (end >= start + kId3v1Tag && startsWith(bytes, end - kId3v1Tag, "TAG")) end -= kId3v1Tag;
    if (start >= end || !frameSync(bytes, start)) return "not an MP3 file (no MPEG frame where its sound starts)";

    const std::size_t first = frameLength(bytes, start);
    if (first == 0) return "not an MP3 file (a damaged first frame header)";
    // The Info/Xing header, in the first frame, counts the bytes of the whole stream.
    if (first != SIZE_MAX) {
        for (std::size_t at = start + 4; at + 16 <= std::min(end, start + first); ++at) {
            if (!startsWith(bytes, at, "Xing") && !startsWith(bytes, at, "Info")) continue;
            const std::uint32_t flags = bigEndian32(bytes, at + 4);
            constexpr std::uint32_t kFramesField = 1, kBytesField = 2;
            if (flags & kBytesField) {
                const std::size_t counted = bigEndian32(bytes, at + 8 + ((flags & kFramesField) ? 4 : 0));
                if (counted > end - start)
                    return "cut short (" + std::to_string(end - start) + " of the " + std::to_string(counted) +
                           " bytes its header counts)";
            }
            break;
        }
    }
    for (std::size_t at = start; at < end;) {
        const std::size_t length = frameLength(bytes, at);
        if (length == SIZE_MAX) return "";  // free format: the decoder alone can tell
        if (length == 0) return "damaged (no MPEG frame at byte " + std::to_string(at) + ")";
        if (length > end - at) return "cut short (its last frame ends past the end of the file)";
        at += length;
    }
    return "";
}

SoundDecoder::SoundDecoder() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        ready_ = true;
        return;
    }
    // The dummy driver for this one opening only; the game's own opening takes the usual one.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        initedSubsystem_ = true;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(SdlMixerBackend::kFrequency, MIX_DEFAULT_FORMAT, SdlMixerBackend::kOutputChannels,
                          kProbeChunkSize) == 0) {
            openedMixer_ = true;
            ready_ = true;
        } else {
            openError_ = Mix_GetError();
        }
    } else {
        openError_ = SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

SoundDecoder::~SoundDecoder() {
    if (openedMixer_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SoundDecoder::problem(const std::vector<std::uint8_t>& bytes) const {
    if (bytes.size() < SdlMixerBackend::kShortestSound) return "too short to be a sound";
    if (startsWith(bytes, 0, "ID3") || frameSync(bytes, 0)) {
        if (std::string damaged = mp3Problem(bytes); !damaged.empty()) return damaged;
    }
    // A build without the dummy driver cannot decode here; it would play nothing anyway, so only
    // the checks above decide.
    if (!ready_) return "";
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::string("not decoded (") + SDL_GetError() + ")";
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) return std::string("not a sound SDL_mixer decodes (") + Mix_GetError() + ")";
    const bool silent = chunk->alen == 0;
    Mix_FreeChunk(chunk);
    return silent ? "a sound of no length" : "";
}

}  // namespace engine
