/*
 * Checks that a best run survives the trip through text and disk, and that damaged text is refused
 * rather than half read. One sample run feeds the tests, first as strings through format and
 * parse, then through save and load on a settings store in a temporary folder. Warnings are
 * gathered through the log sink, which tells a missing file, silent, from a damaged one, logged
 * once.
 */
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/level/BestRunFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

BestRun sampleRun() {
    // The damage cases below search for pieces of this script, such as "900 both", so a change
    // here must be carried over there.
    std::istringstream text("0 none\n40 accelerate\n900 both\n1200 reverse\n1300 accelerate\n");
    std::string error;
    return BestRun{3, 45, 8, *InputScript::parse(text, error)};
}

// The sink is a free function without state of its own, so the lines live at file scope and SetUp
// must clear them between tests.
std::vector<std::string> gWarnings;
void captureWarnings(engine::log::Level level, const std::string& line) {
    if (level == engine::log::Level::Warning) gWarnings.push_back(line);
}

class BestRunStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests running in parallel out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("haulix_bestrun_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left; a folder that does
        // not exist is no error.
        fs::remove_all(dir_);
        gWarnings.clear();
        engine::log::setSink(&captureWarnings);
    }
    void TearDown() override {
        engine::log::setSink(nullptr);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

}  // namespace

TEST(BestRunFormat, ARunReadsBackWholeAndDrivesAsAnInputScript) {
    const BestRun run = sampleRun();
    const std::string text = BestRunFile::format(run);
    std::string error;
    const auto back = BestRunFile::parse(text, 3, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seconds, 45);
    EXPECT_EQ(back->loads, 8);
    ASSERT_EQ(back->track.entries().size(), run.track.entries().size());
    // The frames straddle entry starts (39 and 40, 899 and 900), fall between two entries (1250)
    // and run past the last one at 1300 (5000).
    for (std::uint64_t frame : {0u, 39u, 40u, 899u, 900u, 1250u, 5000u})
        EXPECT_EQ(back->track.pedalsAt(frame), run.track.pedalsAt(frame)) << frame;

    // The same text is a plain input script for --drive.
    std::istringstream in(text);
    const auto script = InputScript::parse(in, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->entries().size(), run.track.entries().size());
}

TEST(BestRunFormat, EveryCutOfTheFileIsRejected) {
    const std::string text = BestRunFile::format(sampleRun());
    // Runs from the empty text to the one lacking just its last character; the whole text is left
    // out, as it must parse.
    for (std::size_t length = 0; length < text.size(); ++length) {
        std::string error;
        EXPECT_FALSE(BestRunFile::parse(text.substr(0, length), 3, error)) << "cut@" << length;
    }
}

TEST(BestRunFormat, DamagedTextIsRejectedWithAReason) {
    const std::string good = BestRunFile::format(sampleRun());
    // The searched text must occur in the formatted run: otherwise find gives npos and replace
    // throws, so a change of format cannot turn a case into a test of undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Well-formed lines are not enough to pass: without the entry at 900, the frames 0, 40, 1200,
    // 1300 still rise, yet the text must be refused. The binary case gives its length of 10
    // because it starts with a zero byte, where a plain C string would end.
    const std::pair<const char*, std::string> cases[] = {
        {"other level", replaced("level 3", "level 4")},
        {"entry dropped", replaced("900 both\n", "")},
        {"entry added", replaced("900 both\n", "900 both\n950 none\n")},
        {"bad pedals", replaced("900 both", "900 bath")},
        {"frames back", replaced("1200 reverse", "800 reverse")},
        {"bad result", replaced("won 45 s", "won -45 s")},
        {"no header", replaced("# haulix best run 1", "# haulix")},
        {"text after end", good + "1400 none\n"},
        {"binary", std::string("\0\xff\x13garbage", 10)},
    };
    for (const auto& [name, text] : cases) {
        std::string error;
        EXPECT_FALSE(BestRunFile::parse(text, 3, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(BestRunStoreTest, SavedBesideTheSettingsAndLoadedAgain) {
    engine::UserDefault store(dir_.string());
    ASSERT_TRUE(BestRunFile::save(store, sampleRun()));
    EXPECT_EQ(fs::path(BestRunFile::path(store, 3)).parent_path(), fs::path(store.filePath()).parent_path());
    // A second store on the same folder shows that the run comes from disk and not from the first
    // object's memory.
    engine::UserDefault again(dir_.string());
    const auto run = BestRunFile::load(again, 3);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->seconds, 45);
    EXPECT_FALSE(BestRunFile::load(again, 4)) << "no file, no run";
    EXPECT_TRUE(gWarnings.empty()) << "a missing file is no fault";
    // Nothing but the two files.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bestRun3.txt"})) << "no settings written, no temporary left";
}

TEST_F(BestRunStoreTest, ADamagedFileIsIgnoredWithOneLogLine) {
    engine::UserDefault store(dir_.string());
    ASSERT_TRUE(BestRunFile::save(store, sampleRun()));
    const std::string path = BestRunFile::path(store, 3);
    const std::string whole = BestRunFile::format(sampleRun());
    // The unnamed stream closes at the end of this statement, so the half file is on disk before
    // load reads it.
    std::ofstream(path, std::ios::trunc) << whole.substr(0, whole.size() / 2);
    EXPECT_FALSE(BestRunFile::load(store, 3));
    // Stops the test on a wrong count, since the next line indexes the first warning.
    ASSERT_EQ(gWarnings.size(), 1u);
    EXPECT_NE(gWarnings[0].find(path), std::string::npos) << gWarnings[0];
}

TEST(BestRunStore, AStoreInMemoryKeepsNoFile) {
    engine::UserDefault store("");
    EXPECT_EQ(BestRunFile::path(store, 3), "");
    // Save has to report failure here, so a caller can tell that the run was not kept.
    EXPECT_FALSE(BestRunFile::save(store, sampleRun()));
    EXPECT_FALSE(BestRunFile::load(store, 3));
}
