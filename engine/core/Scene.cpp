#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

// One thread that runs a job per frame. It sleeps between jobs: a job is posted well before
// anyone waits for it, so waking takes nothing from the frame, and a thread spinning for the next
// one would burn a core for most of every frame the game waits for the display.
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
        }
        wake_.notify_one();
    }
    void finish() {
        // The job is usually done by now; when it is not, it is close to done.
        while (!done_.load(std::memory_order_acquire)) std::this_thread::yield();
    }

  private:
    void loop() {
        for (;;) {
            const std::function<void()>* job = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || job_; });
                if (quit_) return;
                job = std::exchange(job_, nullptr);
            }
            (*job)();
            done_.store(true, std::memory_order_release);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void()>* job_ = nullptr;
    std::atomic<bool> done_{true};
    bool quit_ = false;
    std::thread thread_;
};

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
                if (PhysicsWorld* world = companion.scene->getPhysicsWorld()) world->simulate(companionsDt_);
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
        if (PhysicsWorld* world = companion.scene->getPhysicsWorld()) world->moveNodesToBodies();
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
