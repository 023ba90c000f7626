// SPDX-License-Identifier: MIT
// The SDL_mixer backend on the dummy audio driver: real mixing, no sound card.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace fs = std::filesystem;
using engine::SdlMixerBackend;

namespace {

// Plays real files through the SDL_mixer backend and follows the returned handles with isPlaying,
// isPaused and stop. The fixture writes two tones and two files that are not sound into a
// temporary directory, makes it the only search path and collects log lines in gLines, so tests
// can count complaints as well as results. The search path and the log sink are global, so
// TearDown puts them back. The asset test at the end has no fixture and does the same set-up and
// clean-up by hand.
std::vector<std::string> gLines;
void captureLine(engine::log::Level, const std::string& line) { gLines.push_back(line); }

// Writes the low byte first whatever the host's byte order, because WAV fields are little-endian:
// 0x1234 goes out as 34 12.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}
// The low half goes first, so all four bytes come out little-endian too.
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit PCM tone.
void writeWav(const fs::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    // The fraction is dropped: 0.01 s at 22050 Hz is 220.5, which gives 220 samples, and 5 s gives
    // 110250.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes of tag and length. That makes 36 further header
    // bytes plus two per sample: 476 for 220 samples, in a file of 484 bytes.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk's body, the six fields written next.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    // Bytes per second: one channel of two bytes per sample, so 44100.
    put32(out, rate * 2);
    // Bytes per sample frame, then bits per sample; both must agree with the byte rate above.
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A 440 Hz sine at about a quarter of full scale, with 6.2832 standing for two pi. The
        // value passes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 440.0 * 6.2832 / rate))));
    }
}

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("haulix_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeWav(dir_ / "long.wav", 5.0);
        writeWav(dir_ / "blip.wav", 0.01);
        // Shorter than the 12 bytes that open a WAV file, while the next file is longer, so the
        // two can fail at different points. Each temporary stream closes at the end of its
        // statement, so the text is on disk before a test reads it.
        std::ofstream(dir_ / "short.wav") << "not sound";
        std::ofstream(dir_ / "broken.wav") << "this is plain text, not a sound file at all";
        engine::FileUtils::getInstance().setSearchPaths({dir_.string()});
        gLines.clear();
        engine::log::setSink(captureLine);
    }
    void TearDown() override {
        engine::log::setSink(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

bool waitUntilStopped(SdlMixerBackend& b, int handle) {
    // Gives up after 300 waits of 10 ms, about three seconds, so a driver that does not consume
    // sound fails the test instead of hanging it.
    for (int i = 0; i < 300 && b.isPlaying(handle); ++i) SDL_Delay(10);
    return !b.isPlaying(handle);
}

}  // namespace

TEST_F(SdlMixerTest, PlaysStopsAndLoopsOnTheDummyDriver) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.isOpen()) << (gLines.empty() ? "" : gLines[0]);
    int loop = backend.play("long.wav", true, 0.5f);
    int once = backend.play("long.wav", false, 1.0f);
    ASSERT_GE(loop, 0);
    ASSERT_GE(once, 0);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(backend.isPlaying(loop));
    backend.stop(once);
    EXPECT_FALSE(backend.isPlaying(once));
    EXPECT_TRUE(backend.isPlaying(loop));

    // Five refused plays of three different files follow. The repeats of absent.wav and short.wav
    // must add no line, which is why the count below is 3 and not 5.
    EXPECT_EQ(backend.play("absent.wav", false, 1.0f), -1);
    EXPECT_EQ(backend.play("absent.wav", false, 1.0f), -1);
    EXPECT_EQ(backend.play("broken.wav", false, 1.0f), -1);
    EXPECT_EQ(backend.play("short.wav", false, 1.0f), -1);
    EXPECT_EQ(backend.play("short.wav", false, 1.0f), -1);
    EXPECT_EQ(gLines.size(), 3u) << "each bad file is logged once";
}

