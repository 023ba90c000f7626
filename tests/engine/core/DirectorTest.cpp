// SPDX-License-Identifier: MIT
#include "CoreFixture.h"

#include "engine/core/Layer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SdlRenderer.h"

#include <string>
#include <vector>

using namespace engine;

TEST(ContentScaleFactor, FollowsTheFrameHeightAtLaunch) {
    struct Case {
        float height, factor;
    };
    const Case cases[] = {{320, 1.f},       {240, 1.f},       {321, 32.f / 15},  {640, 32.f / 15},
                          {768, 32.f / 15}, {769, 64.f / 15}, {1080, 64.f / 15}, {1536, 64.f / 15}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(chooseContentScaleFactor(c.height), c.factor) << c.height;
}

TEST(DesignResolution, NoBorderCoversTheFrameAndCropsOneAxis) {
    auto& d = Director::getInstance();
    ASSERT_TRUE(d.createHeadlessView(960, 800));
    d.setDesignResolutionSize(480, 320);
    // 960 x 800 against 480 x 320: scale 2.5 covers the height; the width overflows.
    EXPECT_FLOAT_EQ(d.getDesignScale(), 2.5f);
    // 960 / 2.5 leaves 384 of the 480 design units visible, so (480 - 384) / 2 = 48 are cropped at
    // either side.
    EXPECT_FLOAT_EQ(d.getVisibleSize().width, 384.f);
    EXPECT_FLOAT_EQ(d.getVisibleSize().height, 320.f);
    EXPECT_FLOAT_EQ(d.getVisibleOrigin().x, 48.f);
    EXPECT_FLOAT_EQ(d.getVisibleOrigin().y, 0.f);
    EXPECT_EQ(d.getWinSize(), Size(480, 320));
    // Frame pixels count y downwards and design units upwards, so the bottom left pixel corner (0,
    // 800) maps to the visible origin.
    const Vec2 p = d.convertFramePixelToDesign(0, 800);
    EXPECT_FLOAT_EQ(p.x, 48.f);
    EXPECT_FLOAT_EQ(p.y, 0.f);
    const Vec2 back = d.convertDesignToFramePixel({240, 160});
    EXPECT_FLOAT_EQ(back.x, 480.f);
    EXPECT_FLOAT_EQ(back.y, 400.f);
    d.destroyView();
}

namespace {
struct FrameCase {
    int width, height;
    float scale, visibleWidth, visibleHeight, pixelLeft, pixelTop;
};

// Each frame's scale and visible part, centred on the design area and on the frame, and the
// mapping of its top-left corner both ways.
void expectFrames(const std::vector<FrameCase>& cases) {
    auto& d = Director::getInstance();
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_TRUE(d.createHeadlessView(c.width, c.height));
        EXPECT_NEAR(d.getDesignScale(), c.scale, 1e-3);
        const Rect v = d.getVisibleRect();
        EXPECT_NEAR(v.size.width, c.visibleWidth, 1e-3);
        EXPECT_NEAR(v.size.height, c.visibleHeight, 1e-3);
        EXPECT_NEAR(v.getMidX(), 240.f, 1e-3);
        EXPECT_NEAR(v.getMidY(), 160.f, 1e-3);
        const Vec2 topLeft = d.convertDesignToFramePixel({v.getMinX(), v.getMaxY()});
        EXPECT_NEAR(topLeft.x, c.pixelLeft, 1e-2);
        EXPECT_NEAR(topLeft.y, c.pixelTop, 1e-2);
        const Vec2 back = d.convertFramePixelToDesign(topLeft.x, topLeft.y);
        EXPECT_NEAR(back.x, v.getMinX(), 1e-3);
        EXPECT_NEAR(back.y, v.getMaxY(), 1e-3);
    }
}
}  // namespace

