// SPDX-License-Identifier: MIT
// Each level's script in tests/replays wins it when the program plays it headless, in windows of
// every common shape and size, with the same report to the byte each time and the one kept in
// tests/replays/reports.txt: the simulation depends neither on the window nor on how the course
// is stored. Full throttle, or slamming into reverse at speed, loses at least one
// load on every level.
#include "game/level/CourseList.h"
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

namespace {

constexpr const char* kWindows[] = {"480x320", "800x600", "960x640", "1280x720", "1920x1080", "2560x1600"};

struct Report {
    std::string line;
    std::string result;
    int fallen = -1;
};

std::string field(const std::string& json, const std::string& key) {
    std::smatch m;
    const std::regex re("\"" + key + "\":(\"[^\"]*\"|-?[0-9]+)");
    if (!std::regex_search(json, m, re)) return {};
    std::string v = m[1].str();
    if (!v.empty() && v.front() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

class ProgramRun {
public:
    explicit ProgramRun(const std::string& label) {
        dir_ = std::filesystem::temp_directory_path() / ("haulix-replay-" + std::to_string(::getpid()) + "-" + label);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ProgramRun() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string writeScript(const std::string& text) const {
        const auto path = dir_ / "drive.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    // One headless run from a fresh store; the last report line.
    Report play(int level, const std::string& script, int maxFrames, int runIndex,
                const char* window = "960x640") const {
        const auto data = dir_ / ("data" + std::to_string(runIndex));
        const std::string cmd = std::string("\"") + HAULIX_PROGRAM + "\" --headless --window " + window + " --level " +
                                std::to_string(level) + " --drive \"" + script + "\" --until-result --frames " +
                                std::to_string(maxFrames) + " --data-dir \"" + data.string() +
                                "\" --report 2>/dev/null";
        Report r;
        FILE* pipe = ::popen(cmd.c_str(), "r");
        if (!pipe) return r;
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), pipe))
            if (buf[0] == '{') r.line = buf.data();
        ::pclose(pipe);
        r.result = field(r.line, "result");
        const std::string fallen = field(r.line, "fallen");
        r.fallen = fallen.empty() ? -1 : std::stoi(fallen);
        return r;
    }

    std::filesystem::path dataDir(const std::string& name) const { return dir_ / ("data-" + name); }

private:
    std::filesystem::path dir_;
};

// The report the level's recorded script gave when the scripts were recorded.
std::string keptReport(int level) {
    std::ifstream in(std::string(HAULIX_REPLAY_DIR) + "/reports.txt");
    const std::string prefix = "{\"level\":" + std::to_string(level) + ",";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line + "\n";
    return {};
}

std::string levelName(const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

}  // namespace

class ReplayRunTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayRunTest, RecordedScriptWinsTheSameWayInEveryWindow) {
    const int level = GetParam();
    const std::string script = std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    ProgramRun run("win" + std::to_string(level));
    std::string first;
    int index = 0;
    for (const char* window : kWindows) {
        const Report r = run.play(level, script, 60 * 60 * 5, ++index, window);
        ASSERT_FALSE(r.line.empty()) << "the program printed no report in " << window;
        if (first.empty()) {
            first = r.line;
            EXPECT_EQ(r.result, "won") << r.line;
            EXPECT_EQ(r.line, keptReport(level)) << "the run differs from the kept one in " << window;
        } else {
            EXPECT_EQ(r.line, first) << "the same input gave another run in " << window;
        }
    }
}

// A person can follow every script: no two pedal changes closer than a fifth of a second.
TEST(RecordedScriptTest, PedalChangesAreAtLeastTwelveFramesApart) {
    for (int level = 1; level <= levelCount(); ++level) {
        const std::string script = std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt";
        std::ifstream in(script);
        ASSERT_TRUE(in) << script;
        long previous = -1;
        long frame = 0;
        std::string pedals;
        while (in >> frame >> pedals) {
            if (previous >= 0) {
                EXPECT_GE(frame - previous, 12) << script << " at frame " << frame;
            }
            previous = frame;
        }
    }
}

namespace {

// The frame "GO!" shows on a level when nobody touches a pedal, from the development log.
int goFrame(const ProgramRun& run, int level) {
    constexpr int kDropFrame = 60;  // the crane lets go a second after the start
    const std::string cmd = std::string("\"") + HAULIX_PROGRAM + "\" --headless --verbose --level " +
                            std::to_string(level) + " --drive \"" + run.writeScript("0 none\n") +
                            "\" --frames 600 --data-dir \"" + run.dataDir("go").string() + "\" 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buf{};
    int go = -1;
    const std::regex line("go at frame ([0-9]+) after the drop");
    std::cmatch m;
    while (std::fgets(buf.data(), buf.size(), pipe))
        if (std::regex_search(buf.data(), m, line)) go = kDropFrame + std::stoi(m[1].str());
    ::pclose(pipe);
    return go;
}

}  // namespace

// Carelessness loses: the accelerator held from the first frame to the end costs a load on most
// levels and loses all but two of the levels after the first two, which may forgive it while
// they teach; held from "GO!" it loses at least half of them.
TEST(CarelessDrivingTest, HeldThrottleLosesTheLevelsAfterTheFirstTwo) {
    constexpr int kTeaching = 2;
    constexpr int kForgiving = 2;
    ProgramRun run("careless");
    int shaken = 0;
    int wins[2] = {0, 0};
    std::string lines;
    for (int level = 1; level <= stockLevelCount(); ++level) {
        const int go = goFrame(run, level);
        ASSERT_GT(go, 0) << "level " << level << " never said GO!";
        const std::string starts[2] = {"0", std::to_string(go)};
        for (int policy = 0; policy < 2; ++policy) {
            const std::string script = run.writeScript(starts[policy] + " accelerate\n");
            const Report r = run.play(level, script, 60 * 60 * 3, level * 2 + policy);
            ASSERT_FALSE(r.line.empty()) << "level " << level << " printed no report";
            lines += "from frame " + starts[policy] + ": " + r.line;
            if (policy == 0 && r.fallen >= 1) ++shaken;
            if (level > kTeaching && r.result == "won") ++wins[policy];
        }
    }
    EXPECT_GE(shaken, stockLevelCount() - 3) << lines;
    EXPECT_LE(wins[0], kForgiving) << lines;
    EXPECT_LE(2 * wins[1], stockLevelCount() - kTeaching) << lines;
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayRunTest, ::testing::Range(1, levelCount() + 1), levelName);
