// SPDX-License-Identifier: MIT
// A level is the same simulation in every window: launched as the program launches it, in frames
// of different sizes and shapes, and driven the same way, every body of the level ends in the
// same state to the last bit.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/input/Controls.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shell/AppDelegate.h"

#include <chipmunk/chipmunk.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Frame {
    int width, height;
};

// Everything the physics knows of each body, printed exactly (hexadecimal floating point).
std::vector<std::string> bodyStates(PhysicsWorld& world) {
    std::vector<std::string> states;
    for (PhysicsBody* body : world.getBodies()) {
        cpBody* b = body->getCpBody();
        if (!b) continue;
        const cpVect p = cpBodyGetPosition(b), v = cpBodyGetVelocity(b);
        std::ostringstream out;
        out << std::hexfloat << "mass " << cpBodyGetMass(b) << " moment " << cpBodyGetMoment(b) << " at " << p.x << ","
            << p.y << " angle " << cpBodyGetAngle(b) << " velocity " << v.x << "," << v.y << " spin "
            << cpBodyGetAngularVelocity(b) << " shapes " << body->getShapes().size();
        states.push_back(out.str());
    }
    return states;
}

}  // namespace

class WindowDeterminismTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        Director::getInstance().destroyView();
        GameFixture::TearDown();
    }

    // Launches level `level` in a frame of the given size, holds the accelerator from the first
    // frame for `frames` frames and answers the bodies' states.
    std::vector<std::string> drive(int level, Frame frame, int frames) {
        Director& director = Director::getInstance();
        director.reset();
        director.destroyView();
        EXPECT_TRUE(director.createHeadlessView(frame.width, frame.height));
        AppDelegate app;
        app.setFirstScene([level] { return createLevelScene(level); });
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        LevelScene* scene = LevelScene::fromScene(director.getRunningScene());
        if (!scene) {
            ADD_FAILURE() << "level " << level << " did not start";
            return {};
        }
        for (int i = 0; i < frames; ++i) {
            scene->getControls()->setPedals(true, false);
            director.stepFrame();
        }
        return bodyStates(*director.getRunningScene()->getPhysicsWorld());
    }
};

TEST_P(WindowDeterminismTest, EveryBodyEndsTheSameInEveryFrameSize) {
    const int level = GetParam();
    const Frame frames[] = {{480, 320}, {800, 600}, {1280, 720}, {2560, 1600}, {1800, 400}};
    const std::vector<std::string> reference = drive(level, frames[0], 600);
    ASSERT_GT(reference.size(), 10u);
    for (std::size_t i = 1; i < std::size(frames); ++i) {
        SCOPED_TRACE(std::to_string(frames[i].width) + "x" + std::to_string(frames[i].height));
        const std::vector<std::string> states = drive(level, frames[i], 600);
        ASSERT_EQ(states.size(), reference.size());
        for (std::size_t b = 0; b < states.size(); ++b) ASSERT_EQ(states[b], reference[b]) << "body " << b;
    }
}

// The trailer and pumpkins, the fifty oranges and the crates with the bulbs: the busiest courses.
INSTANTIATE_TEST_SUITE_P(Levels, WindowDeterminismTest, ::testing::Values(4, 8, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });
