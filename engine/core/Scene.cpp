#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build has no threads (starting one aborts the program): the job runs where it is
// started, before the scene's own step, which shares nothing with it.
class Scene::Worker {
  public:
    void start(const std::function<void()>& job) { job(); }
    void finish() {}
};
#else
// One thread that runs a job per frame. It waits a little spinning for the next job, since
// frames come back to back when the game catches up, and then sleeps.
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
    void start(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            job_ = std::move(job);
            done_.store(false, std::memory_order_relaxed);
            posted_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_one();
    }
    void finish() {
        while (!done_.load(std::memory_order_acquire)) std::this_thread::yield();
    }

  private:
    void loop() {
        std::uint64_t seen = 0;
        for (;;) {
            const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
            while (posted_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < spinUntil)
                std::this_thread::yield();
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || posted_.load(std::memory_order_acquire) != seen; });
                if (quit_) return;
                seen = posted_.load(std::memory_order_acquire);
                job = std::move(job_);
            }
            job();
            done_.store(true, std::memory_order_release);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    std::atomic<std::uint64_t> posted_{0};
    std::atomic<bool> done_{true};
    bool quit_ = false;
    std::thread thread_;
};
#endif

Scene::Scene() = default;

Scene::~Scene() {
    // Children go first: their bodies leave the world before it is destroyed.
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
    if (companions_.empty()) {
        if (physicsWorld_) physicsWorld_->step(dt);
        return;
    }
    // The list is not changed while the worker walks it: no step runs game code that adds or
    // removes companions.
    worker_->start([this, dt] {
        for (const RefPtr<Scene>& companion : companions_) companion->stepPhysics(dt);
    });
    if (physicsWorld_) physicsWorld_->step(dt);
    worker_->finish();
}

void Scene::addCompanion(Scene* companion) {
    if (!companion || companion == this) return;
    if (!worker_) worker_ = std::make_unique<Worker>();
    companions_.emplace_back(companion);
}

void Scene::removeCompanion(Scene* companion) {
    std::erase_if(companions_, [companion](const RefPtr<Scene>& c) { return c.get() == companion; });
}

}  // namespace engine
