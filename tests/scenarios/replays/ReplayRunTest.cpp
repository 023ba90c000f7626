// Each level's script in tests/replays wins it when the program plays it headless, and playing it
// again gives the same report to the byte; full throttle, or slamming into reverse at speed, loses
// at least one load on every level.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

namespace {

// The scripts were found in a 480 x 320 window: content scale 1, as the test fixture uses.
constexpr const char* kWindow = "480x320";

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
    Report play(int level, const std::string& script, int maxFrames, int runIndex) const {
        const auto data = dir_ / ("data" + std::to_string(runIndex));
        const std::string cmd = std::string("\"") + HAULIX_PROGRAM + "\" --headless --window " + kWindow +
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
    const std::string script = std::string(HAULIX_REPLAY_DIR) + "/level" + std::to_string(level) + ".txt";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    ProgramRun run("win" + std::to_string(level));
    const Report first = run.play(level, script, 60 * 60 * 5, 1);
    ASSERT_FALSE(first.line.empty()) << "the program printed no report";
    EXPECT_EQ(first.result, "won") << first.line;
    const Report second = run.play(level, script, 60 * 60 * 5, 2);
    EXPECT_EQ(second.line, first.line) << "the same input gave a different run";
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
