// SPDX-License-Identifier: MIT
// Long play in one process: winning scripts, full-throttle losses, pause and replay, result
// screens leading on, and home and back, over and over. Memory, live objects and the scenes the
// director holds must stay flat once every level has been seen once.
//
// HAULIX_SOAK_MINUTES sets the simulated play time (default 10); tools/soak.sh runs 30 and more.
#include "support/GameFixture.h"

#include "PlayHelpers.h"

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "game/input/Controls.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/menus/RatingPopup.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

using namespace engine;

namespace {

constexpr int kFramesPerMinute = 60 * 60;
// A level start may keep at most this many more live objects than the same level's first start
// after warm-up; the game is deterministic, so any steady growth passes it within a few rounds.
constexpr long kLiveObjectSlack = 8;
// Heap fragments and allocator caches grow a little; a leaked level (textures, world) is tens of MB.
// AddressSanitizer keeps freed blocks in its quarantine (256 MB by default) before reusing them.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kRssGrowthLimitMb = 24 + 256;
#else
constexpr double kRssGrowthLimitMb = 24;
#endif

double simulatedMinutes() {
    const char* value = std::getenv("HAULIX_SOAK_MINUTES");
    const double minutes = value ? std::atof(value) : 0;
    return minutes > 0 ? minutes : 10;
}

struct Sample {
    std::uint64_t frame = 0;
    int level = 0;
    std::size_t rss = 0;
    std::size_t live = 0;
    std::size_t nodes = 0;
    // How the level was reached: the screen left behind decides which pictures the cache still holds.
    std::string how;
};

double mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

class SoakTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A small software view: one frame is drawn after every level start, the rest are not.
        ASSERT_TRUE(Director::getInstance().createHeadlessView(480, 320));
        for (int level = 1; level <= levelCount(); ++level) {
            std::string error;
            const std::string file = std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt";
            if (std::filesystem::exists(file)) {
                winning[level] = InputScript::load(file, error);
                ASSERT_TRUE(winning[level]) << error;
            }
        }
        settings().setIntegerForKey("sessionTime", 0);
    }
    void TearDown() override {
        GameFixture::TearDown();
        Director::getInstance().destroyView();
    }

    static Director& director() { return Director::getInstance(); }
    static Scene* running() { return director().getRunningScene(); }
    static LevelScene* level() { return LevelScene::fromScene(running()); }

    // Frames stepped here count towards the soak's simulated time.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            director().stepFrame();
            ASSERT_LE(director().getSceneCount(), 2u) << "covered scenes pile up at frame " << frame();
            // Two frames in, the covered scene has gone, and once the pictures it left over the
            // cache's budget have gone too, what is left is what the level holds.
            if (samplePending && frame() >= levelBegan + 2 && !director().isTrimmingTextures()) {
                samplePending = false;
                director().renderFrame();
                // Which pictures the cache keeps unused depends on the way there and is bounded by
                // its budget (and the RSS bound below): the textures are not counted as objects.
                samples.push_back({frame(), level() ? level()->levelData().level : 0, play::residentBytes(),
                                   Ref::liveCount() - TextureCache::getInstance().textureCount(),
                                   play::nodeCount(running()),
                                   // A level won once drives a second simulation, its ghost, beside it.
                                   startedHow + (level() && level()->getGhost() ? " with a ghost" : "")});
                EXPECT_EQ(director().getSceneCount(), 1u) << "covered scene kept at frame " << frame();
            }
        }
    }
    bool waitFor(int maxFrames, const std::function<bool()>& condition) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    // The new level must run within two frames of the press that asked for it.
    void expectLevelStarted(int number, Scene* before, const char* how) {
        ASSERT_TRUE(waitFor(2, [&] { return running() != before && level() && level()->levelData().level == number; }))
            << how << ": expected level " << number << ", showing " << play::currentScreen().describe();
        levelBegan = frame() - 1;
        samplePending = true;
        // The round before decides what the caches still hold: a full-throttle round opens the
        // pause menu first.
        startedHow = std::string(how) + " after a " + round_;
        ++levelStarts;
        step();
        dismissRatingPopup();
    }
    // Pushed (or run, the first time) as a level button does; the frame after this call is its
    // first, as the program numbers input scripts.
    LevelScene* startLevelDirectly(int number) {
        Scene* scene = createLevelScene(number);
        if (running())
            director().pushScene(scene);
        else
            director().runWithScene(scene);
        levelBegan = frame();
        samplePending = true;
        startedHow = "directly";
        ++levelStarts;
        return LevelScene::fromScene(scene);
    }

    // Answers "remind me later", as a player in a hurry does.
    void dismissRatingPopup() {
        auto* popup = dynamic_cast<RatingPopup*>(running()->getChildByTag(RatingPopup::kTag));
        if (!popup) return;
        ++ratingPopups;
        std::vector<MenuItem*> items;
        for (MenuItem* item : play::pressableItems(running()))
            for (Node* n = item; n; n = n->getParent())
                if (n == popup) items.push_back(item);
        ASSERT_FALSE(items.empty()) << "rating popup without a button to press";
        tap(play::centreOf(items.front()));
        ASSERT_EQ(running()->getChildByTag(RatingPopup::kTag), nullptr) << "rating popup stays after its button";
    }

    void tapCaption(const std::string& caption) {
        MenuItem* item = nullptr;
        // Result and pause boards slide in for half a second before they can be read.
        ASSERT_TRUE(waitFor(45,
                            [&] {
                                item = play::itemCaptioned(running(), caption);
                                return item != nullptr && !play::moving(item);
                            }))
            << "no '" << caption << "' button on " << play::currentScreen().describe();
        touchBegan(play::centreOf(item));
        step();
        touchEnded(play::centreOf(item));
    }

    // Pedals, by frame of the level, held until it shows its result; nullopt when `maxFrames`
    // passed first.
    std::optional<LevelScene::Result> drive(LevelScene* current, const std::function<Pedals(std::uint64_t)>& pedals,
                                            int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (current->result() != LevelScene::Result::None) return current->result();
            const Pedals p = pedals(frame() - levelBegan);
            current->getControls()->setPedals(p.accelerate, p.reverse);
            step();
            if (HasFatalFailure()) return std::nullopt;
            if (i == 0 && running() != current->getScene()) {
                ADD_FAILURE() << "level " << current->levelData().level << " not running after its first frame";
                return std::nullopt;
            }
        }
        return current->result() != LevelScene::Result::None ? std::optional(current->result()) : std::nullopt;
    }

    void pauseWithKey() {
        director().getEventDispatcher().keyDown(SDLK_ESCAPE);
        director().getEventDispatcher().keyUp(SDLK_ESCAPE);
        ASSERT_TRUE(waitFor(40, [] { return director().isPaused(); })) << "Esc did not pause";
        ASSERT_TRUE(play::currentScreen().pause) << "paused without the pause menu";
        ++pauses;
    }

    void pauseAndResume() {
        pauseWithKey();
        const int seconds = level()->elapsedSeconds;
        step(120);
        ASSERT_EQ(level()->elapsedSeconds, seconds) << "the clock ran while paused";
        tapCaption("Resume");
        step();
        ASSERT_FALSE(director().isPaused());
        ASSERT_FALSE(play::currentScreen().pause);
    }

    void pauseAndReplay() {
        const int number = level()->levelData().level;
        pauseWithKey();
        Scene* before = running();
        tapCaption("Replay");
        expectLevelStarted(number, before, "pause menu Replay");
        ASSERT_FALSE(director().isPaused());
    }

    // From a result screen: Next after a win, Replay after a loss (or Home then level 1 when
    // `viaHome`).
    void leaveResult(LevelScene::Result result, bool viaHome) {
        const int number = level()->levelData().level;
        Scene* before = running();
        if (viaHome) {
            tapCaption("Home");
            ASSERT_TRUE(waitFor(2, [] { return play::currentScreen().kind == play::Screen::Kind::Home; }))
                << "result Home showed " << play::currentScreen().describe();
            step();
            auto* home = dynamic_cast<Home*>(running()->getChildren().front());
            ASSERT_NE(home, nullptr);
            // Home comes back at the level just played, or at the one its win opened.
            const auto& cards = home->levelMenu->getChildren();
            const int shown = result == LevelScene::Result::Won && nextLevel(number) ? nextLevel(number) : number;
            EXPECT_EQ(home->focus->getFocused(), cards[static_cast<std::size_t>(shown - 1)])
                << "after level " << number;
            // Back along the strip to level 1, as a player would.
            MenuItem* first = static_cast<MenuItem*>(cards.front());
            if (auto* strip = dynamic_cast<ScrollView*>(home->levelStrip)) strip->scrollToShow(first);
            step();
            before = running();
            tap(play::centreOf(first));
            expectLevelStarted(1, before, "home level 1");
        } else if (result == LevelScene::Result::Won) {
            tapCaption("Next");
            expectLevelStarted(nextLevel(number) ? nextLevel(number) : number, before, "result Next");
        } else {
            tapCaption("Replay");
            expectLevelStarted(number, before, "result Replay");
        }
    }

    void fullThrottleRound(int number, bool viaHome) {
        round_ = "full-throttle round";
        startLevelDirectly(number);
        step(200);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(level() && level()->levelData().level == number) << play::currentScreen().describe();
        pauseAndResume();
        if (HasFatalFailure()) return;
        const auto result = drive(
            level(),
            [](std::uint64_t) {
                return Pedals{true, false};
            },
            3 * kFramesPerMinute);
        if (HasFatalFailure()) return;
        if (!result) {
            pauseAndReplay();
            return;
        }
        ++(*result == LevelScene::Result::Won ? fullThrottleWins : fullThrottleLosses);
        leaveResult(*result, viaHome);
        if (HasFatalFailure()) return;
        pauseAndReplay();
    }

    void winningRound(int number) {
        round_ = "scripted round";
        LevelScene* current = startLevelDirectly(number);
        ASSERT_NE(current, nullptr);
        const InputScript& script = *winning[number];
        const auto result = drive(
            current, [&](std::uint64_t f) { return script.pedalsAt(f); }, 10 * kFramesPerMinute);
        if (HasFatalFailure()) return;
        // A script that no longer wins is a fault of its own; the soak goes on from where it ended.
        EXPECT_EQ(result, LevelScene::Result::Won) << "level " << number << " script did not win";
        if (!result) {
            pauseAndReplay();
            return;
        }
        if (*result == LevelScene::Result::Won) ++scriptWins;
        leaveResult(*result, false);
    }

    void report() const {
        if (samples.empty()) return;
        std::printf("soak: %.1f simulated minutes, %d level starts, %d scripted wins, %d full-throttle losses, "
                    "%d full-throttle wins, %d pauses, %d rating popups\n",
                    static_cast<double>(frame()) / kFramesPerMinute, levelStarts, scriptWins, fullThrottleLosses,
                    fullThrottleWins, pauses, ratingPopups);
        std::printf("soak: RSS first start %.1f MB, after warm-up %.1f MB, last %.1f MB, peak %.1f MB\n",
                    mb(samples.front().rss), mb(samples[warmUpSamples()].rss), mb(samples.back().rss), mb(peakRss()));
        std::printf("soak: live objects first start %zu, after warm-up %zu, last %zu\n", samples.front().live,
                    samples[warmUpSamples()].live, samples.back().live);
        std::map<int, std::pair<std::size_t, std::size_t>> range;
        for (std::size_t i = warmUpSamples(); i < samples.size(); ++i) {
            auto [it, inserted] = range.emplace(samples[i].level, std::pair(samples[i].live, samples[i].live));
            it->second.first = std::min(it->second.first, samples[i].live);
            it->second.second = std::max(it->second.second, samples[i].live);
        }
        std::printf("soak: live objects per level start after warm-up (min-max):");
        for (const auto& [number, r] : range) std::printf(" L%d %zu-%zu", number, r.first, r.second);
        std::printf("\n");
    }
    // Every level has been started once by then: caches hold all their pictures and shapes.
    std::size_t warmUpSamples() const {
        std::set<int> seen;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            seen.insert(samples[i].level);
            if (seen.size() == static_cast<std::size_t>(levelCount())) return std::min(i + 1, samples.size() - 1);
        }
        return samples.size() - 1;
    }
    std::size_t peakRss() const {
        std::size_t peak = 0;
        for (const Sample& s : samples) peak = std::max(peak, s.rss);
        return peak;
    }

    std::map<int, std::optional<InputScript>> winning;
    std::vector<Sample> samples;
    std::uint64_t levelBegan = 0;  // the first frame of the running level
    bool samplePending = false;
    std::string startedHow;
    std::string round_;
    int levelStarts = 0, scriptWins = 0, fullThrottleLosses = 0, fullThrottleWins = 0, pauses = 0, ratingPopups = 0;
};

