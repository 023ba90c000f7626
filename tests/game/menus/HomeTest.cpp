// SPDX-License-Identifier: MIT
#include "support/CatchingHost.h"
#include "support/GameFixture.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/ScrollView.h"
#include "game/records/BestRuns.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"
#include "game/menus/Toast.h"
#include "game/shell/DesktopHost.h"
#include "game/shell/Layout.h"
#include "game/shell/RecordingHost.h"
#include "game/shell/StoredSettings.h"

#include <cstdlib>
#include <iterator>

#include <SDL.h>
#include <SDL_keycode.h>

#include <string>
#include <vector>

using namespace engine;

// Checks the home screen through what it shows and what it leaves behind: badges and medals on the
// level cards, stored settings, sounds played, calls to the host and the scene running next. A
// test usually prepares the settings, opens the screen with openHome, presses something by method,
// key or tap, and looks at the result. Settings outlive a reset of the Director within a test, so
// opening the screen again acts as a later visit. The first opening writes the default settings,
// so a test that unlocks a level does it after that.
class HomeTest : public GameFixture {
protected:
    // Resets the Director first, so a Home pointer from an earlier call must not be used
    // afterwards.
    Home* openHome() {
        Director::getInstance().reset();
        Scene* scene = Home::createScene();
        Director::getInstance().runWithScene(scene);
        return static_cast<Home*>(scene->getChildren().front());
    }
    // The cache gives the same texture for the same name, so the tests tell pictures apart by
    // comparing pointers.
    static Texture* image(const char* name) { return TextureCache::getInstance().addImage(name); }
    // Returns the texture of the first child that is not a label, so the badge has to come before
    // any other sprite on the card. Null means the card has none.
    static Texture* badgeOf(Node* levelItem, bool pressed) {
        auto* item = static_cast<MenuItemSprite*>(levelItem);
        Node* sprite = pressed ? item->getSelectedImage() : item->getNormalImage();
        for (Node* child : sprite->getChildren())
            if (!dynamic_cast<Label*>(child)) return static_cast<Sprite*>(child)->getTexture();
        return nullptr;
    }
    // Looks the menu up by its tag every time, because switching the sound puts a new button in
    // place of the old.
    static Texture* soundImage(Home* home) {
        auto* menu = home->getChildByTag(Home::kSoundMenuTag);
        auto* item = static_cast<MenuItemSprite*>(menu->getChildren().front());
        return static_cast<Sprite*>(item->getNormalImage())->getTexture();
    }
    static Scene* running() { return Director::getInstance().getRunningScene(); }
};

TEST_F(HomeTest, FreshInstallOpensLevelOneOnlyAndShowsTheInstructionsOnce) {
    Home* home = openHome();
    // The default is the opposite of what is expected, so a key that was never written fails the
    // test.
    EXPECT_TRUE(settings().getBoolForKey("isItFirstTime", false));
    const auto& items = home->levelMenu->getChildren();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(levelCount()));
    EXPECT_EQ(badgeOf(items[0], false), image("play.png"));
    EXPECT_EQ(badgeOf(items[0], true), image("playCl.png"));
    // Levels count from 1 and cards from 0: level 2 is items[1]. A locked card shows the lock both
    // at rest and pressed.
    for (int level = 2; level <= levelCount(); ++level) {
        EXPECT_EQ(badgeOf(items[level - 1], false), image("lock.png")) << level;
        EXPECT_EQ(badgeOf(items[level - 1], true), image("lock.png")) << level;
    }
    EXPECT_EQ(soundImage(home), image("soundEnable.png"));

    Scene* homeScene = running();
    // Two seconds pass on the home screen, and the instructions take over on the very next frame,
    // 121.
    stepFrames(120);
    EXPECT_EQ(running(), homeScene);
    stepFrames(1);
    EXPECT_EQ(running()->getTag(), Help::kSceneTag);
    EXPECT_TRUE(settings().getBoolForKey("isHelpShown", false));

    // A later visit does not open them again.
    homeScene = openHome()->getScene();
    // Well past the 120 frames of the first visit, so instructions that were merely late would
    // still be caught.
    stepFrames(300);
    EXPECT_EQ(running(), homeScene);
}

TEST_F(HomeTest, SeedingHappensOnce) {
    openHome();
    // Changes two values the first opening wrote. Were the defaults written on every visit, level
    // 3 would be locked again and the sound back on.
    settings().setBoolForKey("isLockLevel3", false);
    settings().setBoolForKey("isSoundEnable", false);
    Home* again = openHome();
    EXPECT_FALSE(settings().getBoolForKey("isLockLevel3", true));
    // levelLocked counts from 0, so index 2 is level 3.
    EXPECT_FALSE(again->levelLocked[2]);
    EXPECT_EQ(badgeOf(again->levelMenu->getChildren()[2], false), image("play.png"));
    EXPECT_EQ(soundImage(again), image("soundDisable.png"));
}

TEST_F(HomeTest, LockedLevelDoesNothingAndAnOpenOneStarts) {
    // The locked card's answer is partly a sound, and it is counted below, so sound has to be on.
    setSoundEnabled(true);
    Home* home = openHome();
    Scene* homeScene = running();
    Node* card = home->levelMenu->getChildren()[1];
    // The card's place before any press, against which both the shake and the return are measured.
    const Vec2 rest = card->getPosition();
    home->openLevel(2);
    // Three frames are enough to be inside the shake, when the card must be off its place, and to
    // show that no level was opened.
    stepFrames(3);
    EXPECT_EQ(running(), homeScene);
    // It answers the press: a short sound, and its card shakes and comes back to its place.
    int locked = 0;
    for (const auto& e : audio().events())
        locked += e.kind == RecordingAudioBackend::Kind::Play && e.file == Home::kLockedSound;
    EXPECT_EQ(locked, 1);
    EXPECT_NE(card->getPosition().x, rest.x) << "shaking";
    home->openLevel(2);  // again mid-shake: it starts from its place, never walks away
    stepFrames(60);
    EXPECT_EQ(card->getPosition(), rest);
    home->openLevel(1);
    stepFrames(1);
    // Level 1 runs under tag 8 and level 10, in a later test, under 17: the level's number plus 7.
    EXPECT_EQ(running()->getTag(), 8);
    EXPECT_NE(LevelScene::fromScene(running()), nullptr);
}

// Back from a level, the focus is on the level asked for and the strip shows it.
TEST_F(HomeTest, ComesBackFocusedOnTheLevelAskedFor) {
    // Builds the scene itself because openHome has no way to pass on the level to come back to.
    Director::getInstance().reset();
    Scene* scene = Home::createScene(9);
    Director::getInstance().runWithScene(scene);
    auto* home = static_cast<Home*>(scene->getChildren().front());
    stepFrames(30);
    Node* card = home->levelMenu->getChildren()[8];
    EXPECT_EQ(home->focus->getFocused(), card);
    // The box is in the space of the card's parent, so its parent converts both ends; the strip's
    // scroll is then part of the result.
    const Rect box = card->getBoundingBox();
    const Vec2 left = card->getParent()->convertToWorldSpace(box.origin);
    const Vec2 right = card->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.origin.y));
    const Rect visible = Director::getInstance().getVisibleRect();
    EXPECT_GE(left.x, visible.getMinX());
    EXPECT_LE(right.x, visible.getMaxX()) << "level 9's card is in sight";
}

TEST_F(HomeTest, UnlockedLevelTenStartsOnceLevelNineIsDone) {
    // Opened once to write the defaults, so that the unlocking below is not overwritten, and then
    // again to read the change.
    openHome();
    settings().setBoolForKey("isLockLevel10", false);
    Home* home = openHome();
    // Only level 10's own lock counts here: levels 2 to 9 are still locked from the first opening.
    home->openLevel(10);
    stepFrames(1);
    EXPECT_EQ(running()->getTag(), 17);
}

TEST_F(HomeTest, SoundToggleFlushesEveryPressAndKeepsOneButton) {
    Home* home = openHome();
    std::vector<std::string> events;
    // Set after the screen is open, so that the defaults written on opening stay out of the list.
    settings().setObserver([&](UserDefault::Event e, const std::string& key, const std::string& value) {
        events.push_back(e == UserDefault::Event::Flush ? "flush" : key + "=" + value);
    });
    home->enableOrDisableSound(nullptr);
    stepFrames(1);
    EXPECT_FALSE(home->soundEnabled);
    // One menu under the tag after the press: the new button replaces the old one and does not lie
    // on top of it.
    EXPECT_EQ(allWithTag(home, Home::kSoundMenuTag).size(), 1u);
    EXPECT_EQ(soundImage(home), image("soundDisable.png"));
    home->enableOrDisableSound(nullptr);
    stepFrames(1);
    // The observer writes into a local vector, so it must be gone before the test ends.
    settings().setObserver(nullptr);
    EXPECT_TRUE(home->soundEnabled);
    EXPECT_EQ(allWithTag(home, Home::kSoundMenuTag).size(), 1u);
    EXPECT_EQ(soundImage(home), image("soundEnable.png"));
    // Each press writes its value and then flushes, in that order, so the choice is stored even if
    // the program ends right after.
    EXPECT_EQ(events, (std::vector<std::string>{"isSoundEnable=false", "flush", "isSoundEnable=true", "flush"}));
}

TEST_F(HomeTest, ShowHideSpreadsAndFoldsTheSmallButtons) {
    Home* home = openHome();
    const auto& items = home->otherButtonsMenu->getChildren();
    ASSERT_EQ(items.size(), 5u);
    for (Node* item : items) EXPECT_EQ(item->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(home->otherButtonsCollapsed);

    // The space between neighbours, from one's right edge to the next one's left; a negative value
    // means that they overlap. It reads the live positions, so it can be called again after every
    // press.
    auto gaps = [&] {
        std::vector<float> g;
        for (std::size_t i = 1; i < items.size(); ++i)
            g.push_back(items[i]->getBoundingBox().getMinX() - items[i - 1]->getBoundingBox().getMaxX());
        return g;
    };
    home->inflateMenu(nullptr);
    EXPECT_FALSE(home->otherButtonsCollapsed);
    // The middle button stays where it is and the others spread out on both sides of it, 0.03 *
    // 480 = 14.4 units apart.
    EXPECT_NEAR(items[2]->getPositionX(), 0.f, 1e-3);
    for (float gap : gaps()) EXPECT_NEAR(gap, 0.03f * 480, 1e-3);

    // The width is needed because folding again does not bring the buttons back to (0, 0), where
    // they began. They overlap by 14.4 plus half a width: buttons 40 wide would have gaps of
    // -34.4, which leaves their centres 5.6 apart.
    const float b = items[0]->getBoundingBox().size.width;
    home->inflateMenu(nullptr);
    EXPECT_TRUE(home->otherButtonsCollapsed);
    for (float gap : gaps()) EXPECT_NEAR(gap, -(0.03f * 480 + 0.5f * b), 1e-3);
}

TEST_F(HomeTest, HostButtonsAndCloseGoWhereTheySay) {
    Home* home = openHome();
    home->goRating(nullptr);
    home->goFacebook(nullptr);
    home->shareGame(nullptr);
    // The recorder keeps the calls in order, so this also shows that each button made a single
    // call and the right one.
    EXPECT_EQ(host().callNames(), (std::vector<std::string>{"rateGame", "openFacebook", "shareGame"}));
    home->help(nullptr);
    stepFrames(1);
    EXPECT_EQ(running()->getTag(), Help::kSceneTag);

    // Closing ends the audio engine, which drops its backend: watch it with one of our own.
    struct WatchedBackend : RecordingAudioBackend {
        explicit WatchedBackend(bool& shut) : shut_(shut) {}
        void shutdown() override { shut_ = true; }
        // Refers to a flag in the test because the backend itself is gone by the time the result
        // is read.
        bool& shut_;
    };
    bool shut = false;
    AudioEngine::setBackend(std::make_unique<WatchedBackend>(shut));
    // The first home screen has already given way to the instructions, so closing is tried on a
    // new one.
    Home* other = openHome();
    other->close(nullptr);
    EXPECT_TRUE(shut);
    EXPECT_TRUE(Director::getInstance().isEnding());
}

TEST_F(HomeTest, TouchesReachTheButtonsThroughTheScrollingStrip) {
    Home* home = openHome();
    stepFrames(1);
    // The sound switch in the lower right corner, at (456, 25.6) on the design.
    tap(Vec2(0.95f * 480, 0.08f * 320));
    EXPECT_FALSE(home->soundEnabled);

    Node* levelOne = home->levelMenu->getChildren().front();
    const Rect box = levelOne->getBoundingBox();
    // Converted through the menu, so the tap lands where the card is on the screen, with the
    // strip's scroll counted in.
    const Vec2 centre = home->levelMenu->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    // The point has to be on the screen, or a failing tap would say nothing about the button.
    ASSERT_GT(centre.x, 0.f);
    ASSERT_LT(centre.x, 480.f);
    tap(centre);
    stepFrames(1);
    EXPECT_EQ(running()->getTag(), 8);
}

TEST_F(HomeTest, KeysWalkTheStripWhichScrollsToShowTheFocus) {
    Home* home = openHome();
    auto& keys = Director::getInstance().getEventDispatcher();
    const auto& levels = home->levelMenu->getChildren();
    EXPECT_EQ(home->focus->getFocused(), levels.front());
    // No frame is stepped between the key and the checks, so the strip has to jump to the focused
    // card at once and not glide there.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        keys.keyDown(SDLK_RIGHT);
        ASSERT_EQ(home->focus->getFocused(), levels[i]);
        const Rect box = MenuFocus::worldBox(levels[i]);
        EXPECT_GE(box.getMinX(), 0.f) << i;
        EXPECT_LE(box.getMaxX(), 480.f) << i;
    }
    // Enter on a locked level opens nothing; on level 1 it starts the level.
    keys.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_EQ(running(), home->getScene());
    keys.keyDown(SDLK_HOME);  // not a key of ours: nothing moves
    EXPECT_EQ(home->focus->getFocused(), levels.back());
    // One press fewer than there are levels, which leads from the last card back to the first.
    for (std::size_t i = 1; i < levels.size(); ++i) keys.keyDown(SDLK_LEFT);
    keys.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_NE(LevelScene::fromScene(running()), nullptr);
}

TEST_F(HomeTest, TheWheelScrollsTheStripWithinItsEnds) {
    Home* home = openHome();
    // The menu sits in the strip's inner container, so the strip is two parents up. The cast gives
    // null if that nesting changes.
    auto* strip = dynamic_cast<ScrollView*>(home->levelMenu->getParent()->getParent());
    ASSERT_NE(strip, nullptr);
    auto& input = Director::getInstance().getEventDispatcher();
    const float start = strip->getInnerContainerPosition().x;
    // Rolling down moves the content left by one step, and so does a swipe with a positive x. The
    // half swipe after it makes 1.5 steps in all.
    input.scrolled(0.f, -1.f);  // rolled towards the player
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, start - ScrollView::WHEEL_STEP);
    input.scrolled(0.5f, 0.f);  // a touchpad's sideways swipe
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, start - 1.5f * ScrollView::WHEEL_STEP);
    // Far more turns than the strip is long, to run into its end. The content's right edge then
    // meets the window's: content 1200 wide would stop at 480 - 1200 = -720.
    for (int i = 0; i < 100; ++i) input.scrolled(0.f, -1.f);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 480.f - strip->getInnerContainerSize().width);
    for (int i = 0; i < 100; ++i) input.scrolled(0.f, 1.f);
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 0.f);
}

TEST_F(HomeTest, EscapePointsAtQuitAndTheSoundSwitchKeepsTheFocusWhenRebuilt) {
    Home* home = openHome();
    auto& keys = Director::getInstance().getEventDispatcher();
    // Escape only moves the focus to the quit button; leaving takes a second, deliberate press.
    keys.keyDown(SDLK_ESCAPE);
    EXPECT_EQ(home->focus->getFocused(), home->quitItem);
    EXPECT_FALSE(Director::getInstance().isEnding());
    // Along the bottom row: quit, the row's show/hide button, the sound switch.
    keys.keyDown(SDLK_RIGHT);
    EXPECT_EQ(home->focus->getFocused(), home->toggleItem);
    keys.keyDown(SDLK_RIGHT);
    MenuItem* sound = home->focus->getFocused();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getParent(), home->soundMenu);
    // The switch is rebuilt by this press, so the pointer taken above is no longer used: the focus
    // is looked up again and must be on the new button.
    keys.keyDown(SDLK_SPACE);
    EXPECT_EQ(soundImage(home), image("soundDisable.png"));
    EXPECT_EQ(home->focus->getFocused()->getParent(), home->soundMenu);
    keys.keyDown(SDLK_SPACE);
    EXPECT_EQ(soundImage(home), image("soundEnable.png"));
    // Unfolded, the row's buttons join the walk.
    keys.keyDown(SDLK_LEFT);
    keys.keyDown(SDLK_RETURN);
    EXPECT_FALSE(home->otherButtonsCollapsed);
    // The row's own show/hide button lies in the middle, so the first button to the right of the
    // focused one is share, with help after it.
    keys.keyDown(SDLK_RIGHT);  // share
    keys.keyDown(SDLK_RIGHT);  // help
    keys.keyDown(SDLK_RETURN);
    stepFrames(1);
    EXPECT_EQ(running()->getTag(), Help::kSceneTag);
}

