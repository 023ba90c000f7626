// SPDX-License-Identifier: MIT
#pragma once
// "LOADING" while the crane's load comes down onto the bed, "GO!" once it rests there. Only a
// word: the pedals drive the truck from the first frame, and a player who leaves before the load
// has landed leaves it behind.

#include <cstdint>

namespace engine {
class Label;
class Node;
struct Rect;
}

class LevelCourse;

class LoadingHint {
public:
    // Frames after the drop before "GO!" shows at the earliest, and at the latest.
    static constexpr int kMinFrames = 30;
    static constexpr int kMaxFrames = 240;
    // An item counts as at rest below these speeds relative to the body it rides on (units/s, rad/s) ...
    static constexpr float kRestSpeed = 4.f;
    static constexpr float kRestSpin = 1.5f;
    // ... and the load as settled once every item has been at rest this many frames running.
    static constexpr int kCalmFrames = 12;
    // How long after the drop the load is watched at all: a load still moving then is being
    // driven, and checking every item each frame for the rest of the run would buy nothing.
    static constexpr int kWatchFrames = 600;

    // `hud` receives the read-out; the course's layer holds the load's items (tag 10 while on
    // board) and the truck they ride.
    void attach(engine::Node* hud, LevelCourse* course);
    // The word stands high in the middle of the visible part.
    void place(const engine::Rect& visible);
    // The load has just been dropped.
    void loaded() { loaded_ = true; }
    // One frame step.
    void step();
    // "GO!" has been shown: the load came to rest, or the wait ran out.
    bool saidGo() const { return go_; }
    // Frames stepped since the drop; -1 before it.
    int framesSinceLoad() const { return loaded_ ? sinceLoad_ : -1; }
    // The frame after the drop from which the load has rested on its bed (kCalmFrames running);
    // -1 until then, and for good if it had not by kWatchFrames.
    int settledAt() const { return settledAt_; }

private:
    bool loadAtRest() const;
    void showGo();

    LevelCourse* course_ = nullptr;
    engine::Label* labels_[2] = {nullptr, nullptr};  // shadow, word
    bool loaded_ = false;
    bool go_ = false;
    int sinceLoad_ = 0;
    int calm_ = 0;
    int sinceGo_ = 0;
    int settledAt_ = -1;
};
