// SPDX-License-Identifier: MIT
// Every screen in every window shape: each button lies inside the visible part of the window and
// both pedals stand in it, whether the screen was built in that window or the window took that
// shape while the screen was up; and a click on the window's pixels reaches the buttons.
#include "support/GameFixture.h"

#include "NodeBoxes.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/core/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "game/input/Controls.h"
#include "game/screens/GameOver.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/screens/Pause.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Start.h"
#include "game/scenery/RuningHills.h"
#include "game/scenery/SnowLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/shell/StoredSettings.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A level with snow falling, to see it reach the window's sides.
constexpr int kSnowyLevel = 4;

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }

const Shape kShapes[] = {
    {"4to3", 1024, 768},           {"3to2", 960, 640},   {"16to9", 1280, 720},
    {"21to9", 2520, 1080},         {"1to2", 400, 800},   {"Minimum", 480, 320},
    {"Strip", 1800, 400},          {"Tower", 400, 1000}, {"UltraWide", 2560, 1080},
    {"UltraWide1440", 3440, 1440},
};

bool insideScrollView(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (dynamic_cast<const ScrollView*>(n)) return true;
    return false;
}

// Half a unit of slack for rounding.
bool contains(const Rect& outer, const Rect& inner) {
    constexpr float e = 0.5f;
    return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
}

// What a screen's check sees: its buttons (a scroll view stands for the buttons it scrolls), and
// the pedals when there are some.
struct Found {
    std::vector<Rect> buttons;
    const Controls* controls = nullptr;
};

Found collect(Node* root) {
    Found found;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!shown(n)) return;
        if (auto* controls = dynamic_cast<Controls*>(n)) found.controls = controls;
        if (dynamic_cast<ScrollView*>(n)) {
            found.buttons.push_back(worldBox(n));
            return;
        }
        if (dynamic_cast<MenuItem*>(n) && !insideScrollView(n)) found.buttons.push_back(worldBox(n));
        for (Node* child : n->getChildren()) walk(child);
    };
    walk(root);
    return found;
}

}  // namespace

class ScreenLayoutTest : public GameFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The first visit to the home screen would open the help screen over it.
        settings().setBoolForKey(StoredSettings::kIsHelpShown, true);
    }
    void TearDown() override {
        Director::getInstance().destroyView();
        GameFixture::TearDown();
    }

    static void frameOf(int width, int height) {
        ASSERT_TRUE(Director::getInstance().createHeadlessView(width, height));
    }

    // Every button inside the visible rectangle and inside the frame; the pedals stand on its
    // bottom edge, inside it but for the foot of the pedal that hangs below.
    static void expectReachable(const std::string& screen, bool wantPedals) {
        SCOPED_TRACE(screen);
        Director& d = Director::getInstance();
        const Rect visible = d.getVisibleRect();
        const Size frame = d.getFrameSize();
        for (const Vec2& corner : {visible.origin, Vec2(visible.getMaxX(), visible.getMaxY())}) {
            const Vec2 px = d.convertDesignToFramePixel(corner);
            EXPECT_GE(px.x, -0.5f);
            EXPECT_LE(px.x, frame.width + 0.5f);
            EXPECT_GE(px.y, -0.5f);
            EXPECT_LE(px.y, frame.height + 0.5f);
        }
        const Found found = collect(d.getRunningScene());
        EXPECT_FALSE(found.buttons.empty());
        for (const Rect& box : found.buttons)
            EXPECT_TRUE(contains(visible, box)) << describe(box) << " outside " << describe(visible);
        ASSERT_EQ(found.controls != nullptr, wantPedals);
        if (!wantPedals) return;
        for (const Node* pedal : {static_cast<const Node*>(found.controls->getAcceleratorPedal()),
                                  static_cast<const Node*>(found.controls->getBrakePedal())}) {
            const Rect box = worldBox(pedal);
            EXPECT_GE(box.getMinX(), visible.getMinX()) << describe(box);
            EXPECT_LE(box.getMaxX(), visible.getMaxX()) << describe(box);
            EXPECT_LE(box.getMaxY(), visible.getMaxY()) << describe(box);
            // Its foot hangs below by a tenth of the visible height: two thirds of it show in the
            // design's own shape, more in wider ones, never less than 60 %.
            EXPECT_GE(box.getMaxY() - visible.getMinY(), 0.6f * box.size.height) << describe(box);
        }
    }

    struct Screen {
        const char* name;
        std::function<void()> open;
        bool pedals;
    };

    // Scenes are made after the reset, which drains the release pool.
    static void runScene(Scene* (*make)()) {
        Director::getInstance().reset();
        Director::getInstance().runWithScene(make());
    }

    static void openLevel() {
        runScene([] { return createLevelScene(1); });
        stepFrames(60);
    }

    static std::vector<Screen> screens() {
        return {
            {"start",
             [] {
                 runScene(Start::createScene);
                 stepFrames(130);
             },
             false},
            {"home",
             [] {
                 runScene(Home::createScene);
                 stepFrames(2);
             },
             false},
            {"home with its row of buttons open",
             [] {
                 runScene(Home::createScene);
                 stepFrames(2);
                 auto* home = dynamic_cast<Home*>(Director::getInstance().getRunningScene()->getChildren().front());
                 ASSERT_NE(home, nullptr);
                 home->inflateMenu(nullptr);
             },
             false},
            {"help",
             [] {
                 runScene(Help::scene);
                 stepFrames(2);
             },
             false},
            {"level", [] { openLevel(); }, true},
            {"pause menu",
             [] {
                 openLevel();
                 Pause::pauseGame(nullptr);
                 stepFrames(40);
                 ASSERT_TRUE(Director::getInstance().isPaused());
             },
             true},
            {"completed",
             [] {
                 openLevel();
                 Director::getInstance().getRunningScene()->addChild(GameOver::show(GameOver::kCompleted, 40, 3));
                 stepFrames(40);
             },
             true},
            {"game over",
             [] {
                 openLevel();
                 Director::getInstance().getRunningScene()->addChild(GameOver::show(GameOver::kLost, 40, 2));
                 stepFrames(40);
             },
             true},
            {"rating popup",
             [] {
                 openLevel();
                 Director::getInstance().getRunningScene()->addChild(RatingPopup::addRatingPopup(), 2);
                 stepFrames(30);
             },
             true},
        };
    }
};

