// SPDX-License-Identifier: MIT
// The names the code builds while playing (explosions, broken cargo, sounds at speed) resolve too:
// the real program drives every level, by its winning script where one exists and flat out
// otherwise, and must log no error or warning.
#include "game/level/Levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Drive {
    int level;
    std::string script;  // a file of tests/replays, or "" for the accelerator held from the start
};

void PrintTo(const Drive& d, std::ostream* os) {
    *os << "level " << d.level << ", " << (d.script.empty() ? "flat out" : fs::path(d.script).filename().string());
}

std::vector<Drive> drives() {
    std::vector<Drive> out;
    for (int level = 1; level <= levelCount(); ++level) {
        out.push_back({level, ""});
        const fs::path replay = fs::path(HAULIX_REPLAY_DIR) / ("level" + std::to_string(level) + ".txt");
        if (fs::is_regular_file(replay)) out.push_back({level, replay.string()});
    }
    return out;
}

std::string driveName(const ::testing::TestParamInfo<Drive>& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.script.empty() ? "FlatOut" : "Script");
}

}  // namespace

class AssetsInPlay : public ::testing::TestWithParam<Drive> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("haulix-assetplay-" + std::to_string(::getpid()) + "-" + driveName({GetParam(), 0}));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

TEST_P(AssetsInPlay, NothingIsMissing) {
    const Drive& drive = GetParam();
    std::string script = drive.script;
    if (script.empty()) {
        script = (dir / "flatout.txt").string();
        std::ofstream(script) << "0 accelerate\n";
    }
    const fs::path log = dir / "stderr.txt";
    // The scripts were recorded in a 480 x 320 window; a minute and a half covers every level.
    const std::string cmd = std::string("\"") + HAULIX_PROGRAM + "\" --headless --window 480x320 --level " +
                            std::to_string(drive.level) + " --drive \"" + script +
                            "\" --until-result --frames 5400 --assets \"" + HAULIX_TEST_ASSET_DIR + "\" --data-dir \"" +
                            (dir / "data").string() + "\" > /dev/null 2> \"" + log.string() + "\"";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << cmd;

    std::ifstream in(log);
    std::vector<std::string> problems;
    for (std::string line; std::getline(in, line);)
        if (line.find(" error: ") != std::string::npos || line.find(" warning: ") != std::string::npos)
            problems.push_back(line);
    std::ostringstream listed;
    for (const auto& p : problems) listed << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s) while playing:" << listed.str();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AssetsInPlay, ::testing::ValuesIn(drives()), driveName);