// Inside the limits the frame is covered as without them; beyond, the limiting shape is shown
// whole, centred, with bars on two sides.
TEST(DesignResolution, AspectLimitsLetterboxFramesBeyondThem) {
    const std::vector<FrameCase> cases = {
        {960, 640, 2.f, 480.f, 320.f, 0.f, 0.f},                 // the design shape
        {1024, 768, 2.4f, 426.6667f, 320.f, 0.f, 0.f},           // 4:3, the narrowest: cropped only
        {1280, 720, 2.6667f, 480.f, 270.f, 0.f, 0.f},            // 16:9
        {2520, 1080, 5.25f, 480.f, 205.7143f, 0.f, 0.f},         // 21:9, the widest
        {400, 800, 0.9375f, 426.6667f, 320.f, 0.f, 250.f},       // 1:2: a 4:3 band across the middle
        {1800, 400, 1.9444f, 480.f, 205.7143f, 433.3333f, 0.f},  // 4.5:1: a 21:9 band
    };
    auto& d = Director::getInstance();
    d.setDesignResolutionSize(480, 320);
    d.setVisibleAspectLimits(4.f / 3.f, 21.f / 9.f);
    expectFrames(cases);
    d.setVisibleAspectLimits(0.f, 0.f);
    d.destroyView();
}

// Widening: a frame wider than the design keeps the design's whole height and shows more to the
// sides, up to the widest limit, beyond which that shape is letterboxed; narrower frames are
// cropped as before.
TEST(DesignResolution, WideFramesWidenUpToTheLimitAndLetterboxBeyondIt) {
    const std::vector<FrameCase> cases = {
        {960, 640, 2.f, 480.f, 320.f, 0.f, 0.f},            // the design shape
        {1024, 768, 2.4f, 426.6667f, 320.f, 0.f, 0.f},      // narrower: cropped at the sides
        {1920, 1080, 3.375f, 568.8889f, 320.f, 0.f, 0.f},   // 16:9
        {2560, 1080, 3.375f, 758.5185f, 320.f, 0.f, 0.f},   // 64:27
        {3440, 1440, 4.5f, 764.4445f, 320.f, 0.f, 0.f},     // 43:18
        {1800, 400, 1.25f, 768.f, 320.f, 420.f, 0.f},       // 4.5:1: a 12:5 band
        {400, 800, 0.9375f, 426.6667f, 320.f, 0.f, 250.f},  // 1:2: a 4:3 band
    };
    auto& d = Director::getInstance();
    d.setDesignResolutionSize(480, 320);
    d.setVisibleAspectLimits(4.f / 3.f, 12.f / 5.f);
    d.setWideFramesWiden(true);
    expectFrames(cases);
    d.setWideFramesWiden(false);
    d.setVisibleAspectLimits(0.f, 0.f);
    d.destroyView();
}

// The bars stay black though the scene draws over the whole design area.
TEST(DesignResolution, NothingIsDrawnInTheBars) {
    auto& d = Director::getInstance();
    d.reset();
    d.setDesignResolutionSize(480, 320);
    d.setVisibleAspectLimits(4.f / 3.f, 21.f / 9.f);
    ASSERT_TRUE(d.createHeadlessView(400, 800));
    Scene* scene = Scene::create();
    // The layer is far larger than the design area and is shifted to overlap it on every side, so
    // a black pixel cannot come from a gap in the scene.
    scene->addChild(LayerColor::create(Color3B::WHITE, 255, 2000.f, 2000.f));
    scene->getChildren().front()->setPosition(-800.f, -800.f);
    d.runWithScene(scene);
    d.renderFrame();
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = d.getRenderer()->readPixels(w, h);
    // The reads below index straight into the buffer, so a wrong size has to stop the test here.
    ASSERT_EQ(px.size(), 400u * 800u * 4u);
    auto red = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * 400 + x) * 4]; };
    // The band is 400 * 3 / 4 = 300 rows high, from 250 to 549. Rows 249 and 550 are the bar rows
    // right beside it.
    for (int y : {0, 100, 249, 550, 799}) EXPECT_EQ(red(200, y), 0) << "row " << y;
    for (int y : {250, 400, 549}) EXPECT_EQ(red(200, y), 255) << "row " << y;
    d.reset();
    d.setVisibleAspectLimits(0.f, 0.f);
    d.destroyView();
}

