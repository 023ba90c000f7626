// Each level's script in tests/replays wins it when the program plays it headless, and playing it
// again gives the same report to the byte; full throttle, or slamming into reverse at speed, loses
// at least one load on every level. A script is an exact recording, so it holds for the window it
// was found in: the ones in tests/replays for a 480 x 320 window (content scale 1, as the test
// fixture uses), the ones in tests/replays/window for the default 960 x 640 window.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

constexpr const char* kSmallWindow = "480x320";
constexpr const char* kDefaultWindow = "960x640";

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
                const char* window = kSmallWindow) const {
        const auto data = dir_ / ("data" + std::to_string(runIndex));
        const std::string cmd = std::string("\"") + HAULIX_PROGRAM + "\" --headless --window " + window +
                                " --level " + std::to_string(level) + " --drive \"" + script +
                                "\" --until-result --frames " + std::to_string(maxFrames) + " --data-dir \"" +
                                data.string() + "\" --report 2>/dev/null";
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

private:
    std::filesystem::path dir_;
};

std::string levelName(const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); }

}  // namespace

class ReplayRunTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayRunTest, RecordedScriptWinsTheSameWayTwice) {
    const int level = GetParam();
    const std::string name = "level" + std::to_string(level) + ".txt";
    const std::string dir = HAULIX_REPLAY_DIR;
    const std::pair<std::string, const char*> runs[] = {{dir + "/" + name, kSmallWindow},
                                                        {dir + "/window/" + name, kDefaultWindow}};
    for (const auto& [script, window] : runs) {
        SCOPED_TRACE(script);
        ASSERT_TRUE(std::filesystem::exists(script));
        ProgramRun run("win" + std::to_string(level) + "-" + window);
        const Report first = run.play(level, script, 60 * 60 * 5, 1, window);
        ASSERT_FALSE(first.line.empty()) << "the program printed no report";
        EXPECT_EQ(first.result, "won") << first.line;
        const Report second = run.play(level, script, 60 * 60 * 5, 2, window);
        EXPECT_EQ(second.line, first.line) << "the same input gave a different run";
    }
}

// Carelessness: the truck waits for its load, then either keeps the accelerator down all the way,
// or gets up to speed and throws itself into reverse.
TEST_P(ReplayRunTest, CarelessDrivingLosesLoads) {
    const int level = GetParam();
    ProgramRun run("careless" + std::to_string(level));
    const Report flat = run.play(level, run.writeScript("150 accelerate\n"), 60 * 60 * 3, 1);
    ASSERT_FALSE(flat.line.empty());
    const Report slam = run.play(level, run.writeScript("150 accelerate\n390 reverse\n"), 60 * 60 * 3, 2);
    ASSERT_FALSE(slam.line.empty());
    EXPECT_TRUE(flat.fallen >= 1 || slam.fallen >= 1)
        << "full throttle: " << flat.line << "reverse at speed: " << slam.line;
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayRunTest, ::testing::Range(1, 11), levelName);
