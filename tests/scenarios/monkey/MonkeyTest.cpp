// SPDX-License-Identifier: MIT
// Seeded random input on every screen, through the program's own event path (SDL events into the
// application object): taps, drags, fingers, presses of the buttons on show and keys. The game
// must never crash, never keep covered scenes, never leave the director paused without its pause
// menu, and always answer: a press of a known button on any screen shows what it should.
//
// HAULIX_MONKEY_MINUTES sets the simulated time per seed (default 3); tools/soak.sh runs longer.
#include "support/GameFixture.h"

#include "../soak/PlayHelpers.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/level/LevelScene.h"
#include "game/menus/Home.h"
#include "game/input/InputMap.h"
#include "game/menus/KeysScreen.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Start.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/StoredSettings.h"
#include "game/level/Levels.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <sstream>

using namespace engine;
using play::Screen;

namespace {

// Time here is counted in frames, sixty to the second, so the default three minutes are 10800
// frames.
constexpr int kFramesPerMinute = 60 * 60;
// Both the size of the headless view and the range of random pixels, 0 to 959 across and 0 to 639
// down, so taps can land anywhere in the view.
constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;

// An unset variable, text that is no number, zero and negative values all give the default, as
// atof returns 0 for what it cannot read. Fractions work: "0.5" is half a minute.
double minutesPerSeed() {
    const char* value = std::getenv("HAULIX_MONKEY_MINUTES");
    const double minutes = value ? std::atof(value) : 0;
    return minutes > 0 ? minutes : 3;
}

struct Case {
    unsigned seed;
    bool allLevelsOpen;  // a player who has won them all, so every level is reachable
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << "seed " << c.seed << (c.allLevelsOpen ? ", all levels open" : "");
}

const SDL_Keycode kKeys[] = {SDLK_RIGHT, SDLK_d,   SDLK_LEFT,   SDLK_a,    SDLK_ESCAPE,
                             SDLK_p,     SDLK_F11, SDLK_RETURN, SDLK_SPACE};

}  // namespace

