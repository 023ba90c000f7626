// SPDX-License-Identifier: MIT
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Runs timed callbacks and queued functions from a frame-by-frame update. Steps live in an ordered
// list, and removing one only marks it dead while update is walking that list; the entry is erased
// once the walk ends, so a running callback never loses its own storage. The function queue has
// its own mutex, while the step list has none and belongs to the thread that calls update. An
// interval of 0.005 s rounds to 0 frames and is raised to 1, because 0 would mean every frame.
int Scheduler::framesForInterval(float seconds) {
    if (seconds <= 0.f) return 0;
    return std::max(1, static_cast<int>(std::lround(seconds * 60.f)));
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback, int intervalFrames, bool once) {
    unschedule(target, key);
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = std::max(0, intervalFrames);
    entry->once = once;
    entries_.push_back(std::move(entry));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& e : entries_)
        if (!e->dead && e->target == target && e->key == key) e->dead = true;
    if (!updating_) collectDead();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& e : entries_)
        if (e->target == target) e->dead = true;
    if (!updating_) collectDead();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->dead && e->target == target && e->key == key; });
}

std::size_t Scheduler::scheduledCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->dead; }));
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries appended by callbacks start counting next frame; the Entry objects stay put
    // (unique_ptr), so a callback may unschedule itself while it runs.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead) continue;
        float stepDt = dt;
        if (e->interval > 0) {
            // With an interval of 3 the counter goes 1, 2, 3 and fires on the third frame, passing
            // three frames' worth of dt.
            if (++e->counter < e->interval) continue;
            e->counter = 0;
            stepDt = dt * static_cast<float>(e->interval);
        }
        // Marked before the call, so isScheduled already answers false inside the callback, which
        // may schedule the same key again.
        if (e->once) e->dead = true;
        e->callback(stepDt);
    }
    updating_ = false;
    collectDead();

    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queued.swap(queue_);
    }
    // Runs with the mutex released, so a function may queue another without deadlock; that one
    // waits for the next update.
    for (auto& fn : queued) fn();
}

void Scheduler::clear() {
    if (updating_) {
        for (auto& e : entries_) e->dead = true;
    } else {
        entries_.clear();
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
}

void Scheduler::collectDead() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

}  // namespace engine
