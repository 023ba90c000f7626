// SPDX-License-Identifier: MIT
// `cmake --install` into a fresh prefix gives a game that runs from anywhere on its own assets.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
};

Outcome shell(const std::string& command) {
    Outcome o;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) o.out.append(buffer, n);
    const int status = ::pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header, or zeros.
std::array<std::uint32_t, 2> pngSize(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) {
        return std::uint32_t(h[at]) << 24 | std::uint32_t(h[at + 1]) << 16 | std::uint32_t(h[at + 2]) << 8 | h[at + 3];
    };
    return {be(16), be(20)};
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("haulix-install-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere");
        fs::create_directories(root / "data");
        // Each test process installs on its own; the lock keeps them from writing the build
        // tree's install manifest at the same time.
        installed = shell("flock " + quoted(fs::path(HAULIX_BUILD_DIR) / "install.lock") + " " +
                          quoted(HAULIX_CMAKE_COMMAND) + " --install " + quoted(HAULIX_BUILD_DIR) + " --prefix " +
                          quoted(root / "prefix"));
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void SetUp() override { ASSERT_EQ(installed.exitCode, 0) << installed.out; }

    // The installed program, started from a directory that has nothing of the game in it.
    static Outcome play(const std::string& args) {
        return shell("cd " + quoted(root / "elsewhere") + " && " + quoted(program()) + " --headless --data-dir " +
                     quoted(root / "data") + " " + args);
    }
    static fs::path prefix() { return root / "prefix"; }
    // Where the build's install dirs put them (the games layout of a package build too).
    static fs::path program() { return prefix() / HAULIX_INSTALL_BINDIR / "haulix"; }
    static fs::path assets() { return prefix() / HAULIX_INSTALL_DATADIR / "haulix"; }

    static inline fs::path root;
    static inline Outcome installed;
};

TEST_F(InstallTest, LaysOutProgramAssetsMenuEntryAndIcon) {
    const fs::path bin = program();
    ASSERT_TRUE(fs::is_regular_file(bin));
    EXPECT_NE(fs::status(bin).permissions() & fs::perms::owner_exec, fs::perms::none);

    const fs::path share = assets();
    for (const char* asset : {"FORTE.TTF", "fonts/arial.ttf", "playButton.png", "accelerate.png", "gameOver.wav"})
        EXPECT_TRUE(fs::is_regular_file(share / asset)) << asset;
    // The start screen's privacy link opens this page in the browser.
    EXPECT_NE(readText(share / "privacy-policy.html").find("<h1>Haulix: privacy policy</h1>"), std::string::npos);
    // The rate and social buttons of a build without their addresses open this one.
    EXPECT_NE(readText(share / "rate-and-follow.html").find("<h2>How to rate it</h2>"), std::string::npos);

    const std::string entry = readText(prefix() / "share" / "applications" / "haulix.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=haulix\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=haulix\n"), std::string::npos);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);

    const auto size = pngSize(prefix() / "share" / "icons" / "hicolor" / "256x256" / "apps" / "haulix.png");
    EXPECT_EQ(size[0], 256u);
    EXPECT_EQ(size[1], 256u);
}

TEST_F(InstallTest, InstalledGameUsesItsOwnAssetsFromAnyDirectory) {
    // The start screen and a level, each for a few frames.
    const Outcome start = play("--frames 30 --verbose");
    EXPECT_EQ(start.exitCode, 0) << start.out;
    EXPECT_NE(start.out.find("assets: " + assets().string()), std::string::npos) << start.out;

    const Outcome level = play("--level 1 --frames 90 --report");
    EXPECT_EQ(level.exitCode, 0) << level.out;
    EXPECT_NE(level.out.find("\"level\":1,"), std::string::npos) << level.out;
    EXPECT_NE(level.out.find("\"frames\":90,"), std::string::npos) << level.out;
}

TEST_F(InstallTest, InstalledGameNamesAMissingAsset) {
    // A damaged install says what is wrong instead of starting without pictures.
    const fs::path picture = assets() / "playButton.png";
    const fs::path aside = root / "playButton.png";
    fs::rename(picture, aside);
    const Outcome broken = play("--frames 30");
    fs::rename(aside, picture);
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.out.find("playButton.png"), std::string::npos) << broken.out;
}
}  // namespace
