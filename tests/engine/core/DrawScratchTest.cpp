// SPDX-License-Identifier: MIT
#include "engine/core/DrawScratch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace engine;

class DrawScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawscratch::install();
        drawscratch::release();
    }
    void TearDown() override { drawscratch::release(); }
};

constexpr std::size_t kFrameBytes = 1280 * 720 * 4;

TEST_F(DrawScratchTest, ALargeBlockFreedWhileDrawingServesTheNextFramesRequest) {
    void* first = nullptr;
    {
        drawscratch::Frame frame(true);
        first = SDL_malloc(kFrameBytes);
        ASSERT_NE(first, nullptr);
        std::memset(first, 7, kFrameBytes);
        SDL_free(first);
    }
    EXPECT_GE(drawscratch::keptBytes(), kFrameBytes);
    drawscratch::Frame frame(true);
    // A smaller request fits the kept block; it must be whole and writable.
    void* again = SDL_malloc(kFrameBytes / 2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(drawscratch::keptBytes(), 0u);
    std::memset(again, 1, kFrameBytes / 2);
    SDL_free(again);
}

TEST_F(DrawScratchTest, NothingIsKeptOutsideAFrameOrWhenDisabledOrSmall) {
    struct Case {
        bool inFrame;
        bool enabled;
        std::size_t bytes;
    };
    for (const Case c : {Case{false, true, kFrameBytes}, Case{true, false, kFrameBytes}, Case{true, true, 4096}}) {
        {
            drawscratch::Frame frame(c.inFrame && c.enabled);
            SDL_free(SDL_malloc(c.bytes));
        }
        EXPECT_EQ(drawscratch::keptBytes(), 0u) << c.inFrame << c.enabled << " " << c.bytes;
    }
}

TEST_F(DrawScratchTest, KeptBytesStayBoundedAndLargerBlocksWin) {
    drawscratch::Frame frame(true);
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(SDL_malloc(kFrameBytes + static_cast<std::size_t>(i) * 65536));
    for (void* b : blocks) SDL_free(b);
    // One 1920 x 1080 frame and a little: never all twelve.
    EXPECT_LE(drawscratch::keptBytes(), std::size_t{1920 * 1080 * 4 + (1 << 20)});
    EXPECT_GT(drawscratch::keptBytes(), 2 * kFrameBytes);
    // The largest came last and is kept: a request as large finds it.
    void* largest = SDL_malloc(kFrameBytes + 11 * 65536);
    EXPECT_EQ(largest, blocks.back());
    SDL_free(largest);
    // Ordinary and calloc'd memory still works through the same functions.
    auto* zeroed = static_cast<unsigned char*>(SDL_calloc(1, kFrameBytes));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(zeroed[kFrameBytes - 1], 0);
    SDL_free(zeroed);
}

}  // namespace
