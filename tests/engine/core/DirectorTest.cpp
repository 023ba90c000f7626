#include "CoreFixture.h"

#include "engine/core/Layer.h"
#include "engine/physics/PhysicsWorld.h"

#include <string>
#include <vector>

using namespace engine;

TEST(ContentScaleFactor, FollowsTheFrameHeightAtLaunch) {
    struct Case {
        float height, factor;
    };
    const Case cases[] = {{320, 1.f},        {240, 1.f},          {321, 32.f / 15},
                          {640, 32.f / 15},  {768, 32.f / 15},    {769, 64.f / 15},
                          {1080, 64.f / 15}, {1536, 64.f / 15}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(chooseContentScaleFactor(c.height), c.factor) << c.height;
}

TEST(DesignResolution, NoBorderCoversTheFrameAndCropsOneAxis) {
    auto& d = Director::getInstance();
    ASSERT_TRUE(d.createHeadlessView(960, 800));
    d.setDesignResolutionSize(480, 320);
    // 960 x 800 against 480 x 320: scale 2.5 covers the height; the width overflows.
    EXPECT_FLOAT_EQ(d.getDesignScale(), 2.5f);
    EXPECT_FLOAT_EQ(d.getVisibleSize().width, 384.f);
    EXPECT_FLOAT_EQ(d.getVisibleSize().height, 320.f);
    EXPECT_FLOAT_EQ(d.getVisibleOrigin().x, 48.f);
    EXPECT_FLOAT_EQ(d.getVisibleOrigin().y, 0.f);
    EXPECT_EQ(d.getWinSize(), Size(480, 320));
    const Vec2 p = d.convertFramePixelToDesign(0, 800);
    EXPECT_FLOAT_EQ(p.x, 48.f);
    EXPECT_FLOAT_EQ(p.y, 0.f);
    const Vec2 back = d.convertDesignToFramePixel({240, 160});
    EXPECT_FLOAT_EQ(back.x, 480.f);
    EXPECT_FLOAT_EQ(back.y, 400.f);
    d.destroyView();
}

using DirectorTest = CoreFixture;

TEST_F(DirectorTest, PushStartsTheSceneNextFrameAndReleasesTheCoveredOne) {
    auto& d = Director::getInstance();
    struct Probe : Scene {
        bool* destroyed = nullptr;
        ~Probe() override { *destroyed = true; }
    };
    // Replace the fixture's scene with one we can watch.
    bool firstDestroyed = false;
    auto* first = new Probe();
    first->init();
    first->autorelease();
    first->destroyed = &firstDestroyed;
    d.pushScene(first);
    stepFrames(1);
    ASSERT_EQ(d.getRunningScene(), first);
    ASSERT_EQ(d.getSceneCount(), 1u);

    int oldSteps = 0;
    first->schedule([&](float) { ++oldSteps; }, "old");
    Scene* second = Scene::create();
    d.pushScene(second);
    // Order of effects as with a push: the old scene runs out its frame.
    EXPECT_EQ(d.getRunningScene(), first);
    EXPECT_FALSE(second->isRunning());
    EXPECT_FALSE(firstDestroyed);
    stepFrames(1);
    EXPECT_EQ(d.getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(oldSteps, 0);
    EXPECT_EQ(d.getSceneCount(), 1u);

    for (int i = 0; i < 5; ++i) {
        d.pushScene(Scene::create());
        stepFrames(1);
    }
    EXPECT_EQ(d.getSceneCount(), 1u);
}

TEST_F(DirectorTest, PushFromInsideAButtonStepOfTheOldScene) {
    auto& d = Director::getInstance();
    Layer* menu = Layer::create();
    scene->addChild(menu);
    Scene* next = nullptr;
    menu->scheduleOnce(
        [&](float) {
            next = Scene::create();
            d.pushScene(next);
            menu->removeFromParent();
        },
        0.f, "press");
    stepFrames(1);
    EXPECT_EQ(d.getRunningScene(), scene);
    stepFrames(1);
    EXPECT_EQ(d.getRunningScene(), next);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothing) {
    auto& d = Director::getInstance();
    int steps = 0;
    scene->schedule([&](float) { ++steps; }, "s");
    d.stopAnimation();
    stepFrames(10);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(d.getTotalFrames(), 0u);
    d.startAnimation();
    stepFrames(10);
    EXPECT_EQ(steps, 10);
}

TEST_F(DirectorTest, PhysicsStepsAfterTheSchedulerAndNotWhilePaused) {
    struct Recorder : PhysicsWorld {
        Recorder(Scene* s, std::vector<std::string>* log) : PhysicsWorld(s), log_(log) {}
        void step(float dt) override {
            EXPECT_FLOAT_EQ(dt, 1.f / 60);
            log_->push_back("physics");
        }
        std::vector<std::string>* log_;
    };
    std::vector<std::string> log;
    scene->setPhysicsWorld(new Recorder(scene, &log));
    scene->schedule([&](float) { log.push_back("step"); }, "s");
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "physics", "step", "physics"}));
    Director::getInstance().pause();
    stepFrames(2);
    EXPECT_EQ(log.size(), 4u);
}
