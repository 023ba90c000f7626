// SPDX-License-Identifier: MIT
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/level/LevelData.h"
#include "game/shell/StoredSettings.h"
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

// Checks how a win is remembered: the medal for a time and load count, the records kept in a
// UserDefault store, and the text file that holds the pedals of the best run. Tests on RecordsTest
// work in a directory of their own, and several open a second store on it, so that they read what
// reached the disk and not what the first store has in memory. The later ones put the records and
// the run file out of step on purpose, then expect a win or a start to bring them together. Short
// pedal scripts built here serve as the runs.
BestRun sampleRun() {
    // An entry holds from its frame until the next one, so frame 39 still has no pedal and frame
    // 40 accelerates.
    std::istringstream text("0 none\n40 accelerate\n900 both\n1200 reverse\n1300 accelerate\n");
    std::string error;
    // The parse result is dereferenced unchecked, so the text above must stay a valid script.
    return BestRun{"3", 45, 8, *InputScript::parse(text, error)};
}

// Shared with the log sink, a plain function with no state of its own. SetUp empties it, so a test
// counts its own warnings alone.
std::vector<std::string> gWarnings;
void captureWarnings(engine::log::Level level, const std::string& line) {
    if (level == engine::log::Level::Warning) gWarnings.push_back(line);
}

// Gives a test an empty directory and a log sink that collects warnings, and takes both away
// afterwards.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id, so that tests running at the same time in separate processes
        // do not share files.
        dir_ = fs::temp_directory_path() /
               ("haulix_records_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Process ids come round again, so a killed run may have left this very directory. It is
        // cleared here but not created; the tests open a UserDefault on it before they write files
        // into it.
        fs::remove_all(dir_);
        gWarnings.clear();
        engine::log::setSink(&captureWarnings);
    }
    void TearDown() override {
        // Without this, later tests outside the fixture would go on filling gWarnings.
        engine::log::setSink(nullptr);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

}  // namespace

TEST(BestRunsMedals, TimesAndLoadsDecideTheMedal) {
    // Level 3 carries 8 loads; each medal's time is the slowest that earns it.
    const auto t = levelData(3).medals;
    // The cases sit on both sides of each limit. Six seconds under gold with 7 of 8 loads is still
    // silver, so speed does not make up for a lost load, while one load is enough for bronze. One
    // second past bronze earns nothing, even with a full truck.
    struct Case {
        int seconds, loads;
        Medal medal;
    } cases[] = {
        {t.gold, 8, Medal::Gold},       {t.gold + 1, 8, Medal::Silver},   {t.gold - 6, 7, Medal::Silver},
        {t.silver, 8, Medal::Silver},   {t.silver + 1, 8, Medal::Bronze}, {t.bronze, 1, Medal::Bronze},
        {t.bronze + 1, 8, Medal::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BestRuns::medalFor(levelData(3), c.seconds, c.loads), c.medal)
            << c.seconds << " s, " << c.loads << " loads";
}

TEST(BestRunsMedals, EveryLevelsTimesGrowFromGoldToBronze) {
    for (int level = 1; level <= levelCount(); ++level) {
        const auto t = levelData(level).medals;
        // The limits must differ by at least a second: the medal test above expects gold + 1 to be
        // silver and silver + 1 to be bronze, which equal limits would break.
        EXPECT_LT(0, t.gold) << level;
        EXPECT_LT(t.gold, t.silver) << level;
        EXPECT_LT(t.silver, t.bronze) << level;
    }
}

// Time and loads are separate records and may come from different wins: here 45 s is from the win
// with 7 loads, and 8 loads from the win of 75 s.
TEST_F(RecordsTest, OnlyABetterWinIsStoredAndTheRecordSurvivesARestart) {
    {
        // The block closes this store before `again` opens the same directory, so the checks at
        // the end depend on the files alone.
        UserDefault store(dir_.string());
        EXPECT_FALSE(BestRuns::stored(store, "3").won);

        auto first = BestRuns::recordWin(store, levelData(3), 70, 6);
        EXPECT_TRUE(first.newBestTime);
        EXPECT_TRUE(first.newMostLoads);
        EXPECT_EQ(first.medal, Medal::Bronze);

        // Slower and fewer loads: nothing changes.
        auto worse = BestRuns::recordWin(store, levelData(3), 80, 5);
        EXPECT_FALSE(worse.newBestTime);
        EXPECT_FALSE(worse.newMostLoads);
        EXPECT_FALSE(worse.newMedal);
        // `before` holds the records as they stood ahead of this win, so a caller can still show
        // the old best.
        EXPECT_EQ(worse.before.seconds, 70);

        // Slower but more loads: only the loads.
        auto moreLoads = BestRuns::recordWin(store, levelData(3), 75, 8);
        EXPECT_FALSE(moreLoads.newBestTime);
        EXPECT_TRUE(moreLoads.newMostLoads);

        // Faster with a load lost: a new time and silver, the loads stay.
        auto faster = BestRuns::recordWin(store, levelData(3), 45, 7);
        EXPECT_TRUE(faster.newBestTime);
        EXPECT_FALSE(faster.newMostLoads);
        EXPECT_TRUE(faster.newMedal);
        EXPECT_EQ(faster.medal, Medal::Silver);

        // A slower bronze never takes the silver away.
        EXPECT_FALSE(BestRuns::recordWin(store, levelData(3), 85, 8).newMedal);
    }
    UserDefault again(dir_.string());
    const BestRuns::Record r = BestRuns::stored(again, "3");
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.seconds, 45);
    EXPECT_EQ(r.loads, 8);
    EXPECT_EQ(r.medal, Medal::Silver);
    EXPECT_FALSE(BestRuns::stored(again, "4").won) << "another level's records stay empty";
}

TEST_F(RecordsTest, RecordsLeaveTheGamesOwnKeysAlone) {
    UserDefault store(dir_.string());
    // The first-run values are written before the observer is set, so they do not count as writes
    // of the records.
    StoredSettings::checkIsItFirstTime(store);
    std::map<std::string, std::string> written;
    // A key written twice keeps its last value, so bestTime1 ends as 19 and not 20.
    store.setObserver([&](UserDefault::Event, const std::string& key, const std::string& value) {
        written[key] = value;
    });
    BestRuns::recordWin(store, levelData(1), 20, 1);
    BestRuns::recordWin(store, levelData(1), 19, 1);
    for (const auto& v : StoredSettings::firstRunValues()) EXPECT_EQ(written.count(v.key), 0u) << v.key;
    // Comparing the whole map also catches a key nobody expected, not just a wrong value.
    const std::map<std::string, std::string> expected = {{"bestTime1", "19"}, {"mostLoads1", "1"}, {"bestMedal1", "3"}};
    EXPECT_EQ(written, expected);
}

TEST_F(RecordsTest, AnEditedMedalValueReadsAsNone) {
    UserDefault store(dir_.string());
    // 7 is no medal's value. It has to read as None: taken as a number it would outrank the real
    // medals, and the win below could not bring a new one.
    store.setIntegerForKey(BestRuns::medalKey("2"), 7);
    EXPECT_EQ(BestRuns::stored(store, "2").medal, Medal::None);
    EXPECT_TRUE(BestRuns::recordWin(store, levelData(2), 70, 4).newMedal);
}


TEST(BestRunFormat, ARunReadsBackWholeAndDrivesAsAnInputScript) {
    const BestRun run = sampleRun();
    const std::string text = BestRunFile::format(run);
    std::string error;
    const auto back = BestRunFile::parse(text, "3", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seconds, 45);
    EXPECT_EQ(back->loads, 8);
    ASSERT_EQ(back->track.entries().size(), run.track.entries().size());
    // The frames lie on both sides of the changes at 40 and 900, between the last two entries, and
    // far past the end, where the last pedals still hold.
    for (std::uint64_t frame : {0u, 39u, 40u, 899u, 900u, 1250u, 5000u})
        EXPECT_EQ(back->track.pedalsAt(frame), run.track.pedalsAt(frame)) << frame;

    // The same text is a plain input script for --drive.
    std::istringstream in(text);
    // The header and the result line start with #, which the script parser must pass over, so the
    // entry count stays the same.
    const auto script = InputScript::parse(in, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->entries().size(), run.track.entries().size());
}

TEST(BestRunFormat, EveryCutOfTheFileIsRejected) {
    const std::string text = BestRunFile::format(sampleRun());
    // Starts with the empty text and ends with the loss of the last character alone. The format
    // therefore needs an ending that the parser checks to its final byte, or a write cut short
    // could pass as a shorter run.
    for (std::size_t length = 0; length < text.size(); ++length) {
        std::string error;
        EXPECT_FALSE(BestRunFile::parse(text.substr(0, length), "3", error)) << "cut@" << length;
    }
}

TEST(BestRunFormat, DamagedTextIsRejectedWithAReason) {
    const std::string good = BestRunFile::format(sampleRun());
    // Changes the first match in a fresh copy. If the format changes and `from` is no longer
    // found, replace throws for the npos position, so a case cannot quietly test undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Dropping or adding an entry leaves a script that is valid in itself, so the file must carry
    // something to check its entries against. The binary case passes its length, 10, because the
    // text begins with a zero byte and would otherwise be empty.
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
        EXPECT_FALSE(BestRunFile::parse(text, "3", error)) << name;
        // The reason matters as much as the refusal, and must be set on every path that rejects.
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST_F(RecordsTest, SavedBesideTheSettingsAndLoadedAgain) {
    engine::UserDefault store(dir_.string());
    ASSERT_TRUE(BestRunFile::save(store, sampleRun()));
    EXPECT_EQ(fs::path(BestRunFile::path(store, "3")).parent_path(), fs::path(store.filePath()).parent_path());
    engine::UserDefault again(dir_.string());
    const auto run = BestRunFile::load(again, "3");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->seconds, 45);
    EXPECT_FALSE(BestRunFile::load(again, "4")) << "no file, no run";
    EXPECT_TRUE(gWarnings.empty()) << "a missing file is no fault";
    // Nothing but the two files.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bestRun3.txt"})) << "no settings written, no temporary left";
}

// A player's course keeps its records under its content's name, beside the stock ones and apart.
TEST_F(RecordsTest, APlayersCourseIsStoredUnderItsOwnName) {
    engine::UserDefault store(dir_.string());
    BestRun own = sampleRun();
    own.records = "course-00ff00ff00ff00ff";
    ASSERT_TRUE(BestRunFile::save(store, own));
    ASSERT_TRUE(BestRunFile::save(store, sampleRun()));
    // A level number follows the stem directly, as in bestRun3.txt, while a course name is set off
    // by a dot. The record keys do the same: bestTime1, but bestTime.course-00ff00ff00ff00ff.
    EXPECT_EQ(fs::path(BestRunFile::path(store, own.records)).filename(), "bestRun.course-00ff00ff00ff00ff.txt");
    const std::string text = BestRunFile::format(own);
    EXPECT_NE(text.find("\n# course course-00ff00ff00ff00ff won 45 s 8 loads\n"), std::string::npos) << text;
    std::string error;
    // The asked name differs in its last digit alone, so the name in the file must match in full.
    EXPECT_FALSE(BestRunFile::parse(text, "course-00ff00ff00ff00fe", error)) << "another course's run";
    EXPECT_FALSE(BestRunFile::parse(text, "3", error));
    ASSERT_TRUE(BestRunFile::load(store, own.records));
    EXPECT_EQ(BestRunFile::load(store, "3")->records, "3") << "the stock level's file is its own";

    // A copy of level 3 with the same medals and loads, so `records` is the one thing that keeps
    // its wins apart from the stock level's.
    LevelData course = levelData(3);
    course.records = own.records;
    BestRuns::recordWin(store, course, 50, 8);
    EXPECT_TRUE(store.hasKey("bestTime.course-00ff00ff00ff00ff"));
    EXPECT_FALSE(BestRuns::stored(store, "3").won) << "level 3 won nothing";
}

TEST_F(RecordsTest, ADamagedFileIsIgnoredWithOneLogLine) {
    engine::UserDefault store(dir_.string());
    ASSERT_TRUE(BestRunFile::save(store, sampleRun()));
    const std::string path = BestRunFile::path(store, "3");
    const std::string whole = BestRunFile::format(sampleRun());
    // The temporary stream closes at the end of the statement, so the half file is on disk before
    // load reads it.
    std::ofstream(path, std::ios::trunc) << whole.substr(0, whole.size() / 2);
    EXPECT_FALSE(BestRunFile::load(store, "3"));
    ASSERT_EQ(gWarnings.size(), 1u);
    EXPECT_NE(gWarnings[0].find(path), std::string::npos) << gWarnings[0];
}

TEST(BestRunStore, AStoreInMemoryKeepsNoFile) {
    engine::UserDefault store("");
    EXPECT_EQ(BestRunFile::path(store, "3"), "");
    // With no path to write to, save answers false and load gives no run; the return value alone
    // tells the caller.
    EXPECT_FALSE(BestRunFile::save(store, sampleRun()));
    EXPECT_FALSE(BestRunFile::load(store, "3"));
}

namespace {

// A run of level 3 in `seconds`, its track marked by them, so that a file tells which run it holds.
BestRun runIn(int seconds, int loads) {
    // The second entry's frame equals the seconds, so runIn(31) and runIn(99) differ in their
    // track as well as their time. Seconds stay above 0 here, which puts that frame after the
    // first.
    std::istringstream text("0 none\n" + std::to_string(seconds) + " accelerate\n");
    std::string error;
    return BestRun{"3", seconds, loads, *InputScript::parse(text, error)};
}

// What a kill or a lost file left: records of some time or none, and a run file of some time,
// damaged, or none.
struct Left {
    // Empty means that no win was ever recorded.
    std::optional<int> records;
    enum class File { None, Damaged, Run } file;
    // Read for File::Run alone; the other two states ignore it.
    int fileSeconds = 0;
};

// A missing file gives an empty string, so comparing two calls also notices a file that appeared
// in between.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the state in `left`. The records are made while no run file exists, so the file cannot
// influence them. A failed ASSERT here returns from this helper, not from the test that called it.
void leave(UserDefault& store, const Left& left, int loads) {
    if (left.records) BestRuns::recordWin(store, levelData(3), *left.records, loads);
    if (left.file == Left::File::Run) {
        ASSERT_TRUE(BestRunFile::save(store, runIn(left.fileSeconds, loads)));
    }
    if (left.file == Left::File::Damaged) std::ofstream(BestRunFile::path(store, "3")) << "# haulix best run 1\n0 no";
}

}  // namespace

// Every state a kill between a win's two writes (in either order) or a lost file can leave, and
// the win after it: the run file is replaced when it is missing, damaged or slower than the win,
// the records are raised to the stored run first, and the pair agrees whenever the win allows.
TEST_F(RecordsTest, AWinBringsTheRunFileAndTheRecordsBackInStep) {
    // Every run carries the full load, so the cases differ in time alone and the medal follows
    // from the time.
    const int loads = levelData(3).loadCount;
    using File = Left::File;
    // Take a run of 31 s, records of 99 s and a win of 50 s. The file stays, as 31 beats 50. The
    // records rise to 31 first, so 50 is no new best although it beats the old 99. The other way
    // round, with records of 31 s and a run of 99 s, a win of 40 s replaces the file and leaves
    // the records.
    const struct Case {
        const char* name;
        Left left;
        int win;
        bool replaced;  // the run file holds the win afterwards, else what was left
        int recordsAfter;
        bool newBestTime;
    } cases[] = {
        {"records ahead of the run, as fast a win", {31, File::Run, 99}, 31, true, 31, false},
        {"records ahead of the run, a win faster than the run", {31, File::Run, 99}, 40, true, 31, false},
        {"records ahead of the run, a slower win", {31, File::Run, 99}, 120, false, 31, false},
        {"run ahead of the records", {99, File::Run, 31}, 50, false, 31, false},
        {"run ahead of the records, a faster win", {99, File::Run, 31}, 20, true, 20, true},
        {"a run and no records", {{}, File::Run, 45}, 60, false, 45, false},
        {"records and a damaged run", {45, File::Damaged}, 60, true, 45, false},
        {"records and no run", {45, File::None}, 60, true, 45, false},
        {"the first win", {{}, File::None}, 60, true, 60, true},
        {"in step, a tie", {45, File::Run, 45}, 45, false, 45, false},
        {"in step, a faster win", {45, File::Run, 45}, 40, true, 40, true},
        {"in step, a slower win", {45, File::Run, 45}, 50, false, 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the store opens, or it would start with the last case's records.
        fs::remove_all(dir_);
        UserDefault store(dir_.string());
        leave(store, c.left, loads);
        // A tie keeps the stored file, not a new one of the same time: mark the win's track.
        BestRun win = runIn(c.win, loads);
        // In the 45 s tie the stored track changes pedals at frame 45 and the win's at 1045, so
        // the file's text shows which of them was kept.
        win.track = runIn(c.win + 1000, loads).track;

        const BestRuns::Outcome o = BestRuns::recordWin(store, levelData(3), win);
        EXPECT_EQ(o.newBestTime, c.newBestTime);
        // `store` is still open, so whatever `again` finds must have been written by the time
        // recordWin returned.
        UserDefault again(dir_.string());
        const auto file = BestRunFile::load(again, "3");
        ASSERT_TRUE(file);
        // The formatted text covers time, loads and track in one comparison.
        EXPECT_EQ(BestRunFile::format(*file), BestRunFile::format(c.replaced ? win : runIn(c.left.fileSeconds, loads)));
        const BestRuns::Record r = BestRuns::stored(again, "3");
        EXPECT_EQ(r.seconds, c.recordsAfter);
        EXPECT_EQ(r.loads, loads);
        EXPECT_EQ(r.medal, BestRuns::medalFor(levelData(3), c.recordsAfter, loads));
    }
}

// At start, before any win: records behind the stored run are raised to it; nothing else is
// written, and records ahead of it are never lowered.
TEST_F(RecordsTest, AtStartTheRecordsAreRaisedToTheStoredRun) {
    const int loads = levelData(3).loadCount;
    using File = Left::File;
    const struct Case {
        const char* name;
        Left left;
        // Empty when there must still be no win on record.
        std::optional<int> recordsAfter;
    } cases[] = {
        {"run ahead of the records", {99, File::Run, 31}, 31},
        {"a run and no records", {{}, File::Run, 45}, 45},
        {"records ahead of the run", {31, File::Run, 99}, 31},
        {"records and a damaged run", {45, File::Damaged}, 45},
        {"in step", {45, File::Run, 45}, 45},
        {"nothing", {{}, File::None}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        {
            // This store closes with the block, and the next one opens on what is left, as a
            // restarted game would.
            UserDefault store(dir_.string());
            leave(store, c.left, loads);
        }
        UserDefault store(dir_.string());
        // Taken before reconcile, so that any change to the file's bytes shows below.
        const std::string runBefore = fileText(BestRunFile::path(store, "3"));
        BestRuns::reconcile(store, levelData(3));
        const BestRuns::Record r = BestRuns::stored(UserDefault(dir_.string()), "3");
        EXPECT_EQ(r.won, c.recordsAfter.has_value());
        if (c.recordsAfter) {
            EXPECT_EQ(r.seconds, *c.recordsAfter);
            EXPECT_EQ(r.medal, BestRuns::medalFor(levelData(3), *c.recordsAfter, loads));
        }
        EXPECT_EQ(fileText(BestRunFile::path(store, "3")), runBefore) << "the run file is only read";
    }
    // An edited run claims no more loads than the course carries.
    fs::remove_all(dir_);
    UserDefault store(dir_.string());
    // For level 3 this is 20 loads. save accepts the number, and reconcile, which is given the
    // level's data, records 8.
    ASSERT_TRUE(BestRunFile::save(store, runIn(50, loads + 12)));
    BestRuns::reconcile(store, levelData(3));
    EXPECT_EQ(BestRuns::stored(store, "3").loads, loads);
}

// Temporary files of best runs whose writers died are removed at start; a live writer's, and
// files that are not the game's, are left.
TEST_F(RecordsTest, AbandonedTemporaryRunFilesAreRemoved) {
    UserDefault store(dir_.string());
    // A child that ends at once supplies the id of a process known to be dead.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // _exit skips the exit handlers and stream flushes that the child inherited from the test
    // program.
    if (gone == 0) ::_exit(0);
    // Until it is waited for, an ended child keeps its entry in the process table and could still
    // pass for a living writer.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    // The parent is another process that is running during the test, so its id marks a file still
    // being written.
    const std::string alive = std::to_string(::getppid());
    // The names left alone are near misses: a living writer, a finished run, a suffix without an
    // id, a stem with neither number nor dotted name, and files of other kinds.
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {"bestRun3.txt.tmp" + dead, true},
        {"bestRun10.txt.tmp" + dead, true},
        {"bestRun.course-00ff00ff00ff00ff.txt.tmp" + dead, true},
        {"bestRun3.txt.tmp" + alive, false},
        {"bestRun3.txt", false},
        {"bestRun3.txt.tmp", false},
        {"bestRunX.txt.tmp" + dead, false},
        {"notes.txt.tmp" + dead, false},
        {"level3.txt.tmp" + dead, false},
    };
    for (const auto& f : files) std::ofstream(dir_ / f.name) << "x";
    BestRunFile::removeAbandonedTemporaries(store);
    for (const auto& f : files) EXPECT_EQ(fs::exists(dir_ / f.name), !f.removed) << f.name;
}
