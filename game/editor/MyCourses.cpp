// SPDX-License-Identifier: MIT
#include "game/editor/MyCourses.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/editor/Checks.h"
#include "game/editor/CourseStore.h"
#include "game/editor/EditorScreen.h"
#include "game/editor/QuestionBoard.h"
#include "game/input/InputMap.h"
#include "game/level/CourseList.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/menus/Toast.h"
#include "game/screens/Button.h"
#include "game/screens/GameOver.h"
#include "game/shell/GameFont.h"
#include "game/shell/Layout.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Shows the player's course files a page at a time and sends each button on to the editor, a level
// or a delete. init() reads the folder into entries_, brings the page within range, and only then
// builds the rows, the bottom menu and the focus that spans both. Row buttons carry an index into
// entries_, which stays as init() filled it, while editing and playing read the file again at the
// press. Turning a page or deleting a course pushes a newly built scene instead of changing the
// rows in place.
constexpr const char* kBackdrop = "greenBackground.png";
constexpr float kButtonScale = 0.34f;
// Where a row's parts stand, as factors of the design width.
constexpr float kTitleX = 0.05f;
constexpr float kBestX = 0.47f;
constexpr float kPlayX = 0.64f;
constexpr float kEditX = 0.76f;
constexpr float kDeleteX = 0.88f;
// Four rows stand at 0.7, 0.55, 0.4 and 0.25 of the design height, so the last one's "verified"
// mark, at 0.205, is still above the bottom buttons at 0.09.
constexpr float kFirstRowY = 0.7f;
constexpr float kRowStep = 0.15f;
constexpr float kBottomY = 0.09f;
const Color3B kTextColour(70, 40, 20);
const Color3B kVerifiedColour(30, 120, 40);
constexpr float kVerifiedBelow = 0.045f;
// The stock course whose loading a new course starts with.
constexpr int kNewCourseLoading = 1;

std::string fileTitle(const std::string& file) { return fs::path(file).stem().string(); }

// The first "course-N.json" not yet in the folder.
std::string freeName(const std::string& folder) {
    // Gaps are filled: with course-1 and course-3 in the folder, the answer is course-2. Nothing
    // is created here, so the name stays free until a file is written under it.
    for (int n = 1;; ++n) {
        const fs::path candidate = fs::path(folder) / ("course-" + std::to_string(n) + ".json");
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
}

}  // namespace

std::string MyCourses::folder() {
    return (fs::path(UserDefault::getStorageDirectory()) / kPlayerCourseFolder).string();
}

std::vector<MyCourses::Entry> MyCourses::list(const std::string& folder, const UserDefault& store) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder or a failed step sets ec and ends the walk without an exception, so a
    // player who has no folder yet gets an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A directory is walked in no promised order, so the sort has to come before the cut, which
    // then drops the last names. Names compare as text: course-10.json comes before course-2.json.
    std::sort(files.begin(), files.end());
    if (files.size() > static_cast<std::size_t>(kMaxPlayerCourses)) files.resize(kMaxPlayerCourses);
    std::vector<Entry> out;
    for (const fs::path& file : files) {
        Entry e;
        e.file = file.string();
        const CourseLoad load = loadCourseFile(e.file);
        if (load.entry) {
            e.title = load.entry->level.title.empty() ? fileTitle(e.file) : load.entry->level.title;
            e.record = BestRuns::stored(store, playerRecords(load.text));
            const editor::Opened layout = editor::openCourseText(load.text);
            // A win alone does not earn the mark: the same text must also open as an editor
            // layout, and check() must find nothing against that layout.
            e.verified = e.record.won && layout.layout && editor::check(*layout.layout).empty();
        } else {
            // A file that fails to load keeps its row, named after the file, so that the player
            // can still see it and delete it.
            e.title = fileTitle(e.file);
            e.error = load.error;
        }
        out.push_back(std::move(e));
    }
    return out;
}

Scene* MyCourses::createScene(std::size_t page) {
    Scene* scene = Scene::create();
    scene->setTag(kSceneTag);
    if (MyCourses* layer = MyCourses::create(page)) scene->addChild(layer);
    return scene;
}

MyCourses* MyCourses::create(std::size_t page) { return createAutoreleased<MyCourses>(page); }

