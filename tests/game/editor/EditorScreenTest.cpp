// SPDX-License-Identifier: MIT
// The editor's screens, worked as a player would: "My courses" lists the player's files with
// their best times, deletes only after asking, and opens the editor; in the editor a dragged
// handle moves, a tap on the line adds one, Ctrl+Z / Ctrl+Y undo and redo, Ctrl+S saves, a check
// shows beside its thing, and leaving with unsaved changes asks first.
#include "EditorFixture.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/courses/CourseWriter.h"
#include "game/editor/EditorScreen.h"
#include "game/editor/Edits.h"
#include "game/editor/MyCourses.h"
#include "game/input/Controls.h"
#include "game/level/CourseList.h"
#include "game/level/LevelScene.h"
#include "game/records/BestRuns.h"
#include "support/GameFixture.h"

#include <SDL_keycode.h>

#include <filesystem>

using namespace engine;
using namespace editor;
namespace fs = std::filesystem;

// The crane has dropped the load and it has settled by then.
constexpr std::uint64_t kLoadedFrames = 150;

namespace {

template <class T>
T* runningLayer() {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

class EditorScreenTest : public GameFixture {
protected:
    // Presses the item whose caption reads `caption` among `menu`'s, by a tap on it.
    static bool press(Menu* menu, const std::string& caption) {
        for (Node* child : menu ? menu->getChildren() : std::vector<Node*>{}) {
            auto* item = dynamic_cast<MenuItemSprite*>(child);
            if (!item) continue;
            for (Node* part : item->getNormalImage()->getChildren()) {
                auto* label = dynamic_cast<Label*>(part);
                if (!label || label->getString() != caption) continue;
                const Rect box = MenuFocus::worldBox(item);
                GameFixture::tap(Vec2(box.getMidX(), box.getMidY()));
                GameFixture::stepFrames(2);
                return true;
            }
        }
        return false;
    }

    static Menu* menuHolding(Node* root, const std::string& caption) {
        for (Node* child : root->getChildren()) {
            if (auto* menu = dynamic_cast<Menu*>(child)) {
                for (Node* item : menu->getChildren())
                    if (auto* sprite = dynamic_cast<MenuItemSprite*>(item))
                        for (Node* part : sprite->getNormalImage()->getChildren())
                            if (auto* label = dynamic_cast<Label*>(part); label && label->getString() == caption)
                                return menu;
            }
            if (Menu* inner = menuHolding(child, caption)) return inner;
        }
        return nullptr;
    }

    static bool pressAnywhere(Node* root, const std::string& caption) {
        return press(menuHolding(root, caption), caption);
    }

    static Vec2 at(const EditorScreen& screen, const Handle& h) {
        return screen.convertToWorldSpace(screen.toScreen(Vec2(static_cast<float>(h.x), static_cast<float>(h.y))));
    }

    static void key(int code) {
        Director::getInstance().getEventDispatcher().keyDown(code);
        Director::getInstance().getEventDispatcher().keyUp(code);
        GameFixture::stepFrames(1);
    }

    static void command(int code) {
        EventDispatcher& events = Director::getInstance().getEventDispatcher();
        events.keyDown(SDLK_LCTRL);
        key(code);
        events.keyUp(SDLK_LCTRL);
        GameFixture::stepFrames(1);
    }

    // A new course in the editor, to be saved as `file`.
    static EditorScreen* openEditor(const std::string& file) {
        Director::getInstance().runWithScene(EditorScreen::createScene(file, editor_test::newCourse(), true));
        stepFrames(2);
        return runningLayer<EditorScreen>();
    }

    static void shoot(const char* name) {
        if (const char* shots = std::getenv("HAULIX_SCREENSHOT_DIR"))
            GameFixture::screenshot(std::string(shots) + "/" + name);
    }
};

}  // namespace

TEST_F(EditorScreenTest, MyCoursesListsBestTimesDeletesOnlyAfterAskingAndNewOpensTheEditor) {
    const std::string folder = MyCourses::folder();
    Layout hill = editor_test::newCourse();
    hill.title = "Hill";
    Layout flat = editor_test::newCourse(2);
    flat.title = "Flat";
    ASSERT_EQ(saveCourse(folder + "/a-hill.json", hill), "");
    ASSERT_EQ(saveCourse(folder + "/b-flat.json", flat), "");
    // A win on the hill, kept by the file's content as the game keeps it.
    const CourseLoad won = loadCourseFile(folder + "/a-hill.json");
    ASSERT_TRUE(won.entry) << won.error;
    LevelData level = won.entry->level;
    level.records = playerRecords(won.text);
    BestRuns::recordWin(settings(), level, 5, level.loadCount);

    Director::getInstance().runWithScene(MyCourses::createScene());
    stepFrames(2);
    MyCourses* screen = runningLayer<MyCourses>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->entries().size(), 2u);
    EXPECT_EQ(screen->entries()[0].title, "Hill");
    EXPECT_TRUE(screen->entries()[0].record.won);
    EXPECT_EQ(screen->entries()[0].record.seconds, 5);
    EXPECT_NE(screen->entries()[0].record.medal, Medal::None);
    EXPECT_TRUE(screen->entries()[0].verified) << "won as it stands, nothing against it";
    EXPECT_FALSE(screen->entries()[1].record.won);
    EXPECT_FALSE(screen->entries()[1].verified);
    shoot("my-courses.png");

