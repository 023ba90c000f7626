// SPDX-License-Identifier: MIT
#include "support/CatchingHost.h"
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "game/records/BestRunFile.h"
#include "game/input/Controls.h"
#include "game/screens/GameOver.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Toast.h"
#include "game/shell/DesktopHost.h"
#include "game/shell/ShippedPage.h"
#include "game/shell/HostBridge.h"

#include <memory>
#include "game/shell/RecordingHost.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

// Splits the seconds into hours, minutes and seconds without padding, each pair joined by " :".
// 3725 is 1 * 3600 + 2 * 60 + 5 and so reads "1 :2 :5". The rows for 0, 1 and 2 pin the low end:
// one second reads the same as zero, and counting shows from two on.
TEST(GameOverRunTime, FormatsHoursMinutesSecondsWithoutLeadingZeros) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case c : {Case{3725, "1 :2 :5"}, Case{75, "0 :1 :15"}, Case{0, "0 :0 :0"}, Case{1, "0 :0 :0"},
                         Case{2, "0 :0 :2"}, Case{3600, "1 :0 :0"}, Case{59, "0 :0 :59"}}) {
        EXPECT_EQ(GameOver::formatRunTime(c.seconds), c.text) << c.seconds;
    }
}

// Shared steps for tests that build the result screen directly, without playing a level first.
// Button handlers are called as plain methods with a null sender, so no touch input is involved.
class GameOverTest : public GameFixture {
protected:
    // The scene tag carries the level as level number plus 7: tag 8 is level 1, tag 10 is level 3.
    // It is set before the screen is built, because the buttons later work out the level to start
    // from the scene. The scene holds the screen, so the returned pointer is only good while that
    // scene lives.
    GameOver* showOn(int sceneTag, int code, int seconds, int loads) {
        startScene()->setTag(sceneTag);
        GameOver* result = GameOver::show(code, seconds, loads);
        scene()->addChild(result);
        return result;
    }
    // Each comparison adds 0 or 1, so the sum is the number of pause-all requests the recording
    // backend has seen.
    static int pauseAlls(const RecordingAudioBackend& audio) {
        int n = 0;
        for (const auto& e : audio.events()) n += e.kind == RecordingAudioBackend::Kind::PauseAll;
        return n;
    }
    // Callers press a button first. The frame stepped here lets the director bring in the scene
    // that press asked for, before it is read.
    static Scene* runningAfterPush() {
        stepFrames(1);
        return Director::getInstance().getRunningScene();
    }
};

TEST_F(GameOverTest, CompletedShowsReceivedLoadsAndPausesSounds) {
    GameOver* result = showOn(9, GameOver::kCompleted, 75, 3);
    // The screen tags itself, which is how other code can find it among the scene's children.
    EXPECT_EQ(result->getTag(), 1);
    EXPECT_EQ(result->titleLabel->getString(), "Completed");
    EXPECT_EQ(result->titleLabel->getColor(), Color3B(3, 250, 3));
    EXPECT_EQ(result->detailLabel->getString(), "Received Load: 3");
    EXPECT_EQ(result->detailLabel->getColor(), Color3B::BLUE);
    // 75 seconds is one minute and 15 seconds.
    EXPECT_EQ(result->timeLabel->getString(), "0 :1 :15");
    EXPECT_EQ(result->menu->getChildrenCount(), 2u);
    // Exactly one request: a finished run silences the level's sounds once, not once per label or
    // button.
    EXPECT_EQ(pauseAlls(audio()), 1);
}

TEST_F(GameOverTest, LostShowsFallenLoadsInRed) {
    // The same fourth argument that a win words as received loads is worded as fallen loads here.
    GameOver* result = showOn(8, GameOver::kLost, 3725, 1);
    EXPECT_EQ(result->titleLabel->getString(), "Game Over");
    EXPECT_EQ(result->titleLabel->getColor(), Color3B(250, 3, 3));
    EXPECT_EQ(result->detailLabel->getString(), "Fallen Load: 1");
    EXPECT_EQ(result->detailLabel->getColor(), Color3B::RED);
    EXPECT_EQ(result->timeLabel->getString(), "1 :2 :5");
}

TEST_F(GameOverTest, OtherCodesKeepHyphensAndMakeNoButtons) {
    // 3 is neither the won nor the lost code. The title keeps its placeholder, the four loads are
    // not mentioned, and without a known outcome there are no buttons and no sound pause.
    GameOver* result = showOn(8, 3, 10, 4);
    EXPECT_EQ(result->titleLabel->getString(), "---------");
    EXPECT_EQ(result->detailLabel->getString(), "");
    EXPECT_EQ(result->menu->getChildrenCount(), 0u);
    EXPECT_EQ(pauseAlls(audio()), 0);
}

TEST_F(GameOverTest, AdvertisementIsAskedForOnTheNextUpdateNotDuringBuilding) {
    GameOver* result = showOn(8, GameOver::kLost, 10, 1);
    // Still zero after the screen has been built and added to the scene, so the request cannot
    // come from either step.
    EXPECT_EQ(host().count("showAds"), 0);
    stepFrames(1);
    EXPECT_EQ(host().count("showAds"), 1);
    // Title slides down from above, buttons up from below, in 0.5 s.
    stepFrames(30);
    // With a 480 by 320 view the title rests at (240, 240) and the buttons at (240, 96). The 30
    // frames make up the 0.5 s slide at 60 frames a second.
    EXPECT_EQ(result->titleLabel->getPosition(), Vec2(240, 0.75f * 320));
    EXPECT_EQ(result->menu->getPosition(), Vec2(240, 0.3f * 320));
    // The request is made once; 30 further updates do not repeat it.
    EXPECT_EQ(host().count("showAds"), 1);
}

TEST_F(GameOverTest, NextAfterTheLastLevelStartsItAgain) {
    const int last = levelCount();
    // There is no level after the last, so the tag must stay at last + 7 instead of moving to last
    // + 8.
    GameOver* result = showOn(last + 7, GameOver::kCompleted, 50, 4);
    result->nextLevel(nullptr);
    Scene* next = runningAfterPush();
    EXPECT_EQ(next->getTag(), last + 7);
    // Stops the test here on a null level, since the next line dereferences it.
    ASSERT_NE(LevelScene::fromScene(next), nullptr);
    EXPECT_EQ(LevelScene::fromScene(next)->levelData().level, last);
}

TEST_F(GameOverTest, NextStartsTheFollowingLevelAndReplayTheSame) {
    // Tag 9 is level 2, so the next level must carry tag 10.
    GameOver* won = showOn(9, GameOver::kCompleted, 50, 4);
    won->nextLevel(nullptr);
    EXPECT_EQ(runningAfterPush()->getTag(), 10);

    // A fresh scene with its own tag, so replay is judged by 12 and not by what the first half
    // left running.
    GameOver* lost = showOn(12, GameOver::kLost, 50, 3);
    lost->replay(nullptr);
    EXPECT_EQ(runningAfterPush()->getTag(), 12);
}

// Building the new level counts one more level start before the check reads "sessionTime".
TEST_F(GameOverTest, RatingPopupComesOnceFourLevelStartsAreCounted) {
    struct Case {
        int storedBefore;
        bool rated, declined, popup;
    };
    // The count rises by one before the check: 2 becomes 3 and stays quiet, 3 becomes 4 and asks.
    // The rows with 9 are well past the limit, so only the rated or declined flag can hold the
    // popup back.
    for (const Case c : {Case{2, false, false, false}, Case{3, false, false, true}, Case{9, true, false, false},
                         Case{9, false, true, false}}) {
        // All three keys are written for each row, because the settings keep what an earlier row
        // or the popup stored.
        settings().setIntegerForKey("sessionTime", c.storedBefore);
        settings().setBoolForKey("isRated", c.rated);
        settings().setBoolForKey("userDontWantToRate", c.declined);
        GameOver* lost = showOn(8, GameOver::kLost, 5, 1);
        lost->replay(nullptr);
        Scene* next = runningAfterPush();
        EXPECT_EQ(settings().getIntegerForKey("sessionTime"), c.storedBefore + 1);
        Node* popup = next->getChildByTag(RatingPopup::kTag);
        EXPECT_EQ(popup != nullptr, c.popup) << c.storedBefore << c.rated << c.declined;
        // Three of the four rows expect no popup, so its order is read only when there is one.
        if (popup) {
            EXPECT_EQ(popup->getLocalZOrder(), 2);
        }
    }
}

// A pause menu opened over the result screen pauses the director; whichever button leaves the
// result screen, the next screen must run.
TEST_F(GameOverTest, EveryButtonLeavesTheDirectorRunning) {
    using Press = void (GameOver::*)(Ref*);
    // Each row pairs an outcome with a handler that its screen offers, held as a member pointer so
    // that one loop can press them all.
    const struct {
        int code;
        Press press;
        const char* name;
    } cases[] = {{GameOver::kLost, &GameOver::replay, "replay"},
                 {GameOver::kLost, &GameOver::goHome, "home after a loss"},
                 {GameOver::kCompleted, &GameOver::nextLevel, "next"},
                 {GameOver::kCompleted, &GameOver::goHome, "home after a win"}};
    for (const auto& c : cases) {
        GameOver* result = showOn(8, c.code, 5, 1);
        // Pausing directly leaves the director as an opened pause menu would.
        Director::getInstance().pause();
        (result->*c.press)(nullptr);
        // Checked before any frame is stepped: the handler itself has to resume the director.
        EXPECT_FALSE(Director::getInstance().isPaused()) << c.name;
        stepFrames(2);
    }
}

// A build that names no store asks as well: its rate button opens the page shipped with the game,
// and a missing browser is told on the level under the popup.
TEST_F(GameOverTest, ABuildWithoutAddressesAsksAtTheFourthStartAndItsRateButtonOpensThePage) {
    for (const HostBridge::Result browser : {HostBridge::Result::Shown, HostBridge::Result::NoBrowser}) {
        auto owned = std::make_unique<CatchingHost>(DesktopHost::Addresses{});
        // The bridge takes ownership below, so this plain pointer is kept to steer and inspect the
        // host. The next pass installs another host, so it must not be used beyond this one.
        CatchingHost* desktop = owned.get();
        desktop->browserAnswer = browser;
        HostBridge::setCurrent(std::move(owned));
        // One start short of the limit; the replay below makes it four.
        settings().setIntegerForKey("sessionTime", 3);
        settings().setBoolForKey("isRated", false);
        GameOver* lost = showOn(8, GameOver::kLost, 5, 1);
        lost->replay(nullptr);
        Scene* next = runningAfterPush();
        EXPECT_EQ(settings().getIntegerForKey("sessionTime"), 4);
        auto* popup = dynamic_cast<RatingPopup*>(next->getChildByTag(RatingPopup::kTag));
        ASSERT_NE(popup, nullptr);
        // The picture is taken only when the variable names a folder, and only in the first pass,
        // so an ordinary run writes nothing.
        if (const char* dir = std::getenv("HAULIX_SCREENSHOT_DIR"); dir && browser == HostBridge::Result::Shown)
            screenshot(std::string(dir) + "/rating-popup.png");

        popup->rateGame(nullptr);
        // The game counts as rated once the button is pressed, even when no browser could be
        // opened.
        EXPECT_TRUE(settings().getBoolForKey("isRated", false));
        // Comparing the whole list also proves that the page was opened once and nothing else was.
        EXPECT_EQ(desktop->opened, std::vector<std::string>{shipped_page::address(DesktopHost::kRateAndFollowPage)});
        auto* note = dynamic_cast<Toast*>(next->getChildByTag(Toast::kTag));
        // A missing toast compares as empty text, so one line serves both browser answers.
        EXPECT_EQ(note ? note->text() : "", Toast::noteFor(browser));
        stepFrames(1);
        EXPECT_EQ(next->getChildByTag(RatingPopup::kTag), nullptr);
    }
}

TEST_F(GameOverTest, ANewBestShowsItsBurstThatSettlesAndAWatchButton) {
    GameOver* screen = showOn(10, GameOver::kCompleted, 40, 8);  // level 3
    // The outcome is filled in by hand, so no win has to be stored: 40 seconds now against a
    // standing best of 50.
    BestRuns::Outcome outcome;
    outcome.before = {true, 50, 8, Medal::Bronze};
    outcome.medal = Medal::Silver;
    outcome.newBestTime = true;
    screen->addRecords(3, outcome, true, false, "");
    ASSERT_NE(screen->newBestBurst, nullptr);
    EXPECT_EQ(screen->bestLabel->getString(), "Best 0 :0 :40");
    EXPECT_EQ(screen->menu->getChildren().size(), 3u) << "Home, Next and Watch";
    // Read before any frame runs, as the size the animation has to come back to.
    const float rest = screen->newBestBurst->getScale();
    stepFrames(10);
    EXPECT_GT(screen->newBestBurst->getScale(), rest) << "the burst swells";
    stepFrames(60);
    EXPECT_FLOAT_EQ(screen->newBestBurst->getScale(), rest) << "and settles within a second";
    EXPECT_FLOAT_EQ(screen->newBestBurst->getRotation(), 0.f);
}

