// SPDX-License-Identifier: MIT
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build has no threads (starting one aborts the program): the job runs where it is
// started, which the one-frame-ahead order allows, as it shares nothing with the scene's world.
class Scene::Worker {
public:
    void start(const std::function<void()>* job) { (*job)(); }
    void finish() {}
};
#else
// One thread that runs a job per frame. Between the game's frames, a display refresh apart, it
// sleeps: a job is posted well before anyone waits for it, and spinning would burn a core for most
// of every frame. Jobs that come back to back (the game catching up) it waits for spinning, a
// little longer than the last gap, since waking a sleeping thread can take longer than the job.
class Scene::Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // The job must stay callable until finish() returns.
    void start(const std::function<void()>* job) {
        {
            std::lock_guard lock(mutex_);
            job_ = job;
            done_.store(false, std::memory_order_relaxed);
            posted_.store(true, std::memory_order_release);
        }
        wake_.notify_one();
    }
    void finish() {
        // The job is usually done by now; when it is not, it is close to done.
        while (!done_.load(std::memory_order_acquire)) std::this_thread::yield();
    }

private:
    void loop() {
        using Clock = std::chrono::steady_clock;
        constexpr Clock::duration kLongestSpin = std::chrono::microseconds(300);
        constexpr Clock::duration kShortestSpin = std::chrono::microseconds(100);
        Clock::duration lastGap = Clock::duration::max();
        Clock::time_point doneAt = Clock::now();
        for (;;) {
            if (lastGap < kLongestSpin) {
                const Clock::time_point until = doneAt + std::max(2 * lastGap, kShortestSpin);
                while (!posted_.load(std::memory_order_acquire) && Clock::now() < until) std::this_thread::yield();
            }
            const std::function<void()>* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || job_; });
                if (quit_) return;
                job = std::exchange(job_, nullptr);
                posted_.store(false, std::memory_order_relaxed);
            }
            lastGap = Clock::now() - doneAt;
            (*job)();
            doneAt = Clock::now();
            done_.store(true, std::memory_order_release);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void()>* job_ = nullptr;
    std::atomic<bool> posted_{false};
    std::atomic<bool> done_{true};
    bool quit_ = false;
    std::thread thread_;
};
#endif

Scene::Scene() = default;

Scene::~Scene() {
    // Children go first: their bodies leave the world before it is destroyed.
    finishCompanions();
    releaseChildrenNow();
    worker_.reset();
    delete physicsWorld_;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

void Scene::setPhysicsWorld(PhysicsWorld* world) {
    if (world == physicsWorld_) return;
    delete physicsWorld_;
    physicsWorld_ = world;
}

void Scene::stepPhysics(float dt) {
    if (physicsWorld_) physicsWorld_->step(dt);
    if (companions_.empty()) return;
    // The companions' frame, stepped ahead while the game drew and waited, ends here: their nodes
    // show this frame as this world's do.
    const bool wasAhead = companionsAhead_;
    finishCompanions();
    if (!wasAhead) {
        // Their first frame: nothing ran ahead yet.
        startCompanionFrame(dt);
        finishCompanions();
    }
    // Their next frame: its steps and actions now, its worlds on the worker until the next step.
    startCompanionFrame(dt);
}

void Scene::startCompanionFrame(float dt) {
    for (const Companion& companion : companions_) {
        Director::UseTimeline use(*companion.timeline);
        companion.timeline->update(dt);
    }
    // Made once: a frame allocates nothing to hand its job over.
    if (!companionsJob_)
        companionsJob_ = [this] {
            for (const Companion& companion : companions_)
                if (PhysicsWorld* world = companion.scene->getPhysicsWorld()) {
                    world->simulate(companionsDt_);
                    world->moveNodesToBodies();
                }
        };
    companionsDt_ = dt;
    companionsAhead_ = true;
    worker_->start(&companionsJob_);
}

void Scene::finishCompanions() {
    if (!companionsAhead_) return;
    worker_->finish();
    companionsAhead_ = false;
    for (const Companion& companion : companions_)
        if (PhysicsWorld* world = companion.scene->getPhysicsWorld()) world->moveNodesApart();
}

void Scene::addCompanion(Scene* companion, Director::Timeline& timeline) {
    if (!companion || companion == this) return;
    finishCompanions();
    if (!worker_) worker_ = std::make_unique<Worker>();
    companions_.push_back({companion, &timeline});
}

void Scene::removeCompanion(Scene* companion) {
    // Never while its world is stepping.
    finishCompanions();
    std::erase_if(companions_, [companion](const Companion& c) { return c.scene.get() == companion; });
}

}  // namespace engine
