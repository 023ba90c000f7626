// SPDX-License-Identifier: MIT
#include "game/screens/GameOver.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/text/Translate.h"
#include "game/records/BestRunFile.h"
#include "game/screens/Button.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/menus/RatingPopup.h"
#include "game/shell/GameFont.h"
#include "game/shell/HostBridge.h"
#include "game/shell/Layout.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace engine;

namespace {
// Shows how a run ended, with a title, load count, time and a menu that differs for a win and a
// loss. init builds that part; addRecords comes after it, since it reads timeLabel and extends
// menu and focus, and addUnsavedWarning can add one more line. The button handlers look up the
// level from the parent scene's tag when pressed, push the scene to go to and then resume the
// director. Next and Replay also pass the new scene through ratingCheck.
constexpr const char* kBackground = "gameOverBackground.png";
constexpr const char* kNewBestBurst = "newBest.png";
// A line that says something went wrong: a best run that no longer ends as stored, an unsaved win.
const Color3B kWarningColour(255, 130, 90);
}  // namespace

// Medal::None is left out because addRecords loads no picture for it.
void GameOver::listFiles(AssetList& out) {
    out.add({kBackground, kGameFont, kNewBestBurst});
    for (Medal medal : {Medal::Gold, Medal::Silver, Medal::Bronze}) out.file(BestRuns::medalImage(medal));
    Button::listFiles(out);
}

// The layer comes back without a parent. It belongs directly under the level's scene: the handlers
// read the tag of getParent(), and without a parent they work with level 0.
GameOver* GameOver::show(int code, int seconds, int loads) {
    auto* layer = new GameOver();
    layer->init(code, seconds, loads);
    layer->autorelease();
    return layer;
}

// Parts are not padded with zeros: 3725 seconds give "1 :2 :5". Anything below 2 seconds, negative
// values included, reads "0 :0 :0".
std::string GameOver::formatRunTime(int seconds) {
    int hours = seconds / 3600;
    int minutes = (seconds / 60) % 60;
    int secs = seconds % 60;
    if (seconds < 2) hours = minutes = secs = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%d :%i :%d", hours, minutes, secs);
    return text;
}

GameOver::~GameOver() = default;

// A code that is neither kCompleted nor kLost keeps the dashes as title and gets an empty menu.
bool GameOver::init(int code, int seconds, int loads) {
    if (!Layer::init()) return false;
    Director& director = Director::getInstance();
    winSize = director.getWinSize();
    settings = &UserDefault::getInstance();
    soundEnabled = settings->getBoolForKey(StoredSettings::kIsSoundEnable, StoredSettings::kIsSoundEnableDefault);
    won = code == kCompleted;
    const float W = winSize.width;
    const float H = winSize.height;

    background = Sprite::create(kBackground);
    if (background) {
        background->setScaleX(W / background->getContentSize().width);
        background->setScaleY(H / background->getContentSize().height);
        background->setPosition(W / 2, H / 2);
        addChild(background, 0);
    }

    titleLabel =
        Label::createWithTTF("---------", kGameFont, 50, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    // Starts above the window, as the menu starts below it; the two MoveTo actions further down
    // bring them in within half a second.
    titleLabel->setPosition(0.5f * W, 1.5f * H);

    detailLabel = Label::createWithTTF("", kGameFont, 20);
    detailLabel->setPosition(0.5f * W, 0.45f * H);
    addChild(detailLabel);

    menu = Menu::create();
    menu->setPosition(0.5f * W, -1.5f * H);

    char detail[64];
    if (code == kCompleted) {
        titleLabel->setString(text::tr("Completed"));
        titleLabel->setColor(Color3B(3, 250, 3));
        // The translated text is the format string, so a translation has to keep exactly one %i.
        // Longer text is cut to fit the buffer.
        std::snprintf(detail, sizeof detail, text::tr("Received Load: %i"), loads);
        detailLabel->setString(detail);
        detailLabel->setColor(Color3B::BLUE);
        Button::createButton(text::tr("Home"), 0.7f, menu, [this](Ref* item) { goHome(item); });
        Button::createButton(text::tr("Next"), 0.7f, menu, [this](Ref* item) { nextLevel(item); });
        AudioEngine::pauseAll();
    } else if (code == kLost) {
        titleLabel->setString(text::tr("Game Over"));
        titleLabel->setColor(Color3B(250, 3, 3));
        std::snprintf(detail, sizeof detail, text::tr("Fallen Load: %i"), loads);
        detailLabel->setString(detail);
        detailLabel->setColor(Color3B::RED);
        Button::createButton(text::tr("Home"), 0.7f, menu, [this](Ref* item) { goHome(item); });
        Button::createButton(text::tr("Replay"), 0.7f, menu, [this](Ref* item) { replay(item); });
        AudioEngine::pauseAll();
    }

    menu->alignItemsHorizontallyWithPadding(0.1f * W);
    addChild(menu);
    addChild(titleLabel, 1);

    timeLabel = Label::createWithTTF(formatRunTime(seconds), kGameFont, 20);
    timeLabel->setPosition(0.5f * W, 0.6f * H);
    addChild(timeLabel);

    // Handed to the scheduler rather than called here. The lambda captures nothing, so it does not
    // depend on this layer still existing.
    director.getScheduler().performFunctionInMainThread([] { HostBridge::current().showAds(); });

    titleLabel->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, 0.75f * H)));
    menu->runAction(MoveTo::create(0.5f, Vec2(0.5f * W, 0.3f * H)));
    setTag(kTag);
    onVisibleRectChanged(director.getVisibleRect());

    // Keys press the buttons once they are on screen; the way on (Next or Replay) comes first.
    // Esc is kept from the level behind, so it cannot pause over the result.
    focus = MenuFocus::createModalOnLast(menu);
    focus->setBackKeys({});
    addChild(focus, 2);
    return true;
}

