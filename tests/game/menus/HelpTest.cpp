// SPDX-License-Identifier: MIT
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"

#include <SDL_keycode.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

// Runs the help screen and checks its texts, its slow upward scroll, what shows at first, and the
// ways it leads home: a key, the back button or a minute's wait. SetUp makes it the running scene
// and keeps the Help layer, the scene's first child, in a member shared by most tests. Tests that
// reset the Director build a scene of their own and use that one's layer instead. Positions are
// fractions of the 480 x 320 design, and sixty stepped frames make one second.
class HelpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Help::scene();
        Director::getInstance().runWithScene(scene);
        help = static_cast<Help*>(scene->getChildren().front());
    }
    void TearDown() override {
        dropView();
        GameFixture::TearDown();
    }
    // Looks at direct children only and keeps their order, which the tests rely on: index 0 is the
    // heading, and the lines follow from top to bottom. The picture is skipped by the cast.
    std::vector<Label*> labels() const {
        std::vector<Label*> found;
        for (Node* child : help->getChildren())
            if (auto* label = dynamic_cast<Label*>(child)) found.push_back(label);
        return found;
    }
    // Belongs to the scene started in SetUp, so it must not be used once the Director has been
    // reset.
    Help* help = nullptr;
};

TEST_F(HelpTest, SceneIsTaggedThree) { EXPECT_EQ(help->getParent()->getTag(), 3); }

TEST_F(HelpTest, TextsAreExactAndStartBelowTheScreen) {
    // Each text with its height as a fraction of the design's: -0.2 * 320 puts the first line at y
    // = -64. The texts must match Help's letter for letter, trailing spaces included.
    const std::vector<std::pair<std::string, float>> expected = {
        {"Instruction", -0.1f},
        {"Welcome to Haulix action game, wish this be interesting and enjoyable. ", -0.2f},
        {"*-Different levels. ", -0.4f},
        {"*-Drive defferent kinds of truck over the beutifful hills. ", -0.5f},
        {"*-Try to do not let your truck tire to contact TNT , it is dengerous. ", -0.7f},
        {"*-Drive carefully to do not loss loads , lossing too much load leads to game over. ", -0.9f},
        {"*-If you see explosive bulbs , try to run fast because it will explode and ruin the way. ", -1.1f},
        {"*-By completing each level the next level automatically become unlocked. ", -1.4f},
    };
    const auto found = labels();
    // Both lists are read with one index below, so a different count has to stop the test here.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i]->getString(), expected[i].first);
        EXPECT_FLOAT_EQ(found[i]->getPositionY(), expected[i].second * 320);
        EXPECT_LT(found[i]->getBoundingBox().getMaxY(), 0.f) << i;
    }
    EXPECT_EQ(found[0]->getColor(), Color3B(200, 84, 45));
    // Anchored at the middle of its top edge, a line grows downwards as it wraps, so its y is
    // where its first row begins. The wrapping width is 0.9 * 480 = 432.
    EXPECT_EQ(found[1]->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_FLOAT_EQ(found[1]->getDimensions().width, 0.9f * 480);
    EXPECT_EQ(help->line, found.back());
}

TEST_F(HelpTest, ThePictureAndEveryLineRiseTogetherAThirtiethOfTheHeightPerSecond) {
    // The picture leads the list, so index 0 in a failure message means the picture and 1 the
    // heading.
    std::vector<Node*> rising = {help->picture};
    for (Label* label : labels()) rising.push_back(label);
    ASSERT_NE(help->picture, nullptr);
    std::vector<Vec2> start;
    for (Node* node : rising) start.push_back(node->getPosition());
    for (int seconds : {1, 20}) {
        // The second round adds to the first: 60 frames, then 1140 more, make 20 seconds. Each
        // node should then be 10.67 and 213.33 units above its start.
        stepFrames(seconds == 1 ? 60 : 19 * 60);
        for (std::size_t i = 0; i < rising.size(); ++i) {
            // Measured from each node's own start, so one expected value serves them all and
            // proves that they keep their distances. The tolerance leaves room for rounding summed
            // over 1200 frames.
            EXPECT_NEAR(rising[i]->getPositionY() - start[i].y, seconds * 320.f / 30.f, 1e-2) << i << " at " << seconds;
            EXPECT_FLOAT_EQ(rising[i]->getPositionX(), start[i].x) << i;
        }
    }
}