bool MyCourses::init(std::size_t page) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance().getWinSize();
    if (Sprite* picture = Sprite::create(kBackdrop)) {
        picture->setPosition(0.5f * win.width, 0.5f * win.height);
        addChild(picture, -1);
        backdrop_ = picture;
    }
    Label* heading = Label::createWithTTF(text::tr("My courses"), kGameFont, 0.06f * win.width);
    heading->setColor(Color3B(200, 84, 45));
    heading->setPosition(0.5f * win.width, 0.9f * win.height);
    addChild(heading, 1);

    entries_ = list(folder(), UserDefault::getInstance());
    // Rounded up: 9 courses at 4 a page make (9 + 3) / 4 = 3 pages. An empty list still counts as
    // one page, or pages - 1 would wrap round below. The clamp also serves a delete that empties
    // the last page: the scene asked for that page lands on the one before.
    const std::size_t pages = std::max<std::size_t>(1, (entries_.size() + kRowsPerPage - 1) / kRowsPerPage);
    page_ = std::min(page, pages - 1);
    buildRows();

    bottom_ = Menu::create();
    bottom_->setPosition(Vec2(0.f, 0.f));
    const auto put = [&](const char* caption, float x, Button::Action action) {
        if (MenuItem* item = Button::createButton(caption, kButtonScale, bottom_, std::move(action)))
            item->setPosition(x * win.width, kBottomY * win.height);
    };
    put(text::tr("Back"), 0.12f, [this](Ref*) { goHome(); });
    if (page_ > 0)
        put(text::tr("Previous"), 0.38f, [this](Ref*) { Director::getInstance().pushScene(createScene(page_ - 1)); });
    if (page_ + 1 < pages)
        put(text::tr("Next"), 0.62f, [this](Ref*) { Director::getInstance().pushScene(createScene(page_ + 1)); });
    put(text::tr("New"), 0.88f, [this](Ref*) { newCourse(); });
    addChild(bottom_, 1);

    focus_ = MenuFocus::create();
    focus_->setBackKeys(input::codesFor(input::Action::Back));
    focus_->setBackAction([this] { goHome(); });
    addChild(focus_, 10);
    // Needs rows_, bottom_ and focus_ all made, so it comes after the three of them.
    refreshFocus();
    // Called by hand once the backdrop and the rest are in place, so the first picture is already
    // fitted to the visible area.
    onVisibleRectChanged(Director::getInstance().getVisibleRect());
    return true;
}

void MyCourses::buildRows() {
    const Size win = Director::getInstance().getWinSize();
    rows_ = Menu::create();
    rows_->setPosition(Vec2(0.f, 0.f));
    addChild(rows_, 1);
    // rows_ is already made and added at this point, so refreshFocus() has a menu to take items
    // from even when it holds no buttons.
    if (entries_.empty()) {
        Label* none = Label::createWithTTF(text::tr("No courses of your own yet: press New to draw one."), kGameFont,
                                           0.035f * win.width);
        none->setColor(kTextColour);
        none->setPosition(0.5f * win.width, 0.55f * win.height);
        addChild(none, 1);
        labels_.push_back(none);
        return;
    }
    // The loop runs over places in entries_, not rows on the page: the top row of page_ 1 is entry
    // 4, and its buttons carry that 4. Only the height uses i - first.
    const std::size_t first = page_ * kRowsPerPage;
    for (std::size_t i = first; i < std::min(entries_.size(), first + kRowsPerPage); ++i) {
        const Entry& e = entries_[i];
        const float y = (kFirstRowY - kRowStep * static_cast<float>(i - first)) * win.height;
        Label* title = Label::createWithTTF(e.title, kGameFont, 0.035f * win.width);
        title->setAnchorPoint(Vec2(0.f, 0.5f));
        title->setColor(kTextColour);
        title->setPosition(kTitleX * win.width, y);
        addChild(title, 1);
        labels_.push_back(title);

        const std::string best = !e.error.empty() ? text::tr("Damaged")
                                 : e.record.won   ? GameOver::formatRunTime(e.record.seconds)
                                                  : text::tr("Not won yet");
        Label* time = Label::createWithTTF(best, kGameFont, 0.03f * win.width);
        time->setColor(kTextColour);
        time->setPosition(kBestX * win.width, y);
        addChild(time, 1);
        labels_.push_back(time);
        if (e.verified) {
            Label* proof = Label::createWithTTF(text::tr("verified"), kGameFont, 0.022f * win.width);
            proof->setColor(kVerifiedColour);
            proof->setPosition(kBestX * win.width, y - kVerifiedBelow * win.height);
            addChild(proof, 1);
            labels_.push_back(proof);
        }
        const std::string medal = BestRuns::medalImage(e.record.medal);
        if (Sprite* badge = medal.empty() ? nullptr : Sprite::create(medal)) {
            badge->setScale(badge->getScale() * kLayoutContentScale * 0.25f);
            badge->setPosition((kBestX - 0.09f) * win.width, y);
            addChild(badge, 1);
        }
        const auto put = [&](const char* caption, float x, Button::Action action) {
            if (MenuItem* item = Button::createButton(caption, kButtonScale, rows_, std::move(action)))
                item->setPosition(x * win.width, y);
        };
        // A damaged course gets no Play button but keeps Edit and Delete; if Edit cannot open the
        // file either, editCourse() says why.
        if (e.error.empty()) put(text::tr("Play"), kPlayX, [this, i](Ref*) { playCourse(i); });
        put(text::tr("Edit"), kEditX, [this, i](Ref*) { editCourse(i); });
        put(text::tr("Delete"), kDeleteX, [this, i](Ref*) { askDelete(i); });
    }
}

void MyCourses::refreshFocus() {
    if (focus_) focus_->setItems(MenuFocus::itemsOf({rows_, bottom_}));
}

void MyCourses::onVisibleRectChanged(const Rect& visible) {
    // The layer is fitted before the backdrop, which is its child and is placed within it.
    layout::fitToVisible(this, visible);
    if (backdrop_) layout::coverVisible(backdrop_, this, visible);
    Layer::onVisibleRectChanged(visible);
}

void MyCourses::newCourse() {
    const std::optional<std::string> stock = readCourseText(levelEntry(kNewCourseLoading).file);
    const course::CourseRead start = stock ? editor::readStockStart(*stock) : course::CourseRead{};
    editor::Opened layout = start.file ? editor::startFrom(*start.file) : editor::Opened{};
    // Either step may have failed. Without start.file the layout is a default one with an empty
    // error, so the message has to come from the read instead.
    if (!layout.layout) {
        Toast::show(this, start.file ? layout.error : start.error.text());
        return;
    }
    const std::string file = freeName(folder());
    // The title starts as the file's stem, such as "course-2". The file itself is not written
    // here; its path goes to the editor along with the layout.
    layout.layout->title = fileTitle(file);
    Director::getInstance().pushScene(EditorScreen::createScene(file, *layout.layout, true));
}

void MyCourses::editCourse(std::size_t index) {
    if (index >= entries_.size()) return;
    const editor::Opened opened = editor::openCourse(entries_[index].file);
    if (!opened.layout) {
        Toast::show(this, opened.error);
        return;
    }
    Director::getInstance().pushScene(EditorScreen::resume(entries_[index].file, *opened.layout));
}

void MyCourses::playCourse(std::size_t index) {
    if (index >= entries_.size()) return;
    // Read afresh, since the file may have changed or gone since the list was made; a failure now
    // leaves the player on this screen with the reason.
    CourseLoad load = loadCourseFile(entries_[index].file);
    if (!load.entry) {
        Toast::show(this, load.error);
        return;
    }
    const int level = addPlayerCourse(std::move(*load.entry), load.text);
    Director::getInstance().pushScene(createLevelScene(level));
}

// question_ is set for as long as a board is up, which keeps a second one from being laid over it.
void MyCourses::askDelete(std::size_t index) {
    if (index >= entries_.size() || question_) return;
    question_ = askQuestion(this, text::tr("Delete this course for good?"), entries_[index].title,
                            {{text::tr("Delete"),
                              [this, index] {
                                  // The board has already been removed when an answer's action
                                  // runs, so the pointer is dropped first, before deleteCourse()
                                  // goes on. Keep does the same, or no later delete could be asked
                                  // for.
                                  question_ = nullptr;
                                  deleteCourse(index);
                              }},
                             {text::tr("Keep"), [this] { question_ = nullptr; }}});
}

void MyCourses::deleteCourse(std::size_t index) {
    if (index >= entries_.size()) return;
    std::error_code ec;
    // A file that is already gone is no error to remove(), so that case also goes on to the
    // rebuilt list. Only a real failure stays here with a message.
    fs::remove(entries_[index].file, ec);
    if (ec) {
        Toast::show(this, ec.message());
        return;
    }
    Director::getInstance().pushScene(createScene(page_));
}

void MyCourses::goHome() { Director::getInstance().pushScene(Home::createScene()); }
