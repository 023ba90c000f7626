#pragma once
// Holds the pedals back while the crane's load comes to rest on the bed, so no press on any
// frame from the first can spoil the loading; then tells the player to go.

#include <cstdint>

namespace engine {
class Label;
class Node;
struct Rect;
}

class LevelCourse;

class StartGate {
public:
    // Frames after the drop before the truck may move at the earliest, and at the latest.
    static constexpr int kMinFrames = 30;
    static constexpr int kMaxFrames = 240;
    // An item counts as at rest below these speeds relative to the chassis (units/s, rad/s) ...
    static constexpr float kRestSpeed = 4.f;
    static constexpr float kRestSpin = 1.5f;
    // ... and the load as settled once every item has been at rest this many frames running.
    static constexpr int kCalmFrames = 12;

    // `hud` receives the read-out; the course's layer holds the load's items (tag 10 while on
    // board) and the truck they ride.
    void attach(engine::Node* hud, LevelCourse* course);
    // The word stands high in the middle of the visible part.
    void place(const engine::Rect& visible);
    // The load has just been dropped.
    void loaded() { loaded_ = true; }
    // One frame step; true once the truck may move.
    bool step();
    bool isOpen() const { return open_; }
    // Frames the gate has stepped since the drop; -1 before it.
    int framesSinceLoad() const { return loaded_ ? sinceLoad_ : -1; }

private:
    bool loadAtRest() const;
    void showGo();

    LevelCourse* course_ = nullptr;
    engine::Label* labels_[2] = {nullptr, nullptr};  // shadow, word
    bool loaded_ = false;
    bool open_ = false;
    int sinceLoad_ = 0;
    int calm_ = 0;
    int sinceOpen_ = 0;
};
