// SPDX-License-Identifier: MIT
#include "engine/core/DrawScratch.h"

#include <SDL.h>

#include <cstdlib>
#include <malloc.h>

namespace engine::drawscratch {

namespace {

// Below this glibc serves blocks from its heap anyway; the Director's mmap threshold.
constexpr std::size_t kLarge = 256 * 1024;
// One 1920 x 1080 frame and a little: most of a frame's scaled copies fit in the few blocks kept.
constexpr std::size_t kKeptLimit = 1920 * 1080 * 4 + (1 << 20);
constexpr int kSlots = 6;

struct Kept {
    void* block = nullptr;
    std::size_t size = 0;
};

// Touched only by a thread inside a Frame, and the Director draws on one thread.
Kept g_kept[kSlots];
std::size_t g_keptBytes = 0;
thread_local bool t_drawing = false;

void* keptMalloc(std::size_t size) {
    if (t_drawing && size >= kLarge) {
        int best = -1;
        for (int i = 0; i < kSlots; ++i)
            if (g_kept[i].block && g_kept[i].size >= size && (best < 0 || g_kept[i].size < g_kept[best].size)) best = i;
        if (best >= 0) {
            void* block = g_kept[best].block;
            g_keptBytes -= g_kept[best].size;
            g_kept[best] = {};
            return block;
        }
    }
    return std::malloc(size);
}

// The occupied slot with the smallest block, or -1.
int smallestKept() {
    int smallest = -1;
    for (int i = 0; i < kSlots; ++i)
        if (g_kept[i].block && (smallest < 0 || g_kept[i].size < g_kept[smallest].size)) smallest = i;
    return smallest;
}

void dropKept(int slot) {
    std::free(g_kept[slot].block);
    g_keptBytes -= g_kept[slot].size;
    g_kept[slot] = {};
}

// Where a freed block of this size may be kept: an empty slot, else the smallest one's if that
// block is smaller (dropped to make room), else -1.
int slotFor(std::size_t size) {
    for (int i = 0; i < kSlots; ++i)
        if (!g_kept[i].block) return i;
    const int smallest = smallestKept();
    if (g_kept[smallest].size >= size) return -1;
    dropKept(smallest);
    return smallest;
}

void keptFree(void* block) {
    if (!block) return;
    if (t_drawing) {
        const std::size_t size = malloc_usable_size(block);
        if (size >= kLarge && size <= kKeptLimit) {
            // Room is made by dropping the smallest kept blocks, never a larger one for this.
            while (g_keptBytes + size > kKeptLimit) {
                const int smallest = smallestKept();
                if (smallest < 0 || g_kept[smallest].size > size) break;
                dropKept(smallest);
            }
            if (g_keptBytes + size <= kKeptLimit) {
                if (const int slot = slotFor(size); slot >= 0) {
                    g_kept[slot] = {block, size};
                    g_keptBytes += size;
                    return;
                }
            }
        }
    }
    std::free(block);
}

void* plainCalloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void* plainRealloc(void* block, std::size_t size) { return std::realloc(block, size); }

}  // namespace

void install() { SDL_SetMemoryFunctions(keptMalloc, plainCalloc, plainRealloc, keptFree); }

Frame::Frame(bool enabled) : enabled_(enabled && !t_drawing) {
    if (enabled_) t_drawing = true;
}

Frame::~Frame() {
    if (enabled_) t_drawing = false;
}

void release() {
    for (int i = 0; i < kSlots; ++i)
        if (g_kept[i].block) dropKept(i);
}

std::size_t keptBytes() { return g_keptBytes; }

}  // namespace engine::drawscratch