    // The first row's Delete asks; Keep keeps the file.
    ASSERT_TRUE(press(screen->rowsMenu(), "Delete"));
    ASSERT_NE(screen->question(), nullptr);
    EXPECT_TRUE(fs::exists(folder + "/a-hill.json"));
    shoot("my-courses-delete.png");
    ASSERT_TRUE(pressAnywhere(screen->question(), "Keep"));
    EXPECT_EQ(screen->question(), nullptr);
    EXPECT_TRUE(fs::exists(folder + "/a-hill.json"));
    // Asked again and answered, it goes.
    ASSERT_TRUE(press(screen->rowsMenu(), "Delete"));
    ASSERT_TRUE(pressAnywhere(screen->question(), "Delete"));
    EXPECT_FALSE(fs::exists(folder + "/a-hill.json"));
    EXPECT_TRUE(fs::exists(folder + "/b-flat.json"));
    screen = runningLayer<MyCourses>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->entries().size(), 1u);

    ASSERT_TRUE(pressAnywhere(screen, "New"));
    EditorScreen* editor = runningLayer<EditorScreen>();
    ASSERT_NE(editor, nullptr) << "New opens the editor";
    EXPECT_EQ(editor->history().layout().road.size(), editor_test::newCourse().road.size());
}

TEST_F(EditorScreenTest, HandlesDragAndAddKeysUndoRedoAndSaveAndLeavingUnsavedAsks) {
    const std::string file = MyCourses::folder() + "/drawn.json";
    EditorScreen* screen = openEditor(file);
    ASSERT_NE(screen, nullptr);
    const Layout start = screen->history().layout();
    const std::size_t end = start.road.size() - 1;

    // The road's end handle dragged up: the terminal rises with it.
    const Vec2 from = at(*screen, start.road[end]);
    const Vec2 to = from + Vec2(0.f, 20.f);
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.touchBegan(0, from);
    events.touchMoved(0, from + Vec2(0.f, 10.f));
    events.touchMoved(0, to);
    events.touchEnded(0, to);
    stepFrames(1);
    const Handle moved = screen->history().layout().road[end];
    EXPECT_NEAR(moved.y, start.road[end].y + 20.f / screen->zoom(), 0.2);
    EXPECT_NEAR(moved.x, start.road[end].x, 0.2);

    // A tap on the line halfway along the last stretch adds a handle there.
    const Layout& now = screen->history().layout();
    const Vec2 a = at(*screen, now.road[end - 1]), b = at(*screen, now.road[end]);
    tap(Vec2(0.5f * (a.x + b.x), 0.5f * (a.y + b.y)));
    stepFrames(1);
    EXPECT_EQ(screen->history().layout().road.size(), start.road.size() + 1);
    shoot("editor-drawn.png");

    command(SDLK_z);
    EXPECT_EQ(screen->history().layout().road.size(), start.road.size()) << "Ctrl+Z";
    command(SDLK_z);
    EXPECT_TRUE(screen->history().layout() == start);
    command(SDLK_y);
    command(SDLK_y);
    EXPECT_EQ(screen->history().layout().road.size(), start.road.size() + 1) << "Ctrl+Y twice";
    key(SDLK_z);
    EXPECT_EQ(screen->history().layout().road.size(), start.road.size() + 1) << "Z alone is no command";

    // Arrows pan and + zooms the view, never the course.
    const Vec2 centre = screen->centre();
    key(SDLK_RIGHT);
    EXPECT_GT(screen->centre().x, centre.x);
    const float zoom = screen->zoom();
    key(SDLK_PLUS);
    EXPECT_GT(screen->zoom(), zoom);

    // Two signs on one spot: the check stands beside them.
    EXPECT_TRUE(screen->problemLabels().empty());
    Layout l = screen->history().layout();
    ASSERT_EQ(screen->apply(place(editor_test::thing(ThingKind::Sign, 400, 0, 1, "go.png"))), "");
    ASSERT_EQ(screen->apply(place(editor_test::thing(ThingKind::Sign, 405, 0, 1, "go.png"))), "");
    ASSERT_EQ(screen->problemLabels().size(), 1u);
    const Vec2 shown = screen->problemLabels()[0]->getPosition();
    EXPECT_NEAR(shown.x, 405.f, 1.f) << "over the second sign";

    command(SDLK_s);
    ASSERT_TRUE(fs::exists(file)) << "Ctrl+S";
    const Opened saved = openCourse(file);
    ASSERT_TRUE(saved.layout) << saved.error;
    EXPECT_TRUE(*saved.layout == screen->history().layout());

    // Saved: Back leaves at once. Changed again: Back asks, and Stay stays.
    ASSERT_EQ(screen->apply(setSnow(true)), "");
    key(SDLK_ESCAPE);
    ASSERT_NE(screen->question(), nullptr);
    EXPECT_EQ(runningLayer<EditorScreen>(), screen);
    shoot("editor-leave.png");
    ASSERT_TRUE(pressAnywhere(screen->question(), "Stay"));
    EXPECT_EQ(screen->question(), nullptr);
    ASSERT_EQ(screen->apply(setSnow(false)), "");
    key(SDLK_ESCAPE);
    stepFrames(2);
    EXPECT_NE(runningLayer<MyCourses>(), nullptr) << "back to the list, nothing to ask";
}