TEST_F(GameOverTest, ASlowerWinShowsTheStandingBestAndNoBurst) {
    GameOver* screen = showOn(10, GameOver::kCompleted, 70, 8);
    BestRuns::Outcome outcome;
    // The standing 45 seconds beats this run's 70, so the label keeps 45 and the new-best flag
    // stays unset.
    outcome.before = {true, 45, 8, Medal::Silver};
    outcome.medal = Medal::Bronze;
    screen->addRecords(3, outcome, false, false, "");
    EXPECT_EQ(screen->newBestBurst, nullptr);
    EXPECT_EQ(screen->bestLabel->getString(), "Best 0 :0 :45");
    EXPECT_EQ(screen->menu->getChildren().size(), 2u) << "no stored run, no Watch";
}

// A win the disk did not take is still shown, and says that it was not kept; a kept one says
// nothing of the kind.
class UnsavedWinTest : public GameFixture {
protected:
    // Level 1 won by its script; the result screen it shows.
    GameOver* winLevelOne() {
        std::string error;
        std::ifstream in(std::string(HAULIX_TEST_SOURCE_DIR) + "/tests/replays/level1.txt");
        const auto script = InputScript::parse(in, error);
        EXPECT_TRUE(script) << error;
        Director::getInstance().runWithScene(createLevelScene(1));
        level = LevelScene::fromScene(Director::getInstance().getRunningScene());
        // Gives up after 10800 frames, three minutes at 60 a second. A missing level, an
        // unreadable script or a run without a result all give null, which the tests assert on
        // before using the screen.
        if (!level || !script || !driveToResult(level, *script, 60 * 60 * 3)) return nullptr;
        EXPECT_EQ(level->result(), LevelScene::Result::Won);
        for (Node* child : Director::getInstance().getRunningScene()->getChildren())
            if (auto* over = dynamic_cast<GameOver*>(child)) return over;
        return nullptr;
    }
    // Set by winLevelOne so that a test can ask the level whether its progress was stored.
    LevelScene* level = nullptr;
};

TEST_F(UnsavedWinTest, AKeptWinSaysNothingOfIt) {
    GameOver* screen = winLevelOne();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(level->progressSaved());
    EXPECT_EQ(screen->unsavedLabel, nullptr);
}

TEST_F(UnsavedWinTest, AWinTheDiskDidNotTakeIsShownAndSaysSo) {
    // A folder where the settings file belongs: every write of the store fails from now on.
    std::filesystem::remove(settings().filePath());
    // The file has to be removed first, as a directory cannot be created over an existing regular
    // file.
    std::filesystem::create_directories(settings().filePath());
    GameOver* screen = winLevelOne();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(level->progressSaved());
    ASSERT_NE(screen->unsavedLabel, nullptr);
    EXPECT_EQ(screen->unsavedLabel->getString(), "Progress could not be saved");
    EXPECT_NE(screen->bestLabel, nullptr) << "the win itself is shown";
}

TEST_F(GameOverTest, WatchPlaysTheStoredBestRunWithThePedalsLocked) {
    std::string error;
    std::istringstream track("0 accelerate\n");
    // Stored under "3", the level that tag 10 stands for below. Its track presses accelerate from
    // frame 0 on.
    ASSERT_TRUE(BestRunFile::save(settings(), BestRun{"3", 40, 8, *InputScript::parse(track, error)}));
    GameOver* screen = showOn(10, GameOver::kCompleted, 70, 8);
    screen->watchBestRun(nullptr);
    LevelScene* level = LevelScene::fromScene(runningAfterPush());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelData().level, 3);
    EXPECT_TRUE(level->isPlayingBack());
    // The lock keeps the player's input out while the stored track still moves the pedals, as the
    // last check shows.
    EXPECT_TRUE(level->getControls()->isLocked());
    EXPECT_EQ(level->getGhost(), nullptr) << "a watched run drives alone";
    stepFrames(2);
    EXPECT_TRUE(level->getControls()->isAccelerating()) << "the stored pedals move";
}