TEST_P(ScreenLayoutTest, EveryButtonAndBothPedalsLieInTheVisiblePartOfAScreenBuiltInThisWindow) {
    const Shape shape = GetParam();
    frameOf(shape.width, shape.height);
    for (const Screen& screen : screens()) {
        screen.open();
        expectReachable(screen.name, screen.pedals);
    }
}

// A menu's backdrop keeps its picture's proportions in every window (a round sun stays round)
// and still covers the whole visible part.
TEST_P(ScreenLayoutTest, MenuBackdropsKeepTheirProportionsAndCoverTheWindow) {
    const Shape shape = GetParam();
    frameOf(shape.width, shape.height);
    for (const Screen& screen : screens()) {
        if (screen.pedals) continue;  // the level screens are not menus
        screen.open();
        // The backdrop: the largest picture directly in the screen's layer.
        const Sprite* backdrop = nullptr;
        float largest = 0.f;
        for (Node* layer : Director::getInstance().getRunningScene()->getChildren())
            for (Node* child : layer->getChildren())
                if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->isVisible()) {
                    const Rect box = worldBox(sprite);
                    if (box.size.width * box.size.height > largest) {
                        largest = box.size.width * box.size.height;
                        backdrop = sprite;
                    }
                }
        ASSERT_NE(backdrop, nullptr) << screen.name;
        const float sx = backdrop->getScaleX(), sy = backdrop->getScaleY();
        EXPECT_NEAR(sx / sy, 1.f, 0.01f) << screen.name << ": scaled " << sx << " x " << sy;
        const Rect box = worldBox(backdrop);
        const Rect visible = Director::getInstance().getVisibleRect();
        EXPECT_LE(box.getMinX(), visible.getMinX() + 0.5f) << screen.name;
        EXPECT_GE(box.getMaxX(), visible.getMaxX() - 0.5f) << screen.name;
        EXPECT_LE(box.getMinY(), visible.getMinY() + 0.5f) << screen.name;
        EXPECT_GE(box.getMaxY(), visible.getMaxY() - 0.5f) << screen.name;
    }
}

TEST_P(ScreenLayoutTest, EveryButtonAndBothPedalsFollowTheWindowIntoThisShape) {
    const Shape shape = GetParam();
    for (const Screen& screen : screens()) {
        frameOf(960, 640);
        screen.open();
        frameOf(shape.width, shape.height);
        stepFrames(1);
        expectReachable(std::string(screen.name) + " after a resize", screen.pedals);
        // And back: nothing is left where the other shape put it.
        frameOf(960, 640);
        stepFrames(1);
        expectReachable(std::string(screen.name) + " resized back", screen.pedals);
    }
}