void GameOver::onVisibleRectChanged(const Rect& visible) {
    layout::fitToVisible(this, visible);
    layout::coverVisible(background, this, visible);
    Layer::onVisibleRectChanged(visible);
}

// Home and Replay resume the director too: a pause menu opened over the result screen would
// otherwise leave the next screen frozen, with no menu to resume it.
void GameOver::goHome(Ref*) {
    Node* parent = getParent();
    const int level = parent ? levelFromSceneTag(parent->getTag()) : 0;
    // The :: picks the free function over the member of the same name. Only a win moves Home on to
    // the following level; a loss, or a result of 0, keeps the current one.
    const int next = won ? ::nextLevel(level) : 0;
    Director::getInstance().pushScene(Home::createScene(next ? next : level));
    Director::getInstance().resume();
}

void GameOver::nextLevel(Ref*) {
    Node* parent = getParent();
    const int level = parent ? levelFromSceneTag(parent->getTag()) : 0;
    // The last level leads to itself again; a scene that is no level, to the first.
    const int after = ::nextLevel(level);
    // A level of 0 is clamped up to 1. std::clamp needs levelCount() to be at least 1.
    Scene* next = createLevelScene(after ? after : std::clamp(level, 1, levelCount()));
    Director::getInstance().pushScene(next);
    // The popup goes on the scene just pushed, not on the one being left.
    ratingCheck(next);
    Director::getInstance().resume();
}

void GameOver::replay(Ref*) {
    Node* parent = getParent();
    const int level = parent ? levelFromSceneTag(parent->getTag()) : 0;
    Scene* again = createLevelScene(level > 0 ? level : 1);
    Director::getInstance().pushScene(again);
    ratingCheck(again);
    Director::getInstance().resume();
}