// F5 drives the course as it stands and T comes back to the editor as it was; a win there marks
// the course verified until its next change.
TEST_F(EditorScreenTest, ATestDriveWonComesBackToTheEditorAsItWasAndVerifiesTheCourse) {
    const std::string file = MyCourses::folder() + "/drive.json";
    EditorScreen* screen = openEditor(file);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->apply(place(editor_test::thing(ThingKind::Sign, 300, 0, 1, "go.png"))), "");
    key(SDLK_LEFT);
    const Layout drawn = screen->history().layout();
    const Vec2 centre = screen->centre();
    EXPECT_FALSE(screen->verified());

    key(SDLK_F5);
    stepFrames(2);
    LevelScene* level = runningLayer<LevelScene>();
    ASSERT_NE(level, nullptr) << "F5 drives";
    EXPECT_EQ(level->getTag(), -1);
    EXPECT_EQ(levelData(levelFromSceneTag(Director::getInstance().getRunningScene()->getTag())).origin,
              CourseOrigin::Player);
    // Loaded, then the accelerator held to the terminal.
    const std::uint64_t start = frame();
    ASSERT_TRUE(updateUntil(60 * 60, [&] {
        level->getControls()->setPedals(frame() > start + kLoadedFrames, false);
        return level->result() != LevelScene::Result::None;
    }));
    ASSERT_EQ(level->result(), LevelScene::Result::Won);
    stepFrames(30);
    shoot("test-drive-won.png");

    key(SDLK_t);
    stepFrames(2);
    screen = runningLayer<EditorScreen>();
    ASSERT_NE(screen, nullptr) << "T comes back";
    EXPECT_TRUE(screen->history().layout() == drawn);
    EXPECT_TRUE(screen->history().canUndo()) << "with its history";
    EXPECT_EQ(screen->centre().x, centre.x) << "and its view";
    EXPECT_TRUE(screen->verified());
    ASSERT_EQ(screen->apply(extendRoad(100)), "");
    EXPECT_FALSE(screen->verified()) << "changed since the win";
    command(SDLK_z);
    EXPECT_TRUE(screen->verified()) << "the won course again";
}

// The course's own settings take the palette's row: the loading of each stock course in turn,
// the sky, the snow, the loads and the falls, each an edit Ctrl+Z takes back.
TEST_F(EditorScreenTest, TheCourseRowPicksTheLoadingSkySnowLoadsAndFalls) {
    EditorScreen* screen = openEditor(MyCourses::folder() + "/set.json");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pressAnywhere(screen, "Course"));
    const Layout start = screen->history().layout();
    ASSERT_TRUE(pressAnywhere(screen, "Load"));  // level 1's: the one it has
    ASSERT_TRUE(pressAnywhere(screen, "Load"));
    EXPECT_EQ(screen->history().layout().loading.truck, "kamas") << "level 2's";
    EXPECT_EQ(screen->history().layout().loading.cargo, "stone");
    ASSERT_TRUE(pressAnywhere(screen, "Fewer"));
    EXPECT_EQ(screen->history().layout().loading.loads, 3);
    ASSERT_TRUE(pressAnywhere(screen, "Falls +"));
    EXPECT_EQ(screen->history().layout().fallLimit, 2);
    ASSERT_TRUE(pressAnywhere(screen, "Sky"));
    EXPECT_NE(screen->history().layout().backdrop, start.backdrop);
    ASSERT_TRUE(pressAnywhere(screen, "Snow"));
    EXPECT_NE(screen->history().layout().snow, start.snow);
    shoot("editor-course-row.png");
    for (int i = 0; i < 5; ++i) command(SDLK_z);
    EXPECT_TRUE(screen->history().layout() == start);
    ASSERT_TRUE(pressAnywhere(screen, "Things"));
    EXPECT_TRUE(pressAnywhere(screen, "Sign")) << "the palette is back";
}

TEST_F(EditorScreenTest, TwoFingersPinchTheViewAndASecondTapTurnsASignsPicture) {
    EditorScreen* screen = openEditor(MyCourses::folder() + "/pinch.json");
    ASSERT_NE(screen, nullptr);
    const Layout start = screen->history().layout();
    const float zoom = screen->zoom();
    // Over the sky, away from the road and the things: only the view may change.
    const Vec2 a = screen->convertToWorldSpace(Vec2(200.f, 250.f));
    const Vec2 b = screen->convertToWorldSpace(Vec2(260.f, 250.f));
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.touchBegan(0, a);
    events.touchBegan(1, b);
    events.touchMoved(1, b + Vec2(30.f, 0.f));
    events.touchMoved(0, a - Vec2(30.f, 0.f));
    events.touchEnded(1, b + Vec2(30.f, 0.f));
    events.touchMoved(0, a - Vec2(60.f, 0.f));
    events.touchEnded(0, a - Vec2(60.f, 0.f));
    stepFrames(1);
    EXPECT_NEAR(screen->zoom(), zoom * 2.f, 0.01f) << "the fingers spread from 60 to 120 apart";
    EXPECT_TRUE(screen->history().layout() == start) << "a pinch edits nothing, also the finger left last";

    ASSERT_EQ(screen->apply(place(editor_test::thing(ThingKind::Sign, 300, 0, 1, "arrow.png"))), "");
    const Layout& l = screen->history().layout();
    const Vec2 foot = screen->toScreen(Vec2(300.f, static_cast<float>(l.roadHeight(300))));
    const Vec2 onSign = screen->convertToWorldSpace(foot + Vec2(0.f, 8.f));
    tap(onSign);  // chooses it
    tap(onSign);
    EXPECT_EQ(screen->history().layout().things.at(0).image, "go.png");
    tap(onSign);
    EXPECT_EQ(screen->history().layout().things.at(0).image, "stop.png");
}