TEST_F(SdlMixerTest, StaleHandleNeverStopsANewSound) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.isOpen());
    int old = backend.play("blip.wav", false, 1.0f);
    ASSERT_GE(old, 0);
    ASSERT_TRUE(waitUntilStopped(backend, old)) << "the dummy driver should consume the blip";
    // The freed channel is handed to the next sound.
    int fresh = backend.play("long.wav", true, 1.0f);
    ASSERT_GE(fresh, 0);
    // Equal remainders show that both handles stand for the same channel. Only the rest of the
    // number tells them apart, so stopping the old one below is a real test.
    EXPECT_EQ(fresh % SdlMixerBackend::kMaxChannels, old % SdlMixerBackend::kMaxChannels);
    backend.stop(old);
    EXPECT_TRUE(backend.isPlaying(fresh));
    backend.stop(fresh);
    EXPECT_FALSE(backend.isPlaying(fresh));
}

TEST_F(SdlMixerTest, PauseAllKeepsChannelsAndLaterSoundsPlay) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.isOpen());
    std::vector<int> paused;
    // Looped, so that none of them ends by itself and frees its channel during the test.
    for (int i = 0; i < 40; ++i) paused.push_back(backend.play("long.wav", true, 1.0f));
    for (int h : paused) ASSERT_GE(h, 0);
    backend.pauseAll();
    // More paused sounds than the first pool held: the pool grew and keeps growing.
    for (int i = 0; i < 40; ++i) {
        int h = backend.play("long.wav", true, 1.0f);
        ASSERT_GE(h, 0) << i;
        EXPECT_FALSE(backend.isPaused(h));
        EXPECT_TRUE(backend.isPlaying(h));
    }
    for (int h : paused) EXPECT_TRUE(backend.isPaused(h));
    // The 40 paused sounds keep their channels while 40 more play, which needs at least 80 at
    // once.
    EXPECT_GE(backend.channelCount(), 80);
    backend.stopAll();
    for (int h : paused) EXPECT_FALSE(backend.isPlaying(h));
}

TEST_F(SdlMixerTest, FacadeUsesTheSdlBackendByDefault) {
    // Drops whatever backend is in place, so the next play has to bring up the default one.
    engine::AudioEngine::end();
    int h = engine::AudioEngine::play2d("long.wav", true, 3.0f);
    EXPECT_GE(h, 0);
    EXPECT_TRUE(engine::AudioEngine::isPlaying(h));
    engine::AudioEngine::end();
    EXPECT_FALSE(engine::AudioEngine::isPlaying(h));
}

TEST_F(SdlMixerTest, NoDeviceMeansOneLineAndSilence) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
    // variable.
    std::string keep = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys the backend before the lines are counted, so its shutdown falls
        // under the limit of one line as well.
        SdlMixerBackend backend;
        EXPECT_FALSE(backend.isOpen());
        EXPECT_EQ(backend.play("long.wav", true, 1.0f), -1);
        backend.preload("long.wav");
        backend.stop(0);
        backend.pauseAll();
        backend.stopAll();
        EXPECT_FALSE(backend.isPlaying(0));
    }
    EXPECT_EQ(gLines.size(), 1u);
    if (saved) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
}

// Every sound file the build makes, .wav and .mp3, must decode through the mixer.
TEST(SdlMixerAssets, GameSoundsDecode) {
    const fs::path assets = HAULIX_TEST_ASSET_DIR;
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a missing directory gives an empty range instead of an exception, and
    // the test is then skipped.
    for (const auto& entry : fs::directory_iterator(assets, ec)) {
        std::string ext = entry.path().extension().string();
        if (ext == ".wav" || ext == ".mp3") names.push_back(entry.path().filename().string());
    }
    if (names.empty()) GTEST_SKIP() << "no generated sounds in " << assets;
    engine::FileUtils::getInstance().setSearchPaths({assets.string()});
    gLines.clear();
    engine::log::setSink(captureLine);
    {
        SdlMixerBackend backend;
        ASSERT_TRUE(backend.isOpen());
        for (const std::string& name : names) {
            int h = backend.play(name, false, 1.0f);
            EXPECT_GE(h, 0) << name;
            backend.stop(h);
        }
    }
    engine::log::setSink(nullptr);
    engine::FileUtils::getInstance().setSearchPaths({});
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(gLines.empty()) << gLines.front();
    bool anyMp3 =
        std::any_of(names.begin(), names.end(), [](const std::string& n) { return fs::path(n).extension() == ".mp3"; });
    EXPECT_TRUE(anyMp3) << "the game plays mp3 files too";
}