// A played-back run shows only its verdict line, even when an outcome is passed: no medal, best
// time or Watch button. Otherwise the medal and best time appear only if there is an outcome,
// while Watch depends on the stored run alone.
void GameOver::addRecords(int level, const std::optional<BestRuns::Outcome>& outcome, bool bestRunStored,
                          bool playedBack, const std::string& mismatchLine) {
    const float W = winSize.width;
    const float H = winSize.height;
    auto line = [&](const std::string& text, float y, const Color3B& color) {
        Label* label = Label::createWithTTF(text, "FORTE.TTF", 15);
        label->setPosition(0.5f * W, y * H);
        label->setColor(color);
        addChild(label, 1);
        return label;
    };
    if (playedBack) {
        line(mismatchLine.empty() ? text::tr("Best run, as it was won") : mismatchLine, 0.53f,
             mismatchLine.empty() ? Color3B::YELLOW : kWarningColour);
    } else if (outcome) {
        // A run without a medal has no picture to show.
        Sprite* medal = outcome->medal == Medal::None ? nullptr : Sprite::create(BestRuns::medalImage(outcome->medal));
        if (medal) {
            medal->setScale(Director::getInstance().getContentScaleFactor() * 0.3f);
            medal->setPosition(0.5f * W - 85.f, 0.6f * H);
            addChild(medal, 1);
        }
        // outcome->before holds the record from before this run, so a new best takes its text from
        // the time label instead. An unbeaten best of 95 seconds shows as "0 :1 :35".
        const std::string best = outcome->newBestTime ? timeLabel->getString() : formatRunTime(outcome->before.seconds);
        char bestText[96];
        std::snprintf(bestText, sizeof bestText, text::tr("Best %s"), best.c_str());
        bestLabel = line(bestText, 0.53f, Color3B::YELLOW);
        if (outcome->newBestTime) {
            if (Sprite* burst = Sprite::create(kNewBestBurst)) {
                burst->setScale(Director::getInstance().getContentScaleFactor() * 0.4f);
                burst->setPosition(0.5f * W + 125.f, 0.62f * H);
                Label* words = Label::createWithTTF(text::tr("New best!"), "FORTE.TTF", 18);
                words->setColor(Color3B(170, 30, 20));
                const Size size = burst->getContentSize();
                words->setPosition(0.5f * size.width, 0.52f * size.height);
                // Cancels the burst's resting scale, so the words keep their font size: a burst at
                // 0.4 gives them 2.5. They still swell and turn with it during the pulse.
                words->setScale(1.f / burst->getScale());
                burst->addChild(words);
                addChild(burst, 2);
                newBestBurst = burst;
                // A second of a swelling, wobbling pulse that settles.
                const float rest = burst->getScale();
                // The callback outlives this call and its captures are const, so the count sits
                // behind a shared pointer.
                auto frame = std::make_shared<int>(0);
                schedule(
                    [this, burst, rest, frame](float) {
                        // Time is counted in calls of a sixtieth each, not taken from the
                        // callback's argument; the 60th call brings settle to 0.
                        const float t = static_cast<float>(++*frame) / 60.f;
                        const float settle = std::max(0.f, 1.f - t);
                        // fabs keeps the burst from shrinking below its resting scale. On call 10,
                        // t is 1/6, settle 0.83 and the sine about 1, which gives roughly 1.29
                        // times rest.
                        burst->setScale(rest * (1.f + 0.35f * settle * std::fabs(std::sin(t * 3.f * 3.14159f))));
                        burst->setRotation(8.f * settle * std::sin(t * 5.f * 3.14159f));
                        // Sets the exact resting values, then stops under the same key it was
                        // scheduled with.
                        if (settle <= 0.f) {
                            burst->setScale(rest);
                            burst->setRotation(0.f);
                            unschedule("newBest");
                        }
                    },
                    "newBest");
            }
        }
    }
    // The new item changes the row, so the menu is aligned again and the focus gets the new item
    // list.
    if (bestRunStored && !playedBack && level > 0) {
        Button::createButton(text::tr("Watch"), 0.7f, menu, [this](Ref* item) { watchBestRun(item); });
        menu->alignItemsHorizontallyWithPadding(0.1f * W);
        if (focus) focus->setItems(MenuFocus::itemsOf({menu}));  // the focus stays where it was
    }
}

// Repeated calls leave the one label in place.
void GameOver::addUnsavedWarning() {
    if (unsavedLabel) return;
    unsavedLabel = Label::createWithTTF(text::tr("Progress could not be saved"), kGameFont, 15);
    unsavedLabel->setPosition(0.5f * winSize.width, 0.2f * winSize.height);
    unsavedLabel->setColor(kWarningColour);
    addChild(unsavedLabel, 1);
}

void GameOver::watchBestRun(Ref*) {
    Node* parent = getParent();
    const int level = parent ? levelFromSceneTag(parent->getTag()) : 0;
    // The run is read from storage at the press, not kept from addRecords. If it cannot be loaded,
    // the press does nothing and the result stays up.
    auto run = level > 0 ? BestRunFile::load(*settings, levelData(level).records) : std::nullopt;
    if (!run) return;
    Director::getInstance().pushScene(createWatchScene(level, std::move(*run)));
    Director::getInstance().resume();
}

// Asks only players who have neither rated nor declined, once the stored session count reaches the
// threshold.
void GameOver::ratingCheck(Scene* scene) {
    const bool rated = settings->getBoolForKey(StoredSettings::kIsRated, StoredSettings::kIsRatedDefault);
    const bool declined =
        settings->getBoolForKey(StoredSettings::kUserDontWantToRate, StoredSettings::kUserDontWantToRateDefault);
    const int sessions = settings->getIntegerForKey(StoredSettings::kSessionTime, StoredSettings::kSessionTimeDefault);
    if (!rated && sessions >= StoredSettings::kSessionsBeforeRating && !declined)
        scene->addChild(RatingPopup::addRatingPopup(), 2);
}