// Feeds SDL events to the application object and runs the frames by hand through step(), which
// checks the rules after a frame. The random choices all come from one generator, so adding or
// removing a single pick() changes everything a seed does after that point. Assertions inside the
// helpers return only from the helper itself, which is why callers keep asking HasFatalFailure().
class MonkeyTest : public GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Seeded here and not in launch(), so a relaunch after a quit carries on with the sequence
        // instead of repeating the same actions from the start.
        rng.seed(GetParam().seed);
        ASSERT_TRUE(Director::getInstance().createHeadlessView(kFrameWidth, kFrameHeight));
        launch();
    }
    void TearDown() override {
        // The scenes go while the application object still exists, and the view is destroyed last,
        // after the base fixture has cleaned up.
        Director::getInstance().reset();
        app.reset();
        GameFixture::TearDown();
        Director::getInstance().destroyView();
    }

    // A start of the program: fresh scenes, the start screen, the stored settings as left.
    void launch() {
        Director::getInstance().reset();
        AudioEngine::setBackend(std::make_unique<RecordingAudioBackend>());
        // Done before the application starts, so the locks are already open when it reads the
        // store. The loop begins at 2 because level 1 counts as open whatever the store says, as
        // probe() also assumes.
        if (GetParam().allLevelsOpen) {
            StoredSettings::checkIsItFirstTime(settings());
            for (int level = 2; level <= levelCount(); ++level)
                settings().setBoolForKey(StoredSettings::lockLevelKey(level).c_str(), false);
        }
        // On a relaunch the new object is built before the assignment destroys the old one, so for
        // a moment both exist.
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        ++launches;
    }

    static Director& director() { return Director::getInstance(); }
    static Scene* running() { return director().getRunningScene(); }
    // Gives 0 to n - 1, and 0 for n = 0 without drawing a number or dividing by zero. A plain
    // remainder is used because the generator's output is fixed by the standard while the
    // library's distributions are not, so a seed picks the same numbers everywhere.
    unsigned pick(unsigned n) { return n ? rng() % n : 0; }

    // Added to failure messages: the seed to run again, the frame reached and the latest actions,
    // oldest first.
    std::string trail() const {
        std::ostringstream out;
        out << "seed " << GetParam().seed << (GetParam().allLevelsOpen ? " (all levels open)" : "") << ", frame "
            << frames << ", last actions:";
        for (const std::string& a : actions) out << "\n  " << a;
        return out.str();
    }
    // Records the screen showing at the moment of the call, so it has to come before the action it
    // describes. Only the last 30 entries are kept.
    void note(const std::string& action) {
        actions.push_back(std::to_string(frames) + " " + play::currentScreen().describe() + ": " + action);
        if (actions.size() > 30) actions.pop_front();
    }

    // One logic frame, then the rules that must hold after every frame.
    void step() {
        director().stepFrame();
        // Counts calls, not frames the director ran. It goes on rising while the window is
        // minimised and across relaunches, so the main loop still reaches its target.
        ++frames;
        // Tested before the rules below, which do not apply to a game that has just ended. After
        // the relaunch they are checked again from the next frame.
        if (director().isEnding()) {
            // Quit from the home screen: the player starts the game again.
            note("quit; launching again");
            ++quits;
            launch();
            return;
        }
        ASSERT_NE(running(), nullptr) << trail();
        // Scenes kept underneath would show as a count that climbs with the changes of screen, so
        // the number is capped at two.
        ASSERT_LE(director().getSceneCount(), 2u) << trail();
        const Screen screen = play::currentScreen();
        ASSERT_NE(screen.kind, Screen::Kind::None) << trail();
        // The rule runs one way only: a pause menu over a director still running is allowed,
        // because the menu opens about half a second before the pause takes hold.
        if (director().isPaused()) {
            ASSERT_TRUE(screen.pause) << "director paused on " << screen.describe() << " with no pause menu\n"
                                      << trail();
        }
        // Levels are stored as "level" and their number, which the final count relies on. Overlays
        // are added beside the screen below them: a paused level 3 adds both "level3" and "pause".
        seen.insert(screen.kind == Screen::Kind::Level ? "level" + std::to_string(screen.level) : screen.describe());
        if (screen.pause) seen.insert("pause");
        if (screen.result) seen.insert("result");
        if (screen.rating) seen.insert("rating");
        if (screen.controls) seen.insert("controls");
    }
    // A failed assertion in step() leaves only step(), so the loop has to look for the failure
    // itself. A count of zero runs nothing.
    void steps(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) step();
    }

    // --- input, as SDL delivers it ----------------------------------------------------------
    static SDL_Point pixelOf(Vec2 design) {
        // Menu items report design coordinates while mouse events carry window pixels, so
        // positions are converted and cut to whole pixels.
        const Vec2 p = director().convertDesignToFramePixel(design);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    void mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in. A
        // motion event also says that the left button is held, which makes it a drag and not a
        // hover.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = at.x;
            e.motion.y = at.y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        app->handleEvent(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse's
        // pixels. The id ties a release to its press.
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        app->handleEvent(e);
    }
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        app->handleEvent(e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        app->handleEvent(e);
    }
    // At least one held frame is needed for the game to run between press and release; with zero
    // both would arrive before the same frame. The last frame lets the release take effect.
    void tapPixel(SDL_Point at, int held) {
        mouse(SDL_MOUSEBUTTONDOWN, at);
        steps(held);
        mouse(SDL_MOUSEBUTTONUP, at);
        steps(1);
    }
    SDL_Point randomPixel() { return {static_cast<int>(pick(kFrameWidth)), static_cast<int>(pick(kFrameHeight))}; }

    // One random action of a player who does not know the game.
    void randomAction() {
        // Eleven equal chances: two for a button, two for a key, one each for a tap, a drag and
        // two fingers. Value 7 minimises the window one time in four and otherwise waits, as 8 to
        // 10 do.
        switch (pick(11)) {
        case 0:
        case 1: {  // a button on show, the most useful press there is
            const auto items = play::pressableItems(running());
            // With nothing to press no event is sent and no frame runs; the main loop simply picks
            // again.
            if (items.empty()) break;
            MenuItem* item = items[pick(static_cast<unsigned>(items.size()))];
            note("press button at " + describe(play::centreOf(item)));
            tapPixel(pixelOf(play::centreOf(item)), 1 + static_cast<int>(pick(5)));
            break;
        }
        case 2: {
            const SDL_Point at = randomPixel();
            note("tap " + std::to_string(at.x) + "," + std::to_string(at.y));
            tapPixel(at, 1 + static_cast<int>(pick(20)));
            break;
        }
        case 3: {  // a drag: scrolls the level strip, slides off buttons
            SDL_Point at = randomPixel();
            const SDL_Point to = randomPixel();
            note("drag " + std::to_string(at.x) + "," + std::to_string(at.y) + " to " + std::to_string(to.x) + "," +
                 std::to_string(to.y));
            mouse(SDL_MOUSEBUTTONDOWN, at);
            const int moves = 2 + static_cast<int>(pick(20));
            for (int i = 1; i <= moves && !HasFatalFailure(); ++i) {
                // Whole-number steps along the line, the last landing exactly on the target: from
                // 100 to 200 in four moves gives 125, 150, 175 and 200.
                mouse(SDL_MOUSEMOTION, {at.x + (to.x - at.x) * i / moves, at.y + (to.y - at.y) * i / moves});
                step();
            }
            mouse(SDL_MOUSEBUTTONUP, to);
            step();
            break;
        }
        case 4: {  // two fingers, as on a phone: both pedals at once, or a pedal and a button
            // Thousandths from 0 to 0.999, which stays inside the 0 to 1 range of touch positions.
            const float x1 = static_cast<float>(pick(1000)) / 1000.f, y1 = static_cast<float>(pick(1000)) / 1000.f;
            const float x2 = static_cast<float>(pick(1000)) / 1000.f, y2 = static_cast<float>(pick(1000)) / 1000.f;
            note("two fingers");
            finger(SDL_FINGERDOWN, 11, x1, y1);
            steps(static_cast<int>(pick(10)));
            finger(SDL_FINGERDOWN, 12, x2, y2);
            steps(1 + static_cast<int>(pick(60)));
            // A random finger lifts first, then both are released, so neither stays down after the
            // action. One of them therefore gets a second release with no press before it, which
            // the game has to tolerate.
            finger(SDL_FINGERUP, pick(2) ? 11 : 12, x1, y1);
            finger(SDL_FINGERUP, 11, x1, y1);
            finger(SDL_FINGERUP, 12, x2, y2);
            steps(1);
            break;
        }
        case 5:
        case 6: {
            const SDL_Keycode code = kKeys[pick(std::size(kKeys))];
            // The right arrow and D are held for up to 600 frames, ten seconds; the other keys for
            // at most 30.
            const int held = 1 + static_cast<int>(pick(code == SDLK_RIGHT || code == SDLK_d ? 600 : 30));
            note(std::string("key ") + SDL_GetKeyName(code) + " for " + std::to_string(held) + " frames");
            key(SDL_KEYDOWN, code);
            steps(held);
            key(SDL_KEYUP, code);
            steps(1);
            break;
        }
        case 7:  // now and then the window minimised and brought back: nothing runs in between
            if (pick(4) == 0) {
                const int away = 1 + static_cast<int>(pick(120));
                note("minimised for " + std::to_string(away) + " frames");
                window(SDL_WINDOWEVENT_MINIMIZED);
                // steps() goes on calling the director while the window is away, so an unchanged
                // total shows that those calls ran no frame.
                const std::uint64_t before = director().getTotalFrames();
                steps(away);
                ASSERT_EQ(director().getTotalFrames(), before) << "frames ran while minimised\n" << trail();
                window(SDL_WINDOWEVENT_RESTORED);
                ASSERT_TRUE(director().isAnimating()) << "restored window stays stopped\n" << trail();
                steps(1);
                break;
            }
            [[fallthrough]];
        default: {
            const int idle = 1 + static_cast<int>(pick(180));
            note("wait " + std::to_string(idle));
            steps(idle);
            break;
        }
        }
    }

    static std::string describe(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    // --- the game answers --------------------------------------------------------------------
    bool waitFor(int maxFrames, const std::function<bool()>& condition) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            step();
            if (HasFatalFailure()) return false;
        }
        return condition();
    }
    // A known press on the screen showing now, and what it must bring within a few frames.
    void probe() {
        // Read once, then tested overlays first: a paused level is still of kind Level, so with
        // the order reversed the probe would press keys for the level underneath instead of
        // answering the menu on top. A new overlay belongs before the kinds.
        const Screen screen = play::currentScreen();
        ++probes;
        // Boards slide in for half a second: press a button once it has landed.
        auto press = [&](MenuItem* item, const char* what) {
            // A board does not slide on while the director is paused, so the wait ends at once
            // then. The result is ignored: after 60 frames the button is pressed where it is.
            waitFor(60, [&] { return !play::moving(item) || director().isPaused(); });
            note(std::string("probe: ") + what);
            tapPixel(pixelOf(play::centreOf(item)), 1);
        };
        // Presses the first button that has the given node among its parents. It returns right
        // after the press, which may have replaced the scene and with it the items still in the
        // list. A null node matches nothing, so a missing popup gives false and fails the caller's
        // assertion.
        auto pressFirst = [&](Node* under, const char* what) -> bool {
            for (MenuItem* item : play::pressableItems(running()))
                for (Node* n = item; n; n = n->getParent())
                    if (n == under) {
                        press(item, what);
                        return true;
                    }
            return false;
        };
        if (screen.controls) {
            MenuItem* back = play::itemCaptioned(running(), "Back");
            ASSERT_NE(back, nullptr) << trail();
            press(back, "controls Back");
            ASSERT_TRUE(waitFor(3, [] { return !play::currentScreen().controls; })) << "controls screen stays\n"
                                                                                    << trail();
        } else if (screen.rating) {
            Node* popup = running()->getChildByTag(RatingPopup::kTag);
            ASSERT_TRUE(pressFirst(popup, "rating popup button")) << trail();
            ASSERT_TRUE(waitFor(3, [] { return !play::currentScreen().rating; })) << "rating popup stays\n" << trail();
        } else if (screen.pause) {
            // The pause button and Esc within the half second before the pause each open a menu;
            // every Resume closes one of them.
            for (int menus = 1; play::currentScreen().pause; ++menus) {
                // The cap turns a menu that will not close into a failure instead of an endless
                // loop.
                ASSERT_LE(menus, 10) << "Resume does not close the pause menus\n" << trail();
                // Counted once per probe, at the second menu, however many more are stacked.
                if (menus == 2) ++stackedPauseMenus;
                // The menu may have been caught within the half second before its pause. Forty
                // frames cover those thirty with some to spare.
                ASSERT_TRUE(waitFor(40, [] { return director().isPaused(); })) << "pause menu never paused\n"
                                                                               << trail();
                MenuItem* resume = play::itemCaptioned(running(), "Resume");
                ASSERT_NE(resume, nullptr) << trail();
                press(resume, "Resume");
                // Longer than the half second a menu takes to pause, so a second menu's pause has
                // had time to arrive before the loop looks again.
                steps(40);
                if (HasFatalFailure()) return;
            }
            ASSERT_FALSE(director().isPaused()) << "Resume left the director paused\n" << trail();
        } else if (screen.result) {
            MenuItem* home = nullptr;
            // The condition also stores the item it finds. The button may not be there to press
            // yet while the result board comes in, and home stays null if it has not turned up
            // after 60 frames.
            waitFor(60, [&] { return (home = play::itemCaptioned(running(), "Home")) != nullptr; });
            ASSERT_NE(home, nullptr) << "result screen without Home\n" << trail();
            press(home, "result Home");
            ASSERT_TRUE(waitFor(3, [] { return play::currentScreen().kind == Screen::Kind::Home; })) << trail();
        } else if (screen.kind == Screen::Kind::Level) {
            // Random taps on the controls screen may have moved the pause off Esc.
            const std::vector<int> pauseKeys = input::codesFor(input::Action::Pause);
            // The probe can send only keyboard events, so controller codes bound to the pause are
            // passed over.
            const auto bound = std::find_if(pauseKeys.begin(), pauseKeys.end(),
                                            [](int code) { return !input::isControllerCode(code); });
            if (bound == pauseKeys.end()) {
                note("probe: no pause key left, shipped keys back");
                input::resetBindings();
            }
            // pauseKeys is a copy from before the reset, so it still says that no key was found.
            // Esc is used then, which relies on the shipped bindings having it as a pause key.
            const int pauseKey = bound == pauseKeys.end() ? SDLK_ESCAPE : *bound;
            note("probe: " + input::nameOf(pauseKey));
            // Press and release arrive with no frame between them, so the game has to act on the
            // event itself; a key state looked at once per frame would miss it.
            key(SDL_KEYDOWN, pauseKey);
            key(SDL_KEYUP, pauseKey);
            ASSERT_TRUE(waitFor(40, [] { return director().isPaused() && play::currentScreen().pause; }))
                << "the pause key did not bring the pause menu\n"
                << trail();
        } else if (screen.kind == Screen::Kind::Home) {
            // The screen's own layer is expected as the first child of its scene. The cast gives
            // null for another type, which the assertion reports.
            auto* home = dynamic_cast<Home*>(running()->getChildren().front());
            ASSERT_NE(home, nullptr);
            // A level button in sight: an open level starts, a locked one leaves the screen as it
            // is. With none in sight (the strip scrolled away), drag the strip back.
            const auto& buttons = home->levelMenu->getChildren();
            // The strip holds its buttons in level order, so index 4 is level 5. Only those that
            // can also be pressed now are kept.
            std::vector<int> inSight;
            for (MenuItem* item : play::pressableItems(running()))
                for (std::size_t i = 0; i < buttons.size(); ++i)
                    if (buttons[i] == item) inSight.push_back(static_cast<int>(i) + 1);
            if (inSight.empty()) {
                note("probe: drag the level strip back");
                // The strip may be off to either side, so the direction is random and a later
                // probe can try the other one. Ten moves of 40 pixels end 400 from the centre, at
                // 80 or 880, inside the frame. This probe ends without opening a level.
                const int direction = pick(2) ? 1 : -1;
                mouse(SDL_MOUSEBUTTONDOWN, {kFrameWidth / 2, kFrameHeight / 2});
                for (int i = 1; i <= 10 && !HasFatalFailure(); ++i) {
                    mouse(SDL_MOUSEMOTION, {kFrameWidth / 2 + direction * 40 * i, kFrameHeight / 2});
                    step();
                }
                mouse(SDL_MOUSEBUTTONUP, {kFrameWidth / 2 + direction * 400, kFrameHeight / 2});
                steps(120);
                return;
            }
            const int number = inSight[pick(static_cast<unsigned>(inSight.size()))];
            // Read before the press, which may replace the home screen. Level 1 counts as open
            // whatever its flag says.
            const bool locked = home->levelLocked[number - 1] && number > 1;
            Scene* before = running();
            press(static_cast<MenuItem*>(buttons[number - 1]), "home level button");
            if (locked) {
                // A few frames are run before comparing, so that a wrongly opened level would have
                // had time to replace the scene.
                steps(3);
                ASSERT_EQ(running(), before) << "locked level " << number << " opened\n" << trail();
            } else {
                ASSERT_TRUE(waitFor(3,
                                    [&] {
                                        // The number is compared too, so a button that opens a
                                        // different level fails.
                                        const Screen s = play::currentScreen();
                                        return s.kind == Screen::Kind::Level && s.level == number;
                                    }))
                    << "home level " << number << " showed " << play::currentScreen().describe() << "\n"
                    << trail();
            }
        } else if (screen.kind == Screen::Kind::Start) {
            auto* start = dynamic_cast<Start*>(running()->getChildren().front());
            ASSERT_NE(start, nullptr);
            // The play menu starts disabled and has a little over two seconds to become usable; a
            // press before that would not count.
            ASSERT_TRUE(waitFor(130, [&] { return start->playMenu->isEnabled(); })) << trail();
            ASSERT_TRUE(pressFirst(start->playMenu, "start play")) << trail();
            ASSERT_TRUE(waitFor(3, [] { return play::currentScreen().kind == Screen::Kind::Home; })) << trail();
        } else if (screen.kind == Screen::Kind::Help) {
            const auto items = play::pressableItems(running());
            ASSERT_FALSE(items.empty()) << "instructions without the back button\n" << trail();
            // Takes the first button that can be pressed as the way back, so another button placed
            // ahead of it on this screen would break the probe.
            press(items.front(), "help back");
            ASSERT_TRUE(waitFor(3, [] { return play::currentScreen().kind == Screen::Kind::Home; })) << trail();
        } else {
            // A screen of a kind not handled above fails here, so a new kind of screen needs its
            // own branch.
            FAIL() << "unknown screen " << screen.describe() << "\n" << trail();
        }
    }

    std::unique_ptr<AppDelegate> app;
    std::mt19937 rng;
    std::uint64_t frames = 0;
    std::deque<std::string> actions;
    // Everything shown during the run, kept across relaunches and without repeats, so the test can
    // tell how far the random player got.
    std::set<std::string> seen;
    int launches = 0, quits = 0, probes = 0, stackedPauseMenus = 0;
};

