// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace engine::drawscratch {

// SDL's software renderer allocates a surface for every smoothly scaled or clipped copy and
// frees it straight after. Those are megabytes each, so glibc (its mmap threshold pinned low by
// the Director) maps them fresh from the kernel and the kernel zeroes them: a large share of a
// software frame. While a frame is drawn, SDL's large blocks freed on the drawing thread are
// kept (a few, bounded in bytes) and handed back to its next large requests instead.

// Routes SDL's allocations through the keeper; safe at any time, since every block is still
// the C library's own.
void install();

// Marks the calling thread as drawing a frame for as long as it lives.
class Frame {
public:
    explicit Frame(bool enabled);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    bool enabled_;
};

// Frees every kept block (the view is gone, or memory is wanted back).
void release();

// Bytes of blocks kept between frames.
std::size_t keptBytes();

}  // namespace engine::drawscratch