TEST_F(SoakTest, LongPlayKeepsMemoryAndScenesFlat) {
    const auto target = static_cast<std::uint64_t>(simulatedMinutes() * kFramesPerMinute);
    const std::size_t rssAtStart = play::residentBytes();
    int round = 0;
    while (frame() < target) {
        // Levels in turn; a round is a winning script where one exists, and a full-throttle run.
        // The first round of each level is a full-throttle run alone: the warm-up is over soon.
        const int number = round % levelCount() + 1;
        if (round >= levelCount() && winning.count(number)) {
            winningRound(number);
            if (HasFatalFailure()) break;
        }
        fullThrottleRound(number, round % 3 == 2);
        if (HasFatalFailure()) break;
        ++round;
    }
    report();
    std::printf("soak: RSS before the first level %.1f MB\n", mb(rssAtStart));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE(frame(), target);
    EXPECT_GT(fullThrottleLosses, 0);
    EXPECT_GT(pauses, 0);

    // Flat after warm-up: the same level starts with the same live objects, and RSS barely moves.
    const std::size_t warm = warmUpSamples();
    ASSERT_GE(samples.size(), warm + 10) << "too short a run to see past the warm-up";
    std::map<std::pair<int, std::string>, std::size_t> firstLive;
    for (std::size_t i = warm; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        auto [it, inserted] = firstLive.emplace(std::pair(s.level, s.how), s.live);
        EXPECT_LE(static_cast<long>(s.live) - static_cast<long>(it->second), kLiveObjectSlack)
            << "level " << s.level << " at frame " << s.frame << " holds " << s.live << " live objects, first "
            << it->second << " started " << s.how << " (" << s.nodes << " nodes in its scene)";
    }
    if (warm + 1 < samples.size()) {
        EXPECT_LE(mb(samples.back().rss) - mb(samples[warm].rss), kRssGrowthLimitMb)
            << "RSS grew from " << mb(samples[warm].rss) << " MB to " << mb(samples.back().rss) << " MB over "
            << samples.size() - warm << " level starts";
    }
}
