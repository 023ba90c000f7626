// SPDX-License-Identifier: MIT
// A player's own course: a course file dropped into the data folder's "courses" and nothing else
// touched. It joins the home strip after the stock levels, open, under its own name; it is won by
// its script through the program's --course; its records follow its content, so an edited file
// starts afresh; a damaged file is a card that says what is wrong, and never a crash.
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/MeshNode.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/courses/Course.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/shell/AssetCheck.h"
#include "game/shell/StoredSettings.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Bytes are read unchanged in binary mode. A file that cannot be opened gives an empty string and
// no error, so a wrong path shows up later, in the checks that use the text.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Level 1's course under a name of its own and a snowy card.
std::string ownCourse(const std::string& title) {
    // The edits below work on plain text, and a pattern that matches nothing leaves the text as it
    // was. The title goes in unescaped, so it must hold no quote or backslash, and no dollar sign,
    // which regex_replace would read as a group reference.
    std::string text = readText(fs::path(HAULIX_TEST_ASSET_DIR) / "courses" / "level1.json");
    text = std::regex_replace(text, std::regex(R"("format": 1,)"), "\"format\": 1, \"title\": \"" + title + "\",");
    return std::regex_replace(text, std::regex(R"("button": "[^"]*")"), R"("button": "level4Button.png")");
}

// The exit code stays -1 when the program could not be started, so that case never passes for a
// clean exit 0 or a reported error 1.
struct Outcome {
    int exitCode = -1;
    std::string out;  // stdout and stderr
};

// The line goes through a shell, so callers put their own quotes around paths in args. Standard
// error is folded into the same pipe, which lets a test look for a report or an error message in
// one string.
Outcome runProgram(const std::string& args) {
    const std::string command = std::string("'") + HAULIX_PROGRAM + "' --headless --assets '" + HAULIX_TEST_ASSET_DIR +
                                "' " + args + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    // An item size of 1 makes fread return a byte count, so a short last block is appended at its
    // true length. Reading to the end before pclose keeps a talkative program from blocking on a
    // full pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit. A death by signal becomes -1 here, or a
    // code above 128 if the shell reports it, and neither equals the 0 or 1 that the tests expect.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

class PlayerCourseTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The process id and the test's name together keep tests that run side by side out of each
        // other's folders. Clearing the folder first removes what an interrupted run with the same
        // id may have left.
        dir_ = fs::temp_directory_path() / ("haulix-own-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "courses");
    }
    void TearDown() override {
        // With an error code remove_all does not throw on a failed delete, so the base fixture's
        // TearDown still runs.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        GameFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned and a program started next can read it. A second put under the
    // same name replaces the first.
    fs::path put(const std::string& name, const std::string& text) const {
        const fs::path path = dir_ / "courses" / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir_;
};

// The whole list is built once per program: the folder is listed once, as the game lists it.
TEST_F(PlayerCourseTest, JoinsTheHomeStripOpenAfterTheStockLevelsAndADamagedOneSaysWhy) {
    const int stock = stockLevelCount();
    put("hill.json", ownCourse("Snowy Hill"));
    // The truck is swapped for a name the loader does not know, which makes this the damaged
    // course. With the text file beside it, three files must give one playable level and one
    // damaged entry.
    put("lorry.json", std::regex_replace(ownCourse("Lorry"), std::regex(R"("truck": "[^"]*")"), R"("truck": "lorry")"));
    put("notes.txt", "not a course");
    loadPlayerCourses((dir_ / "courses").string(),
                      [](const LevelEntry& entry) { return findAssetProblem(courseAssets(entry)); });

    ASSERT_EQ(levelCount(), stock + 1);
    EXPECT_EQ(stockLevelCount(), stock);
    // Level numbers start at 1, so the first one past the stock levels is stock + 1. The card
    // lists further down count from 0, which puts the same course at index stock.
    const LevelData& own = levelData(stock + 1);
    EXPECT_EQ(own.origin, CourseOrigin::Player);
    EXPECT_EQ(own.title, "Snowy Hill");
    EXPECT_EQ(own.records, playerRecords(ownCourse("Snowy Hill")));
    EXPECT_EQ(nextLevel(stock), 0) << "the last stock level leads to no course of the player's";
    EXPECT_EQ(nextLevel(stock + 1), 0);
    ASSERT_EQ(damagedPlayerCourses().size(), 1u);
    EXPECT_NE(damagedPlayerCourses()[0].error.find("course lorry.json: line "), std::string::npos);
    EXPECT_NE(damagedPlayerCourses()[0].error.find("unknown truck 'lorry'"), std::string::npos);

    StoredSettings::checkIsItFirstTime(settings());
    Director::getInstance().runWithScene(Home::createScene());
    stepFrames(2);
    auto* home = dynamic_cast<Home*>(Director::getInstance().getRunningScene()->getChildren().front());
    ASSERT_NE(home, nullptr);
    const auto& cards = home->levelMenu->getChildren();
    // The damaged file gets a card but no level number: levelCount grew by one, the strip by two.
    // Its card comes last, at index stock + 1.
    ASSERT_EQ(cards.size(), static_cast<std::size_t>(stock + 2)) << "the stock levels, the course, the damaged one";
    EXPECT_FALSE(home->levelLocked[stock]) << "a player's course is never locked";
    // Gives the first label found on the card's normal picture. A card of another type, or one
    // without a label, gives an empty string, so the comparison fails instead of following a null
    // pointer.
    auto cardText = [&](std::size_t i) {
        auto* item = dynamic_cast<MenuItemSprite*>(cards[i]);
        for (Node* child : item ? item->getNormalImage()->getChildren() : std::vector<Node*>{})
            if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
        return std::string();
    };
    EXPECT_EQ(cardText(stock), "Snowy Hill");
    EXPECT_EQ(cardText(stock + 1), "Damaged");
    if (const char* shots = std::getenv("HAULIX_SCREENSHOT_DIR"))
        screenshot(std::string(shots) + "/home-own-course.png");

    // openLevel takes the level number, not the card index. A level's scene is tagged with its
    // number plus 7, so level 1 has tag 8.
    home->openLevel(stock + 1);
    stepFrames(1);
    EXPECT_EQ(Director::getInstance().getRunningScene()->getTag(), stock + 1 + 7);
}

// Played by the program, as a player would: the file is the whole course.
TEST_F(PlayerCourseTest, IsWonThroughTheCourseOptionAndAnEditedFileStartsItsRecordsAfresh) {
    const std::string script = std::string(HAULIX_REPLAY_DIR) + "/level1.txt";
    const fs::path data = dir_ / "data";
    const std::string text = ownCourse("Snowy Hill");
    const fs::path file = put("hill.json", text);
    // Both runs use these same arguments, so they share the data folder and the course path. Only
    // the file's content differs between them, and a change of records can come from nothing else.
    const std::string args = "--data-dir '" + data.string() + "' --course '" + file.string() + "' --drive '" + script +
                             "' --until-result --report";

    const Outcome won = runProgram(args);
    ASSERT_EQ(won.exitCode, 0) << won.out;
    EXPECT_NE(won.out.find("\"result\":\"won\""), std::string::npos) << won.out;
    UserDefault store(data.string());
    const std::string records = playerRecords(text);
    EXPECT_TRUE(store.hasKey(BestRuns::bestTimeKey(records)));
    EXPECT_TRUE(BestRunFile::isWhole(store, records)) << "its best run, for its ghost";
    EXPECT_FALSE(store.hasKey(BestRuns::bestTimeKey("1"))) << "level 1's records stay level 1's";
    EXPECT_FALSE(store.hasKey(StoredSettings::lockLevelKey(2))) << "a player's course unlocks nothing";

    // The same course with other medal times is another course.
    const std::string edited = std::regex_replace(text, std::regex(R"("gold": [0-9]+)"), R"("gold": 5)");
    // A pattern that matched nothing would leave the course as it was, and the checks on the
    // edited file's records would then pass on the first run's records.
    ASSERT_NE(edited, text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << edited;
    const Outcome again = runProgram(args);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    UserDefault after(data.string());
    EXPECT_TRUE(after.hasKey(BestRuns::bestTimeKey(playerRecords(edited))));
    EXPECT_TRUE(after.hasKey(BestRuns::bestTimeKey(records))) << "the old course's records are kept";
}

// Level 1's road drawn from its surface profiles in the file itself: no picture or shape file of
// its ground is shipped, and level 1's script wins it to the frame, as the same bodies would.
TEST_F(PlayerCourseTest, ACourseOfItsOwnGroundDrawsItAndIsWon) {
    const std::string madeGround = std::string(HAULIX_FIXTURE_DIR) + "/madeGround.json";
    const std::string text = readText(madeGround);
    CourseLoad load = loadCourseText(text, madeGround);
    ASSERT_TRUE(load.entry) << load.error;
    const AssetList files = courseAssets(*load.entry);
    for (const char* shipped : {"level1-1.png", "domeShapeBridge.png", "level1Physics.plist"})
        EXPECT_FALSE(files.hasFile(shipped)) << shipped;
    EXPECT_EQ(findAssetProblem(files), "");

    // The entry is moved out of load, so load.entry must not be used after this. The number
    // returned is the one the level scene is made from.
    const int number = addPlayerCourse(std::move(*load.entry), text);
    Director::getInstance().runWithScene(createLevelScene(number));
    stepFrames(2);
    LevelScene* level = LevelScene::fromScene(Director::getInstance().getRunningScene());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->isBuilt());
    auto* course = dynamic_cast<Course*>(level->getCourse());
    ASSERT_NE(course, nullptr);
    ASSERT_EQ(course->pieces.size(), 4u);
    for (Node* piece : course->pieces) {
        auto* ground = dynamic_cast<MeshNode*>(piece);
        ASSERT_NE(ground, nullptr);
        EXPECT_GT(ground->getTriangles().size(), 300u) << "its ground is drawn";
        EXPECT_NE(piece->getPhysicsBody(), nullptr) << "and has a body";
    }
    if (const char* shots = std::getenv("HAULIX_SCREENSHOT_DIR")) screenshot(std::string(shots) + "/made-ground.png");

    std::string levelOne;
    std::ifstream reports(std::string(HAULIX_REPLAY_DIR) + "/reports.txt");
    // Everything after the first comma is kept, so a line {"level":1,"frames":90} would become
    // "frames":90}. The level number is dropped because the player's course does not run as level
    // 1, while the rest must match.
    for (std::string line; std::getline(reports, line);)
        if (line.starts_with("{\"level\":1,")) levelOne = line.substr(line.find(',') + 1);
    // An empty string is found in any text, so without this check a missing report would let the
    // comparison below pass.
    ASSERT_FALSE(levelOne.empty());
    const Outcome won = runProgram("--data-dir '" + (dir_ / "data").string() + "' --course '" + madeGround +
                                   "' --drive '" + HAULIX_REPLAY_DIR + "/level1.txt' --until-result --report");
    ASSERT_EQ(won.exitCode, 0) << won.out;
    EXPECT_NE(won.out.find(levelOne), std::string::npos) << "level 1 reports " << levelOne << "\n" << won.out;
}

// Many courses share their files, and the check reads each one once; a file that changed since
// is read again, so damage done after a first pass is still found.
TEST_F(PlayerCourseTest, TheCheckReadsAFileAgainOnceItChanged) {
    FileUtils& files = FileUtils::getInstance();
    const std::vector<std::string> paths = files.getSearchPaths();
    const fs::path root = dir_ / "assets";
    fs::create_directories(root);
    fs::copy_file(fs::path(HAULIX_TEST_ASSET_DIR) / "level1-1.png", root / "level1-1.png");
    // The test's folder goes in front of the usual paths, so its copy of the picture is found
    // before the shipped one and can be spoiled without touching the real assets.
    std::vector<std::string> first = {root.string()};
    first.insert(first.end(), paths.begin(), paths.end());
    files.setSearchPaths(first);
    AssetList needed;
    needed.file("level1-1.png");
    EXPECT_EQ(findAssetProblem(needed), "");
    EXPECT_EQ(findAssetProblem(needed), "") << "a whole file stays whole";
    std::ofstream(root / "level1-1.png", std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_NE(findAssetProblem(needed).find("level1-1.png"), std::string::npos);
    // The FileUtils instance is shared, so its paths are put back for whatever runs next. The
    // checks above are EXPECTs, which do not leave the test on failure and skip this.
    files.setSearchPaths(paths);
}

TEST_F(PlayerCourseTest, ABadCourseFileIsOneLineAndExitOne) {
    // Three ways to be bad: the first cargo kind becomes an unknown one, the text stops after 200
    // characters in the middle of the JSON, and 2 << 20 spaces make a file of 2,097,152 bytes.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"cargo.json",
         std::regex_replace(ownCourse("x"), std::regex(R"("kind": "[^"]*")"), R"("kind": "gold")",
                            std::regex_constants::format_first_only),
         "unknown cargo 'gold'"},
        {"cut.json", ownCourse("x").substr(0, 200), "line "},
        {"big.json", std::string(2 << 20, ' '), "over the"},
    };
    for (const auto& c : cases) {
        const Outcome o = runProgram("--data-dir '" + (dir_ / "data").string() + "' --course '" +
                                     put(c.name, c.text).string() + "' --frames 5");
        EXPECT_EQ(o.exitCode, 1) << c.name << ": " << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << c.name << ": " << o.out;
        // Both output streams are in this string, so a single newline means the message is the
        // whole output, with no second error or log line around it.
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << c.name << ": " << o.out;
    }
    const Outcome missing = runProgram("--course '" + (dir_ / "none.json").string() + "' --frames 5");
    EXPECT_EQ(missing.exitCode, 1) << missing.out;
    EXPECT_NE(missing.out.find("cannot be read"), std::string::npos) << missing.out;
}

}  // namespace