// With or without the build's addresses: the five buttons, folded under the larger show/hide
// button; either show/hide button spreads them, the next press folds them.
TEST_F(HomeTest, EveryBuildShowsTheWholeFoldingRow) {
    // One host without any addresses and one with all three; the row must come out the same for
    // both.
    const DesktopHost::Addresses builds[] = {
        {},
        {"https://store.test/haulix", "https://social.test/haulix", "https://share.test/haulix"},
    };
    const char* const row[] = {"rate.png", "fb.png", "showButtons.png", "shareButton.png", "help.png"};
    for (const DesktopHost::Addresses& build : builds) {
        const std::string name = build.storePage.empty() ? "no addresses" : "addresses";
        // The host is put in place before the screen is opened, so that the buttons are made with
        // this one in charge.
        HostBridge::setCurrent(std::make_unique<CatchingHost>(build));
        Home* home = openHome();
        const auto& items = home->otherButtonsMenu->getChildren();
        ASSERT_EQ(items.size(), std::size(row)) << name;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(static_cast<Sprite*>(static_cast<MenuItemSprite*>(items[i])->getNormalImage())->getTexture(),
                      image(row[i]))
                << name << " " << i;
            EXPECT_FLOAT_EQ(items[i]->getScale(), 0.5f * kLayoutContentScale) << name;
        }
        ASSERT_NE(home->toggleItem, nullptr) << name;
        EXPECT_FLOAT_EQ(home->toggleItem->getScale(), 0.6f * kLayoutContentScale) << name;
        EXPECT_EQ(home->toggleItem->getParent(), home->toggleMenu);
        // The third button of the row is its own show/hide button, and while folded it lies hidden
        // under the larger one, whose menu is drawn above.
        EXPECT_EQ(home->rowToggleItem, items[2]);
        EXPECT_GT(home->toggleMenu->getLocalZOrder(), home->otherButtonsMenu->getLocalZOrder());

        auto gaps = [&] {
            std::vector<float> g;
            for (std::size_t i = 1; i < items.size(); ++i)
                g.push_back(items[i]->getBoundingBox().getMinX() - items[i - 1]->getBoundingBox().getMaxX());
            return g;
        };
        const float b = items[0]->getBoundingBox().size.width;
        for (Node* item : items) EXPECT_EQ(item->getPosition(), Vec2(0, 0)) << name;
        EXPECT_TRUE(home->otherButtonsCollapsed);
        // The larger button on top spreads them; the row's own copy, reachable now, folds them.
        for (MenuItem* press : {home->toggleItem, home->rowToggleItem, home->toggleItem, home->rowToggleItem}) {
            // Read before the press, as it decides which gap to expect. The four presses spread,
            // fold, spread and fold again, so each button is used twice and each always finds the
            // same state.
            const bool wasFolded = home->otherButtonsCollapsed;
            press->activate();
            EXPECT_EQ(home->otherButtonsCollapsed, !wasFolded) << name;
            const float expected = wasFolded ? 0.03f * 480 : -(0.03f * 480 + 0.5f * b);
            for (float gap : gaps()) EXPECT_NEAR(gap, expected, 1e-3) << name;
        }
    }
}

// The real clipboard holds the line, and the screen says so for a moment.
TEST_F(HomeTest, ShareCopiesTheProgressAndSaysCopied) {
    // SDL's clipboard works through its video subsystem; where that cannot start, the test is
    // skipped instead of failing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    auto owned = std::make_unique<CatchingHost>(DesktopHost::Addresses{});
    // Ownership moves to the bridge below, so this plain pointer is good only while that host
    // stays the current one.
    CatchingHost* desktop = owned.get();
    desktop->realClipboard = true;
    HostBridge::setCurrent(std::move(owned));
    // Writes the defaults now, so that opening the screen later does not lock level 2 again.
    StoredSettings::checkIsItFirstTime(settings());
    settings().setBoolForKey(StoredSettings::lockLevelKey(2), false);
    BestRuns::recordWin(settings(), levelData(1), 20, 1);
    Home* home = openHome();
    home->toggleItem->activate();
    // Index 3 in the row is the share button.
    static_cast<MenuItem*>(home->otherButtonsMenu->getChildren()[3])->activate();
    // SDL hands over a buffer that the caller must free, so the text is copied into a string
    // first.
    char* text = SDL_GetClipboardText();
    const std::string copied = text ? text : "";
    SDL_free(text);
    // Shut down before the first check, because a failing ASSERT returns at once and would leave
    // the subsystem running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(copied, DesktopHost::shareText(settings(), ""));
    EXPECT_NE(copied.find("2 of"), std::string::npos) << copied;
    // Sharing without addresses only copies: no page may be opened.
    EXPECT_TRUE(desktop->opened.empty());

    auto* note = dynamic_cast<Toast*>(findByTag(home, Toast::kTag));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Copied");
    stepFrames(1);
    // A picture is written only when the variable names a folder; an ordinary run leaves no file
    // behind.
    if (const char* dir = std::getenv("HAULIX_SCREENSHOT_DIR")) screenshot(std::string(dir) + "/home-copied.png");
}

