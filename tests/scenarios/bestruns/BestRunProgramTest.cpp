// SPDX-License-Identifier: MIT
// A win through the real program keeps its pedal track as the level's best run; `--replay N`
// plays it back to the same report, a damaged file never stops the level, and a stored run that
// no longer ends as it did says so.
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// One run of the program as the tests see it. The defaults stand for a program that never started,
// so a failed launch shows as exit code -1 and an empty report rather than as a result.
struct Outcome {
    int exitCode = -1;
    std::string report;  // the JSON line of stdout
    std::string err;     // stderr
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own folder, and every run inside the test is a separate process. Whatever one
// run leaves in `data` is all that the next one knows of it.
class BestRunProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        // Parameterised tests have names like `SomeTest/Level3`. Left in, the slash would nest a
        // folder, and TearDown would delete only the inner one.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("haulix-bestrun-" + std::to_string(::getpid()) + "-" + name);
        // Process ids come round again, so a folder left by a killed run could otherwise supply an
        // old best run.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // The overload taking an error code does not throw, so a failed clean-up cannot fail a
        // test that passed.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Paths are put in single quotes for the shell, while `args` goes in bare so that it splits
    // into separate options; callers quote any path inside it. The pipe carries only stdout, which
    // is why stderr goes through a file that each run overwrites.
    Outcome run(const std::string& args, const std::string& data = "data") const {
        const fs::path err = dir / "stderr.txt";
        const std::string command = std::string("'") + HAULIX_PROGRAM + "' --headless --assets '" +
                                    HAULIX_TEST_ASSET_DIR + "' --data-dir '" + (dir / data).string() +
                                    "' --until-result --frames 20000 --report " + args + " 2>'" + err.string() + "'";
        Outcome o;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        char buffer[512];
        // The last line that starts with a brace wins. The report has to fit in 511 characters,
        // newline included, because a longer line arrives in pieces and only the first starts with
        // the brace.
        while (std::fgets(buffer, sizeof buffer, pipe))
            if (buffer[0] == '{') o.report = buffer;
        const int status = ::pclose(pipe);
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read after `pclose`, which waits for the program to end, so the text is complete.
        o.err = readFile(err);
        return o;
    }
    Outcome drive(int level, const std::string& script, const std::string& data = "data") const {
        return run("--level " + std::to_string(level) + " --drive '" + script + "'", data);
    }
    // Level N's winning script with every pedal change `frames` later.
    std::string lateScript(int level, int frames) const {
        // Each entry is a frame number and a word for the pedals. With `frames` at 90, an entry at
        // frame 120 moves to 210 and its pedals stay as they were.
        std::ifstream in(script(level));
        std::string late;
        for (std::uint64_t frame; in >> frame;) {
            std::string pedals;
            in >> pedals;
            late += std::to_string(frame + frames) + " " + pedals + "\n";
        }
        return write("late" + std::to_string(frames) + ".txt", late);
    }
    static std::string script(int level) {
        return std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt";
    }
    fs::path bestRun(int level) const { return dir / "data" / ("bestRun" + std::to_string(level) + ".txt"); }
    std::string write(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path reaches a program.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // A text search, not a JSON parser: `"result":"won"` gives `won` and `"seconds":41` gives
    // `41`. The value ends at the first character outside lowercase letters, digits and hyphens,
    // and a missing key gives an empty string.
    static std::string field(const std::string& json, const std::string& key) {
        std::smatch m;
        if (!std::regex_search(json, m, std::regex("\"" + key + "\":\"?([a-z0-9-]+)"))) return "";
        return m[1].str();
    }
    // Counts lines, not occurrences: a line that holds `part` twice adds one.
    static int countLines(const std::string& text, const std::string& part) {
        int n = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    fs::path dir;
};

class EveryLevel : public BestRunProgramTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(EveryLevel, TheStoredBestRunReplaysToTheSameReport) {
    const int level = GetParam();
    const Outcome won = drive(level, script(level));
    ASSERT_EQ(field(won.report, "result"), "won") << won.report << won.err;
    const std::string stored = readFile(bestRun(level));
    ASSERT_FALSE(stored.empty()) << "no best run kept";
    // The expected header is built from the report, so the file and the report must agree on both
    // time and loads.
    EXPECT_NE(stored.find("# level " + std::to_string(level) + " won " + field(won.report, "seconds") + " s " +
                          field(won.report, "loads") + " loads"),
              std::string::npos)
        << stored;

    const Outcome watched = run("--replay " + std::to_string(level));
    EXPECT_EQ(watched.exitCode, 0) << watched.err;
    EXPECT_EQ(watched.report, won.report);
    EXPECT_EQ(countLines(watched.err, "best run"), 0) << watched.err;
    EXPECT_EQ(readFile(bestRun(level)), stored) << "watching records nothing";
}

// Watching a best run that was planted in a fresh data folder unlocks nothing.
TEST_F(BestRunProgramTest, WatchingABestRunChangesNoProgress) {
    ASSERT_EQ(field(drive(1, script(1)).report, "result"), "won");
    const std::string stored = readFile(bestRun(1));
    // Clears what the win itself saved, so an unlock found below could only come from watching.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    std::ofstream(bestRun(1)) << stored;
    const Outcome watched = run("--replay 1");
    ASSERT_EQ(field(watched.report, "result"), "won") << watched.err;
    // A missing settings file reads as empty and passes too.
    EXPECT_EQ(readFile(dir / "data" / "settings.txt").find("isLockLevel2 false"), std::string::npos);
}

// The end of `Range` is exclusive, hence the + 1. The instantiation covers all of the suite's
// parameterised tests, including the one defined below it.
INSTANTIATE_TEST_SUITE_P(BestRuns, EveryLevel, ::testing::Range(1, levelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST_P(EveryLevel, ALevelPlaysTheSameWithTheGhostOfItsBestRunAndWithout) {
    const int level = GetParam();
    ASSERT_EQ(field(drive(level, script(level)).report, "result"), "won");
    ASSERT_TRUE(fs::exists(bestRun(level)));
    // A second and a half behind the ghost, which reaches every hazard first.
    const std::string late = lateScript(level, 90);
    const Outcome withGhost = drive(level, late);
    // `fresh` holds no best run, so this drive has no ghost.
    const Outcome alone = drive(level, late, "fresh");
    // Without this, two runs that both failed to report would compare equal.
    ASSERT_FALSE(alone.report.empty()) << alone.err;
    EXPECT_EQ(withGhost.report, alone.report);
}

TEST_F(BestRunProgramTest, OnlyAFasterWinReplacesTheBestRun) {
    const std::string slow = lateScript(1, 600);

    const Outcome first = drive(1, slow);
    ASSERT_EQ(field(first.report, "result"), "won");
    const std::string slowRun = readFile(bestRun(1));

    const Outcome faster = drive(1, script(1));
    ASSERT_EQ(field(faster.report, "result"), "won");
    // Makes sure the two scripts really differ in whole seconds; otherwise the replacement checks
    // would prove nothing.
    ASSERT_LT(std::stoi(field(faster.report, "seconds")), std::stoi(field(first.report, "seconds")));
    const std::string fastRun = readFile(bestRun(1));
    EXPECT_NE(fastRun, slowRun);

    EXPECT_EQ(field(drive(1, slow).report, "result"), "won");
    EXPECT_EQ(readFile(bestRun(1)), fastRun) << "a slower win keeps the faster run";
    EXPECT_EQ(run("--replay 1").report, faster.report);
}

TEST_F(BestRunProgramTest, ADamagedBestRunIsIgnoredAndTheLevelStillPlays) {
    ASSERT_EQ(field(drive(1, script(1)).report, "result"), "won");
    const std::string whole = readFile(bestRun(1));
    // The garbage case passes its length because it contains zero bytes, where a plain C string
    // would end.
    const std::pair<const char*, std::string> damage[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"last line cut", whole.substr(0, whole.size() - 3)},
        {"empty", ""},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const auto& [name, text] : damage) {
        SCOPED_TRACE(name);
        std::ofstream(bestRun(1), std::ios::trunc | std::ios::binary) << text;
        const Outcome watched = run("--replay 1");
        EXPECT_NE(watched.exitCode, 0);
        EXPECT_NE(watched.err.find("no stored best run of level 1"), std::string::npos) << watched.err;

        // Damaged again so that the drive meets the bad file whatever the replay did to it.
        std::ofstream(bestRun(1), std::ios::trunc | std::ios::binary) << text;
        const Outcome played = drive(1, script(1));
        EXPECT_EQ(field(played.report, "result"), "won") << played.err;
        EXPECT_EQ(countLines(played.err, "best run"), 1) << played.err;
        // The win replaced the damaged file with a whole one.
        EXPECT_EQ(readFile(bestRun(1)), whole);
    }
}

TEST_F(BestRunProgramTest, AStoredRunThatNoLongerEndsAsStoredSaysSo) {
    // Full throttle loses level 10; a file claiming that track won it is out of date.
    std::ofstream(bestRun(10)) << "# haulix best run 1\n# level 10 won 30 s 4 loads\n0 accelerate\n# end 1\n";
    // The planted files are well formed, with an end line that counts their pedal entries, so they
    // get past the damage check and are really played.
    const Outcome lost = run("--replay 10");
    EXPECT_EQ(field(lost.report, "result"), "lost");
    EXPECT_EQ(countLines(lost.err, "best run of level 10 no longer wins"), 1) << lost.err;

    // A track that never reaches the end is stopped ten seconds past the time its file claims.
    std::ofstream(bestRun(2)) << "# haulix best run 1\n# level 2 won 30 s 4 loads\n0 reverse\n# end 1\n";
    const Outcome stuck = run("--replay 2");
    EXPECT_EQ(field(stuck.report, "result"), "lost") << stuck.err;
    // 30 s claimed plus ten makes 40, and the report of the stopped run reads 41.
    EXPECT_EQ(field(stuck.report, "seconds"), "41");
    EXPECT_EQ(countLines(stuck.err, "best run of level 2 no longer wins: no result"), 1) << stuck.err;

    // The recorded script wins level 1, but not in the 20 s its file claims.
    std::ifstream in(script(1));
    std::string track, line;
    int entries = 0;
    // Blank and comment lines are dropped, and `entries` counts what is kept, because the end line
    // must state that number.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') track += line + "\n", ++entries;
    std::ofstream(bestRun(1)) << "# haulix best run 1\n# level 1 won 20 s 1 loads\n"
                              << track << "# end " << entries << "\n";
    const Outcome slower = run("--replay 1");
    EXPECT_EQ(field(slower.report, "result"), "won");
    // The run still wins, so only this message tells that the stored time no longer holds.
    EXPECT_EQ(countLines(slower.err, "best run of level 1 now wins in"), 1) << slower.err;
}