// A level's sky keeps its proportions and fills the window, and its drifting hills and its snow
// reach both sides of it, however far the hills have drifted.
TEST_P(ScreenLayoutTest, ALevelsSkyHillsAndSnowFillTheWindow) {
    const Shape shape = GetParam();
    frameOf(shape.width, shape.height);
    runScene([] { return createLevelScene(kSnowyLevel); });
    stepFrames(2);
    auto* level = LevelScene::fromScene(Director::getInstance().getRunningScene());
    ASSERT_NE(level, nullptr);
    const Rect visible = Director::getInstance().getVisibleRect();

    ASSERT_NE(level->backdrop, nullptr);
    EXPECT_NEAR(level->backdrop->getScaleX() / level->backdrop->getScaleY(), 1.f, 0.01f);
    const Rect sky = worldBox(level->backdrop);
    EXPECT_TRUE(contains(sky, visible)) << describe(sky) << " short of " << describe(visible);

    RuningHills* hills = level->getHills();
    ASSERT_NE(hills, nullptr);
    // Drifting right for a while, then left: the copies wrap and bunch up on the way.
    for (int second = 0; second < 40; ++second) {
        hills->moveHills(second < 20 ? -37 : 53, second >= 20, second < 20);
        stepFrames(60);
        std::vector<std::pair<float, float>> spans;
        for (Node* copy : hills->getChildren()) {
            spans.emplace_back(worldBox(copy).getMinX(), worldBox(copy).getMaxX());
            for (Node* echo : copy->getChildren())
                spans.emplace_back(worldBox(echo).getMinX(), worldBox(echo).getMaxX());
        }
        std::sort(spans.begin(), spans.end());
        float reached = visible.getMinX();
        for (const auto& [from, to] : spans)
            if (from <= reached + 0.5f) reached = std::max(reached, to);
        EXPECT_GE(reached, visible.getMaxX() - 0.5f) << "second " << second;
    }

    const SnowLayer* snow = nullptr;
    for (Node* child : level->getChildren())
        if (auto* layer = dynamic_cast<SnowLayer*>(child)) snow = layer;
    ASSERT_NE(snow, nullptr);
    for (Node* n : snow->getChildren()) {
        auto* system = dynamic_cast<ParticleSystem*>(n);
        ASSERT_NE(system, nullptr);
        const float x = system->getParent()->convertToWorldSpace(system->getPosition()).x;
        const float half = system->getConfig().sourcePositionVariance.x;
        EXPECT_LE(x - half, visible.getMinX());
        EXPECT_GE(x + half, visible.getMaxX());
    }
}

namespace {
void clickPixel(const Vec2& px) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(px.x);
    e.button.y = static_cast<int>(px.y);
    Director::getInstance().getEventDispatcher().handleSdlEvent(e);
    Director::getInstance().stepFrame();
    e.type = SDL_MOUSEBUTTONUP;
    Director::getInstance().getEventDispatcher().handleSdlEvent(e);
    Director::getInstance().stepFrame();
}

Vec2 pixelCentre(const Node* node) {
    const Rect box = worldBox(node);
    return Director::getInstance().convertDesignToFramePixel({box.getMidX(), box.getMidY()});
}
}  // namespace

// A player clicking the window itself can pause a level and resume it in every shape.
TEST_P(ScreenLayoutTest, AClickOnTheWindowPausesALevelAndResumesIt) {
    const Shape shape = GetParam();
    frameOf(shape.width, shape.height);
    openLevel();
    Scene* running = Director::getInstance().getRunningScene();
    auto* level = LevelScene::fromScene(running);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->pauseMenu, nullptr);
    ASSERT_FALSE(level->pauseMenu->getChildren().empty());
    clickPixel(pixelCentre(level->pauseMenu->getChildren().front()));
    stepFrames(40);
    ASSERT_TRUE(Director::getInstance().isPaused());
    auto* pause = dynamic_cast<Pause*>(running->getChildByTag(Pause::kTag));
    ASSERT_NE(pause, nullptr);
    // Home, Replay, Resume.
    ASSERT_EQ(pause->menu->getChildrenCount(), 3u);
    clickPixel(pixelCentre(pause->menu->getChildren().back()));
    EXPECT_FALSE(Director::getInstance().isPaused());
    stepFrames(1);
    EXPECT_EQ(running->getChildByTag(Pause::kTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });
