// SPDX-License-Identifier: MIT
#pragma once
// Timed steps in fixed logic frames of 1/60 s. Intervals are counted in whole frames, so a
// 1 s step fires on every 60th frame exactly and a run replays identically.
//
// Steps belong to a target (usually a node) and are keyed by name; scheduling, unscheduling and
// destroying targets from inside a step is safe. A step scheduled during a frame first counts
// from the next frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr float FRAME_SECONDS = 1.f / 60.f;

    // Whole frames for an interval in seconds (rounded; at least 1 for a positive interval).
    static int framesForInterval(float seconds);

    // Fires every `intervalFrames` frames (0 = every frame); once only when `once` is set.
    // A key already scheduled for the target is replaced.
    void schedule(const void* target, const std::string& key, Callback callback, int intervalFrames, bool once);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    std::size_t scheduledCount() const;

    // Queues fn to run at the next update (any thread may call this).
    void performFunctionInMainThread(std::function<void()> fn);

    // One fixed frame: due steps in scheduling order, then queued functions.
    void update(float dt);
    // Forgets every step and queued function.
    void clear();

private:
    struct Entry {
        const void* target = nullptr;
        std::string key;
        Callback callback;
        int interval = 0;
        int counter = 0;
        bool once = false;
        bool dead = false;
    };
    void collectDead();

    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