// A resize that moves the visible part tells the scenes once; one that does not, never.
TEST(DesignResolution, ScenesHearOfAMovedVisibleRectangleOnly) {
    struct Listening : Node {
        std::vector<Rect> heard;
        void onVisibleRectChanged(const Rect& visible) override {
            heard.push_back(visible);
            Node::onVisibleRectChanged(visible);
        }
    };
    auto& d = Director::getInstance();
    d.reset();
    d.setDesignResolutionSize(480, 320);
    ASSERT_TRUE(d.createHeadlessView(960, 640));
    Scene* scene = Scene::create();
    auto* parent = new Listening();
    parent->init();
    parent->autorelease();
    auto* child = new Listening();
    child->init();
    child->autorelease();
    parent->addChild(child);
    scene->addChild(parent);
    d.runWithScene(scene);

    // 960 x 640 and 480 x 320 are both 3:2, so only the scale changes and the visible rectangle
    // stays 480 x 320.
    ASSERT_TRUE(d.createHeadlessView(480, 320));  // the same shape: nothing moves
    EXPECT_TRUE(child->heard.empty());
    ASSERT_TRUE(d.createHeadlessView(1280, 720));
    // At 1280 x 720 the scale is 2.6667 and 720 / 2.6667 = 270 units stay visible in height. The
    // size is asserted first because front() needs an element.
    ASSERT_EQ(child->heard.size(), 1u);
    EXPECT_EQ(parent->heard, child->heard);
    EXPECT_NEAR(child->heard.front().size.height, 270.f, 1e-3);
    d.reset();
    d.destroyView();
}

using DirectorTest = CoreFixture;

TEST_F(DirectorTest, PushStartsTheSceneNextFrameAndReleasesTheCoveredOne) {
    auto& d = Director::getInstance();
    struct Probe : Scene {
        // Points at a flag in the test, which can still be read once the scene is gone. It must be
        // set before the scene can be destroyed, as the destructor writes through it.
        bool* destroyed = nullptr;
        ~Probe() override { *destroyed = true; }
    };
    // Replace the fixture's scene with one we can watch.
    bool firstDestroyed = false;
    auto* first = new Probe();
    first->init();
    first->autorelease();
    first->destroyed = &firstDestroyed;
    // This replaces the fixture's scene, so the scene member must not be used from here on.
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
    // The step was scheduled before the push, yet it never ran: the swap comes before the next
    // frame would reach the old scene's steps.
    EXPECT_EQ(oldSteps, 0);
    EXPECT_EQ(d.getSceneCount(), 1u);

    // Pushed scenes do not pile up; the count stays at 1 after each of the five.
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
    // With delay 0 the step fires in the first frame. It pushes a scene and removes its own node
    // while still running, and the swap must wait until the frame after.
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
    // A stopped director does not even count frames, whereas a paused one does. The ten lost
    // frames are not made up for after the restart.
    EXPECT_EQ(d.getTotalFrames(), 0u);
    d.startAnimation();
    stepFrames(10);
    EXPECT_EQ(steps, 10);
}

TEST_F(DirectorTest, PhysicsStepsAfterTheSchedulerAndNotWhilePaused) {
    struct Recorder : PhysicsWorld {
        Recorder(Scene* s, std::vector<std::string>* log) : PhysicsWorld(s), log_(log) {}
        // Does not call the base version, so nothing is simulated; only the time step and the
        // place in the frame are recorded.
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
    // Two frames logged four entries. The paused frames add neither steps nor physics.
    EXPECT_EQ(log.size(), 4u);
}