namespace {
// A node's box in world coordinates, which can be compared with the visible rect however deep the
// node sits in the tree.
Rect worldBox(const Node* node) {
    const Size s = node->getContentSize();
    return transformRect(Rect(0, 0, s.width, s.height), node->getNodeToWorldTransform());
}

// Climbs from the node itself, so a node counts as inside itself; a null ancestor gives false.
bool inside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

// At first nothing but the picture over the whole window and the back button in its corner; the
// heading and the lines wait below the bottom edge, in the design's shape and the widest and the
// squarest windows.
TEST_F(HelpTest, OpensOnThePictureAndTheBackButtonAlone) {
    Director& director = Director::getInstance();
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{960, 640}, {2520, 1080}, {1024, 768}}) {
        const std::string frame = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_TRUE(director.createHeadlessView(width, height)) << frame;
        // The view is made first and the scene built afterwards, so that the layout is worked out
        // for this window and not the one before.
        director.reset();
        Scene* scene = Help::scene();
        director.runWithScene(scene);
        stepFrames(1);
        auto* opened = static_cast<Help*>(scene->getChildren().front());
        const Rect visible = director.getVisibleRect();
        ASSERT_NE(opened->picture, nullptr) << frame;
        const Rect picture = worldBox(opened->picture);
        // Half a unit of slack on each side allows for rounding when the picture is scaled to
        // cover the window.
        EXPECT_LE(picture.getMinX(), visible.getMinX() + 0.5f) << frame;
        EXPECT_GE(picture.getMaxX(), visible.getMaxX() - 0.5f) << frame;
        EXPECT_LE(picture.getMinY(), visible.getMinY() + 0.5f) << frame;
        EXPECT_GE(picture.getMaxY(), visible.getMaxY() - 0.5f) << frame;

        int labels = 0, backParts = 0;
        // A std::function, because the lambda calls itself by name. A hidden node returns before
        // its children are visited, which leaves out its whole branch.
        std::function<void(Node*)> walk = [&](Node* node) {
            if (!node->isVisible()) return;
            if (auto* label = dynamic_cast<Label*>(node)) {
                ++labels;
                EXPECT_LT(worldBox(label).getMaxY(), visible.getMinY()) << frame << " \"" << label->getString() << "\"";
            } else if (dynamic_cast<Sprite*>(node) && node != opened->picture &&
                       worldBox(node).intersectsRect(visible)) {
                // Sprites beyond the window's edge were passed over above; one that reaches into
                // view must hang under the back menu.
                EXPECT_TRUE(inside(node, opened->backMenu)) << frame << ": something besides the picture and back";
                ++backParts;
            }
            for (Node* child : node->getChildren()) walk(child);
        };
        walk(opened);
        // Without the count, labels that were missing or hidden would never reach the check in the
        // walk, and the test would pass.
        EXPECT_EQ(labels, 8) << frame << ": the heading and seven lines";
        EXPECT_GT(backParts, 0) << frame;
        const Rect back = worldBox(opened->backMenu->getChildren().front());
        // Gaps of less than a tenth of the window, measured from the left and from the top, place
        // the button in the upper left corner.
        EXPECT_LT(back.getMinX() - visible.getMinX(), 0.1f * visible.size.width) << frame;
        EXPECT_LT(visible.getMaxY() - back.getMaxY(), 0.1f * visible.size.height) << frame;
    }
}

// The back keys go home, and so does Enter on the back button, which has the focus from the start.
TEST_F(HelpTest, BackKeysAndTheFocusedBackButtonGoHome) {
    for (const int key : std::vector<int>{SDLK_ESCAPE, SDLK_BACKSPACE, pad::B, SDLK_RETURN}) {
        Director& director = Director::getInstance();
        // Each key gets a fresh help screen, since the key before it has already left the last
        // one.
        director.reset();
        Scene* scene = Help::scene();
        director.runWithScene(scene);
        stepFrames(1);
        director.getEventDispatcher().keyDown(key);
        director.getEventDispatcher().keyUp(key);
        stepFrames(1);
        Scene* running = director.getRunningScene();
        ASSERT_NE(running, scene) << key;
        EXPECT_NE(dynamic_cast<Home*>(running->getChildren().front()), nullptr) << key;
    }
}

TEST_F(HelpTest, GoesHomeAfterSixtySecondsOnlyOnce) {
    Director& director = Director::getInstance();
    // Calls the tick by hand with a time of 0, so the count goes by calls and not by elapsed time.
    // 59 calls leave one scene, the 60th pushes the second, and 139 more must push nothing.
    for (int second = 1; second < 60; ++second) help->secTimer(0);
    EXPECT_EQ(director.getSceneCount(), 1u);
    help->secTimer(0);
    EXPECT_EQ(director.getSceneCount(), 2u);
    for (int second = 61; second < 200; ++second) help->secTimer(0);
    EXPECT_EQ(director.getSceneCount(), 2u);
}

TEST_F(HelpTest, ItsOwnClockPushesHomeOnTheSixtiethTick) {
    Scene* helpScene = Director::getInstance().getRunningScene();
    // 3600 frames are exactly sixty seconds and the help screen still runs; the home screen takes
    // over on frame 3601. A change in when ticks fire or when a pushed scene takes over would move
    // that frame.
    stepFrames(60 * 60);
    EXPECT_EQ(Director::getInstance().getRunningScene(), helpScene);
    stepFrames(1);
    Scene* running = Director::getInstance().getRunningScene();
    ASSERT_NE(running, helpScene);
    EXPECT_NE(dynamic_cast<Home*>(running->getChildren().front()), nullptr);
}