TEST_F(HomeTest, EachLevelButtonShowsTheBestMedalWonThere) {
    // The defaults come first, or opening the screen would write them over the locks released
    // below.
    StoredSettings::checkIsItFirstTime(settings());
    BestRuns::recordWin(settings(), levelData(1), 20, 1);   // gold
    BestRuns::recordWin(settings(), levelData(2), 45, 4);   // silver
    BestRuns::recordWin(settings(), levelData(3), 80, 8);   // bronze
    BestRuns::recordWin(settings(), levelData(4), 500, 8);  // a win too slow for any medal
    settings().setBoolForKey(StoredSettings::lockLevelKey(2), false);
    settings().setBoolForKey(StoredSettings::lockLevelKey(3), false);
    settings().setBoolForKey(StoredSettings::lockLevelKey(4), false);
    Home* home = openHome();
    stepFrames(1);
    if (const char* dir = std::getenv("HAULIX_SCREENSHOT_DIR")) screenshot(std::string(dir) + "/home-medals.png");

    const auto& items = home->levelMenu->getChildren();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(levelCount()));
    // Collects every medal on one face of a card, of any of the three kinds, so a second medal or
    // a wrong one shows up as well as a missing one.
    auto medalsOn = [&](int level, bool pressed) {
        auto* item = static_cast<MenuItemSprite*>(items[level - 1]);
        std::vector<Texture*> found;
        for (Node* child : (pressed ? item->getSelectedImage() : item->getNormalImage())->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                for (Medal m : {Medal::Gold, Medal::Silver, Medal::Bronze})
                    if (sprite->getTexture() == image(BestRuns::medalImage(m).c_str()))
                        found.push_back(sprite->getTexture());
        return found;
    };
    const std::pair<int, Medal> expected[] = {{1, Medal::Gold}, {2, Medal::Silver}, {3, Medal::Bronze}};
    for (const auto& [level, medal] : expected)
        for (bool pressed : {false, true}) {
            const auto found = medalsOn(level, pressed);
            ASSERT_EQ(found.size(), 1u) << "level " << level;
            EXPECT_EQ(found[0], image(BestRuns::medalImage(medal).c_str())) << "level " << level;
        }
    // Level 4 was won without earning a medal, and levels 5 and 10 were never won: none of them
    // may show one.
    for (int level : {4, 5, 10}) EXPECT_TRUE(medalsOn(level, false).empty()) << "level " << level;
}

// A medal beside the number, not over it: the focus frame already crosses the digits.
TEST_F(HomeTest, TheMedalLeavesTheLevelNumberClear) {
    StoredSettings::checkIsItFirstTime(settings());
    BestRuns::recordWin(settings(), levelData(1), 20, 1);
    Home* home = openHome();
    auto* item = static_cast<MenuItemSprite*>(home->levelMenu->getChildren().front());
    for (Node* card : {item->getNormalImage(), item->getSelectedImage()}) {
        // Both start empty, and a width of 0 later means that the medal or the number was not
        // found on this card.
        Rect medal, number;
        for (Node* child : card->getChildren()) {
            if (dynamic_cast<Label*>(child))
                number = child->getBoundingBox();
            else if (static_cast<Sprite*>(child)->getTexture() == image(BestRuns::medalImage(Medal::Gold).c_str()))
                medal = child->getBoundingBox();
        }
        // An empty medal box would overlap nothing and pass the check below.
        ASSERT_GT(medal.size.width, 0.f);
        // The pressed card carries no number of its own: the normal one's is where it would be.
        if (number.size.width == 0.f)
            for (Node* child : item->getNormalImage()->getChildren())
                if (dynamic_cast<Label*>(child)) number = child->getBoundingBox();
        ASSERT_GT(number.size.width, 0.f);
        // Both boxes are measured from their card's own corner, so they can be compared without
        // converting them.
        EXPECT_FALSE(medal.intersectsRect(number));
        // Still on the card.
        EXPECT_GE(medal.getMinX(), 0.f);
        // The left and upper edges are the ones tested: the medal may touch them but not stick
        // out.
        EXPECT_LE(medal.getMaxY(), card->getContentSize().height);
    }
}