TEST_P(MonkeyTest, RandomInputNeverStopsTheGame) {
    const auto target = static_cast<std::uint64_t>(minutesPerSeed() * kFramesPerMinute);
    int sinceProbe = 0;
    // The target is checked between actions, so a run may go past it by the length of the last
    // action or probe.
    while (frames < target && !HasFatalFailure()) {
        randomAction();
        if (HasFatalFailure()) break;
        // Twelve random actions between probes let the player wander, while the probe makes sure
        // it does not stay on one screen for the whole run.
        if (++sinceProbe >= 12) {
            sinceProbe = 0;
            probe();
        }
    }
    std::string screens;
    for (const std::string& s : seen) screens += " " + s;
    // Printed before the final assertions, so a failing seed leaves its summary as well.
    std::printf("monkey: seed %u, %.1f simulated minutes, %d probes, %d launches, %d stacked pause menus, screens:%s\n",
                GetParam().seed, static_cast<double>(frames) / kFramesPerMinute, probes, launches, stackedPauseMenus,
                screens.c_str());
    ASSERT_FALSE(HasFatalFailure());
    // The answers were checked on more than the first screen.
    const auto levels =
        std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("level", 0) == 0; });
    // A very short time per seed can miss these: 0.001 minutes is only three frames, too few to
    // leave the start screen.
    EXPECT_TRUE(seen.count("home"));
    EXPECT_GE(levels, 1);
    EXPECT_TRUE(seen.count("pause"));
}

// One seed begins with the levels locked and two with all of them open, which lets random presses
// reach the later levels. The names come out as "Seed1FreshInstall" or "Seed2AllLevelsOpen", so a
// seed can be run alone by a filter.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(Case{1, false}, Case{2, true}, Case{3, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.allLevelsOpen ? "AllLevelsOpen" : "FreshInstall");
                         });
