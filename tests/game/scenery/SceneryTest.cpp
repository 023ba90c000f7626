// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/scenery/RuningHills.h"
#include "game/scenery/SnowLayer.h"
#include "game/scenery/SpritesForShow.h"
#include "game/scenery/TraficSign.h"

using namespace engine;

// Checks the scenery nodes inside a started scene: the drifting and wrapping hill strip, the snow,
// the road signs and the show sprites. SetUp stores the window size in W and H, and the hill and
// snow tests state positions as fractions of them, so they don't depend on one screen size. The
// hill tests share addHills and copies: they move the strip through its own sprites or through
// moveHills, let frames pass with stepFrames, then read the sprites back. The sign and sprite
// tests set the content scale before creating anything, because the resulting scale depends on it.
class SceneryTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene_ = startScene();
        W = Director::getInstance().getWinSize().width;
        H = Director::getInstance().getWinSize().height;
    }

    RuningHills* addHills() {
        RuningHills* hills = RuningHills::createRuningHills("greenHills.png");
        scene_->addChild(hills);
        return hills;
    }

    // The order is left, middle, right as the strip starts out, and the tests index into it on
    // that basis.
    std::vector<Sprite*> copies(RuningHills* h) const { return {h->firstHill, h->secondHill, h->thirdHill}; }

    Scene* scene_ = nullptr;
    float W = 0, H = 0;
};

TEST_F(SceneryTest, HillsStartAsThreeScreenWideCopies) {
    RuningHills* hills = addHills();
    ASSERT_NE(hills, nullptr);
    // Neighbours start exactly one W apart, which is also the width of each copy, so they meet
    // edge to edge.
    const float xs[] = {-0.5f * W, 0.5f * W, 1.5f * W};
    const auto c = copies(hills);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(c[i], nullptr);
        EXPECT_EQ(c[i]->getPosition(), Vec2(xs[i], 0.4f * H));
        EXPECT_NEAR(c[i]->getBoundingBox().size.width, W, 1e-3f);
        EXPECT_NEAR(c[i]->getBoundingBox().size.height, 0.6f * H, 1e-3f);
        EXPECT_EQ(hills->getChildren()[static_cast<std::size_t>(i)], c[i]);
    }
}

TEST_F(SceneryTest, HillsWrapOnlyStrictlyPastTheStrip) {
    RuningHills* hills = addHills();
    struct Case {
        float x, expected;
    };
    // The ends themselves stay put and half a unit beyond them jumps to the opposite end. With W
    // at 480, 720 stays while 720.5 becomes -240, and -240 stays while -240.5 becomes 720.
    const Case cases[] = {
        {1.5f * W, 1.5f * W},         {1.5f * W + 0.5f, -0.5f * W}, {-0.5f * W, -0.5f * W},
        {-0.5f * W - 0.5f, 1.5f * W}, {0.3f * W, 0.3f * W},
    };
    for (const Case& c : cases) {
        hills->secondHill->setPositionX(c.x);
        stepFrames(1);
        EXPECT_FLOAT_EQ(hills->secondHill->getPositionX(), c.expected) << c.x;
        EXPECT_FLOAT_EQ(hills->secondHill->getPositionY(), 0.4f * H);
    }
    // A wrapped copy lands on the fixed spot, even over a neighbour.
    hills->firstHill->setPositionX(1.5f * W + 10);
    // The 10 units of overshoot are dropped: the result is -0.5 W, not -0.5 W + 10.
    stepFrames(1);
    EXPECT_FLOAT_EQ(hills->firstHill->getPositionX(), -0.5f * W);
}

TEST_F(SceneryTest, MoveHillsDriftsOnlyWithOnePedal) {
    RuningHills* hills = addHills();
    // Returns the positions by value, so an earlier result stays a snapshot while the sprites move
    // on.
    auto xs = [&] {
        std::vector<float> out;
        for (Sprite* s : copies(hills)) out.push_back(s->getPositionX());
        return out;
    };
    const auto start = xs();

    hills->moveHills(-20, false, true);  // reversing: drift right
    stepFrames(60);
    EXPECT_NEAR(xs()[1], start[1] + 20.f, 1e-3f);
    EXPECT_NEAR(xs()[0], start[0] + 20.f, 1e-3f);
    // The right copy left the strip on the first frame and went round to the left end.
    EXPECT_LT(xs()[2], start[0] + 20.f);
    // The wrapped copy restarts at -0.5 W and drifts from there, but the distance of its first
    // frame was lost in the jump, so it ends short of the first copy.
    EXPECT_GT(xs()[2], -0.5f * W);

    const auto drifted = xs();
    hills->moveHills(0, true, false);
    stepFrames(60);
    EXPECT_EQ(xs(), drifted) << "speed 0 moves by nothing";

    // A new call stops the running move where it stands.
    hills->moveHills(40, true, false);
    stepFrames(30);
    for (int combo = 0; combo < 2; ++combo) {
        const auto before = xs();
        // The first pass presses both pedals and the second presses neither.
        hills->moveHills(40, combo == 0, combo == 0);
        stepFrames(30);
        EXPECT_EQ(xs(), before) << (combo == 0 ? "both pedals" : "no pedal");
        // No action may be left running, which a check of the positions alone would not show.
        for (Sprite* s : copies(hills)) EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SceneryTest, SnowFallsFromTheCentre) {
    SnowLayer* snow = SnowLayer::createSnowLayer();
    ASSERT_NE(snow, nullptr);
    ASSERT_EQ(snow->getChildrenCount(), 2u);
    for (Node* n : snow->getChildren()) {
        ASSERT_NE(dynamic_cast<ParticleSystem*>(n), nullptr);
        EXPECT_EQ(n->getPosition(), Vec2(0.5f * W, 0.5f * H));
        EXPECT_EQ(n->getLocalZOrder(), 1);
    }
}

TEST_F(SceneryTest, SignsStandOnTheirPointAtTheContentScale) {
    setContentScale(2.f);
    TraficSign* sign = TraficSign::createTraficSign("go.png", 0.2f, {120, 64});
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getParent(), nullptr);
    // The given scale is multiplied by the content scale: 0.2 * 2 = 0.4.
    EXPECT_FLOAT_EQ(sign->getScale(), 0.4f);
    const Rect box = sign->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinY(), 64.f);
    EXPECT_FLOAT_EQ(box.getMidX(), 120.f);
    // An empty box could also satisfy the two position checks, so the height must be above zero.
    EXPECT_GT(box.size.height, 0.f);
}

TEST_F(SceneryTest, ShowSpritesGoBehindOrInFront) {
    setContentScale(2.f);
    Node* course = Node::create();
    scene_->addChild(course);
    // The road keeps the default z order and is added first, yet must end up between the sprites
    // at -2 and 2.
    Node* road = Node::create();
    course->addChild(road);
    SpritesForShow().createSprite(course, "greenTree.png", {200, 50}, 0.5f, -2);
    SpritesForShow().createSprite(course, "kaktos.png", {300, 50}, 0.5f, 2);
    const auto& order = course->getChildren();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[1], road);
    auto* behind = dynamic_cast<Sprite*>(order[0]);
    auto* front = dynamic_cast<Sprite*>(order[2]);
    ASSERT_TRUE(behind && front);
    EXPECT_EQ(behind->getPosition(), Vec2(200, 50));
    EXPECT_FLOAT_EQ(behind->getScale(), 1.f);
    EXPECT_FLOAT_EQ(behind->getBoundingBox().getMinY(), 50.f);
    EXPECT_EQ(front->getAnchorPoint(), Vec2(0.5f, 0.f));
}
