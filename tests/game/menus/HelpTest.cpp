/*
 * Checks the help screen, whose texts start below the screen and scroll up until the home screen
 * is pushed. The fixture runs the scene from Help::scene() and keeps its first child as the help
 * layer. Texts and positions are read from the labels in child order. The timing is tested twice,
 * by calling secTimer() directly and by letting frames run.
 */
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "game/level/InputMap.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"

using namespace engine;

class HelpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Help::scene();
        Director::getInstance().runWithScene(scene);
        help = static_cast<Help*>(scene->getChildren().front());
    }
    // Collects the labels in the order they were added and skips other children, so index i
    // matches row i of the expected texts.
    std::vector<Label*> labels() const {
        std::vector<Label*> found;
        for (Node* child : help->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) found.push_back(label);
        return found;
    }
    Help* help = nullptr;
};

TEST_F(HelpTest, SceneIsTaggedThree) { EXPECT_EQ(help->getParent()->getTag(), 3); }

TEST_F(HelpTest, TextsAreExactAndStartBelowTheScreen) {
    // Each number is a label's height as a share of the 320 high screen, so -0.1 means y = -32.
    // The strings are compared character by character, including spelling and trailing spaces, so
    // a change of wording has to be made here too.
    const std::vector<std::pair<std::string, float>> expected = {
        {"Instruction", -0.1f},
        {"Welcome to Haulix action game, wish this be interesting and enjoyable. ", -0.2f},
        {"*-Different levels. ", -0.4f},
        {"*-Drive defferent kinds of truck over the beutifful hills. ", -0.5f},
        {"*-Try to do not let your truck tire to contact TNT , it is dengerous. ", -0.7f},
        {"*-Drive carefully to do not loss loads , lossing too much load leads to game over. ", -0.9f},
        {"*-If you see explosive bulbs , try to run fast because it will explode and ruin the way. ", -1.1f},
        {"*-By completing each level the next level automatically become unlocked. ", -1.4f},
        {input::sentence(), -1.6f},
    };
    const auto found = labels();
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i]->getString(), expected[i].first);
        EXPECT_FLOAT_EQ(found[i]->getPositionY(), expected[i].second * 320);
        // The top edge counts, not just the position: even a text wrapped over several lines must
        // start fully out of sight.
        EXPECT_LT(found[i]->getBoundingBox().getMaxY(), 0.f) << i;
    }
    EXPECT_EQ(found[0]->getColor(), Color3B(200, 84, 45));
    EXPECT_EQ(found[1]->getAnchorPoint(), Vec2(0.5f, 1.f));
    // 432 of the 480 width, which is what makes the long texts wrap.
    EXPECT_FLOAT_EQ(found[1]->getDimensions().width, 0.9f * 480);
    EXPECT_EQ(help->line, found.back());
}

TEST_F(HelpTest, EverythingRisesAThirtiethOfTheHeightPerSecond) {
    const auto found = labels();
    stepFrames(60);
    const float y0 = -0.1f * 320;
    // One second moves a label by 320 / 30, about 10.67, so the heading goes from -32 to about
    // -21.33. The last label moves by the same amount, so the spacing holds.
    EXPECT_NEAR(found[0]->getPositionY(), y0 + 320.f / 30.f, 1e-3);
    EXPECT_NEAR(found.back()->getPositionY(), -1.6f * 320 + 320.f / 30.f, 1e-3);
}

TEST_F(HelpTest, GoesHomeAfterSixtySecondsOnlyOnce) {
    Director& director = Director::getInstance();
    // Makes 59 calls, one short of the limit, and the scene stack must still hold one scene.
    for (int second = 1; second < 60; ++second) help->secTimer(0);
    EXPECT_EQ(director.getSceneCount(), 1u);
    help->secTimer(0);
    EXPECT_EQ(director.getSceneCount(), 2u);
    // The timer goes on being called after the switch, and a second home screen must not be
    // pushed.
    for (int second = 61; second < 200; ++second) help->secTimer(0);
    EXPECT_EQ(director.getSceneCount(), 2u);
}

TEST_F(HelpTest, ItsOwnClockPushesHomeOnTheSixtiethTick) {
    Scene* helpScene = Director::getInstance().getRunningScene();
    // After 3600 frames the help scene is still the running one; the change shows one frame later.
    stepFrames(60 * 60);
    EXPECT_EQ(Director::getInstance().getRunningScene(), helpScene);
    stepFrames(1);
    Scene* running = Director::getInstance().getRunningScene();
    ASSERT_NE(running, helpScene);
    EXPECT_NE(dynamic_cast<Home*>(running->getChildren().front()), nullptr);
}
