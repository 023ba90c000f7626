// SPDX-License-Identifier: MIT
// The start-up check's sound decoder: the game's own sounds decode, damaged ones are refused by
// what is wrong, and it works, and leaves nothing open, on a machine without a sound device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/SoundDecoder.h"

namespace fs = std::filesystem;
using engine::SoundDecoder;

namespace {

// Hands SoundDecoder the game's own sounds, whole and damaged, and checks the reason it gives
// back. For each case gameSound reads the file, damaged spoils a copy in one particular way, and
// problem() must return an empty string for a good sound or a text holding the expected words. The
// fixture names a driver that does not exist in SDL_AUDIODRIVER for the length of each test. The
// last test checks that the mixer is open only while a decoder lives.
std::vector<std::uint8_t> gameSound(const char* name) {
    std::ifstream in(fs::path(HAULIX_TEST_ASSET_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Searches byte by byte from 12, just past the RIFF tag, the size and the WAVE tag, and leaves
// room for the chunk's tag and length. It returns 0 when nothing is found, as can happen for an
// mp3; that does no harm, since only the two damages used on WAV files read the result.
std::size_t formatChunk(const std::vector<std::uint8_t>& wav) {
    const char tag[] = "fmt ";
    for (std::size_t i = 12; i + 8 <= wav.size(); ++i)
        if (std::memcmp(wav.data() + i, tag, 4) == 0) return i;
    return 0;
}

enum class Damage { None, CutInHalf, CutAfterFirstFrame, FrameHeaderGone, ZeroedFormat, NoChannels, TooShort };

// Takes the bytes by value, so the caller's whole sound stays as it was.
std::vector<std::uint8_t> damaged(std::vector<std::uint8_t> bytes, Damage damage) {
    const std::size_t format = formatChunk(bytes);
    switch (damage) {
    case Damage::None: break;
    case Damage::CutInHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::CutAfterFirstFrame: {
        // A cut on a frame boundary: only the Info header's count tells.
        std::size_t next = 4;
        while (next + 1 < bytes.size() && !(bytes[next] == 0xFF && (bytes[next + 1] & 0xE0) == 0xE0)) ++next;
        // The search looks for a frame sync, eleven set bits: 0xFF and then the top three bits of
        // the next byte. It starts at 4 so that a sync in the first four bytes is not found again.
        bytes.resize(next);
        break;
    }
    // Blanks 1024 bytes from the middle and keeps the length, so the refusal cannot come from a
    // missing end.
    case Damage::FrameHeaderGone: std::memset(bytes.data() + bytes.size() / 2, 0, 1024); break;
    case Damage::ZeroedFormat: {
        std::uint32_t length = 0;
        // The chunk's length lies four bytes after its tag and its body eight bytes after. The
        // length itself is kept, so only the contents of the format are lost.
        std::memcpy(&length, bytes.data() + format + 4, sizeof length);
        std::memset(bytes.data() + format + 8, 0, length);
        break;
    }
    // The channel count is the second 16-bit field of the body: 8 bytes of tag and length plus 2
    // bytes of format code make offsets 10 and 11.
    case Damage::NoChannels: bytes[format + 10] = bytes[format + 11] = 0; break;
    // One byte short of the 12 that open a WAV file.
    case Damage::TooShort: bytes.resize(11); break;
    }
    return bytes;
}

class SoundDecoderTest : public ::testing::Test {
protected:
    // No usable driver by name: the decoder must not need one.
    void SetUp() override {
        if (const char* saved = std::getenv("SDL_AUDIODRIVER")) saved_ = saved;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    void TearDown() override {
        // Empty means there was nothing to save, so the variable is removed rather than left
        // holding the made-up driver.
        if (saved_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
    std::string saved_;
};

TEST_F(SoundDecoderTest, GameSoundsDecodeAndDamagedOnesAreRefusedByWhatIsWrong) {
    struct Case {
        const char* file;
        Damage damage;
        const char* problem;  // a part of the reason; "" for a sound that plays
    };
    const Case cases[] = {
        {"truckStart.mp3", Damage::None, ""},
        {"truckAcceleration3.mp3", Damage::None, ""},
        {"bridgeTNTExplosion.wav", Damage::None, ""},
        {"truckStart.mp3", Damage::CutInHalf, "cut short"},
        {"truckAcceleration3.mp3", Damage::CutAfterFirstFrame, "bytes its header counts"},
        {"truckStart.mp3", Damage::FrameHeaderGone, "no MPEG frame at byte"},
        {"bridgeTNTExplosion.wav", Damage::ZeroedFormat, "not a sound SDL_mixer decodes"},
        {"levelComplete.wav", Damage::NoChannels, "not a sound SDL_mixer decodes"},
        {"gameOver.wav", Damage::TooShort, "too short"},
    };
    // One decoder serves all the cases, so a refused sound must not spoil the verdict on the next.
    SoundDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(static_cast<int>(c.damage)));
        const std::vector<std::uint8_t> whole = gameSound(c.file);
        // A file that could not be opened reads as empty and stops here, before damaged() writes
        // at offsets inside it.
        ASSERT_GT(whole.size(), 1024u);
        const std::string problem = decoder.problem(damaged(whole, c.damage));
        // Good sounds need their own branch, because searching for an empty string succeeds in any
        // text and would hide a complaint.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(SoundDecoderTest, OpensTheDummyDriverOnlyForItsLifeAndRestoresTheDriverChoice) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    {
        SoundDecoder decoder;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Mix_QuerySpec returns how many times the device has been opened, so 0 means closed.
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the mixer is closed again";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // SDL_GetHint takes the environment variable into account as well as hints set in code, so a
    // driver choice left behind by the decoder would show here.
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    ASSERT_NE(driver, nullptr);
    EXPECT_STREQ(driver, "no-such-driver") << "the game's own opening takes the driver it was given";
}

}  // namespace
