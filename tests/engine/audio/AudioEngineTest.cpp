// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

using engine::AudioEngine;
using engine::RecordingAudioBackend;

namespace {

// Checks the static AudioEngine calls against a backend that records what it is asked instead of
// making sound. SetUp hands a fresh backend to the engine, which owns it from then on, and keeps a
// plain pointer in rec_. Through that pointer a test sets the frame, names a file that must fail
// and reads back the recorded sounds. rec_ is good only while its backend is installed, so a test
// that swaps backends must point it at the new one.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer has to be taken before the move, because backend is null afterwards.
        rec_ = backend.get();
        AudioEngine::setBackend(std::move(backend));
    }
    void TearDown() override { AudioEngine::end(); }
    RecordingAudioBackend* rec_ = nullptr;
};

}  // namespace

TEST_F(AudioEngineTest, RecordsPlaysWithLoopVolumeAndFrame) {
    AudioEngine::preload("engine.wav");
    rec_->setFrame(10);
    int idle = AudioEngine::play2d("engine.wav", true, 0.4f);
    // The frame goes from 10 to 15, so the two sounds carry different stamps although nothing else
    // runs between them.
    rec_->advanceFrame(5);
    int fall = AudioEngine::play2d("fall.mp3");
    EXPECT_NE(idle, fall);

    ASSERT_EQ(rec_->sounds().size(), 2u);
    const auto* first = rec_->sound(idle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->file, "engine.wav");
    EXPECT_TRUE(first->loop);
    EXPECT_FLOAT_EQ(first->volume, 0.4f);
    EXPECT_EQ(first->frame, 10u);
    const auto* second = rec_->sound(fall);
    EXPECT_FALSE(second->loop);
    EXPECT_FLOAT_EQ(second->volume, 1.0f);
    EXPECT_EQ(second->frame, 15u);
    EXPECT_EQ(rec_->events().front().kind, RecordingAudioBackend::Kind::Preload);

    std::uint64_t directorFrame = 99;
    // From here the stamp comes from the callback and no longer from the counter, which still
    // stands at 15.
    rec_->setFrameSource([&] { return directorFrame; });
    AudioEngine::play2d("beep.wav");
    EXPECT_EQ(rec_->soundsOf("beep.wav").at(0).frame, 99u);
}

TEST_F(AudioEngineTest, VolumeIsClamped) {
    const struct {
        float asked, played;
    } rows[] = {{-1.0f, 0.0f},
                {0.0f, 0.0f},
                {0.5f, 0.5f},
                {1.0f, 1.0f},
                {7.0f, 1.0f},
                {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                {std::numeric_limits<float>::infinity(), 1.0f}};
    // The NaN row needs care: comparisons with NaN are false, so a plain minimum and maximum can
    // let it through. It has to end as silence, 0, while infinity ends at 1 just as 7 does.
    for (const auto& row : rows) {
        int h = AudioEngine::play2d("a.wav", false, row.asked);
        EXPECT_FLOAT_EQ(rec_->sound(h)->volume, row.played) << row.asked;
    }
}

TEST_F(AudioEngineTest, PausedSoundsStayPausedLaterSoundsPlay) {
    int loop = AudioEngine::play2d("idle.wav", true);
    int once = AudioEngine::play2d("jingle.mp3");
    // Stopped before pauseAll, so that one sound is live and one finished when the pause comes.
    AudioEngine::stop(once);
    AudioEngine::pauseAll();
    EXPECT_TRUE(rec_->sound(loop)->paused);
    EXPECT_FALSE(rec_->sound(once)->paused) << "a stopped sound is not paused";
    EXPECT_TRUE(rec_->audibleLoops().empty());

    int after = AudioEngine::play2d("idle.wav", true);
    ASSERT_EQ(rec_->audibleLoops().size(), 1u);
    EXPECT_EQ(rec_->audibleLoops()[0].handle, after);
    EXPECT_TRUE(rec_->sound(loop)->paused) << "nothing resumes paused sounds";

    AudioEngine::stopAll();
    EXPECT_FALSE(AudioEngine::isPlaying(after));
    EXPECT_FALSE(AudioEngine::isPlaying(loop));
}

TEST_F(AudioEngineTest, FailedPlaysAndEnd) {
    rec_->failFile("missing.wav");
    EXPECT_EQ(AudioEngine::play2d("missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stop(-1);  // a failed handle is safe to stop
    // A refused play leaves no record, so the count stays at 0 rather than 1.
    EXPECT_EQ(rec_->playCount("missing.wav"), 0);

    // setBackend shuts the old backend down; keep it alive to look at it.
    auto replacement = std::make_unique<RecordingAudioBackend>();
    auto* second = replacement.get();
    auto old = std::make_unique<RecordingAudioBackend>();
    auto* oldPtr = old.get();
    AudioEngine::setBackend(std::move(old));
    int h = AudioEngine::play2d("idle.wav", true);
    EXPECT_TRUE(oldPtr->isPlaying(h));
    // The old backend is questioned before this swap and not after it, since the engine owns it
    // and oldPtr does not keep it alive.
    AudioEngine::setBackend(std::move(replacement));
    AudioEngine::play2d("x.wav");
    EXPECT_EQ(second->playCount("x.wav"), 1);
    rec_ = second;
}
