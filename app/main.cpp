// SPDX-License-Identifier: MIT
// The desktop program: command line, logging, asset search path, then the game.

#include "app/CommandLine.h"
#include "app/GameEntry.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

// Follows Linux's link to the running binary, so a start through PATH or a symlink still leads to
// its real directory. If the link cannot be read, argv0 is resolved against the current directory
// instead.
std::filesystem::path executableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

std::string assetRoot(const haulix::LaunchOptions& options, const char* argv0) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    // An installed copy uses its own assets even while the tree it was built in still exists.
    const std::filesystem::path here = executableDir(argv0);
    const std::string installed = (here / HAULIX_INSTALLED_ASSETS).lexically_normal().string();
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    const std::string built = (here / HAULIX_BUILT_ASSETS).lexically_normal().string();
    if (std::filesystem::is_directory(std::filesystem::path(built) / "courses", ec)) return built;
    return installed;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Application::catchEndSignals();
    // The asset folder holds the courses, and they decide the range of --level: the command line
    // is read once for the folder, then again with the count.
    const haulix::ParsedCommandLine early = haulix::parseCommandLine(argc, argv, std::numeric_limits<int>::max());
    const std::string assets = assetRoot(early.options, argv[0]);
    const bool runs = early.action == haulix::ParsedCommandLine::Action::Run;
    if (runs && !early.options.assetsDir.empty() && !std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "haulix: asset directory '%s' does not exist\n", assets.c_str());
        return 2;
    }
    engine::FileUtils::getInstance().setSearchPaths({assets});
    // A damaged stock course is a damaged install: no level numbers after it would be right.
    if (runs && !haulix::damagedStockCourse().empty()) {
        std::fprintf(stderr, "haulix: %s\n", haulix::damagedStockCourse().c_str());
        return 1;
    }
    if (runs && haulix::levelCount() == 0) {
        std::fprintf(stderr, "haulix: no course files in '%s/courses'\n", assets.c_str());
        return 1;
    }
    const haulix::ParsedCommandLine parsed = haulix::parseCommandLine(argc, argv, haulix::levelCount());
    switch (parsed.action) {
    case haulix::ParsedCommandLine::Action::ShowHelp:
        std::fputs((haulix::helpText(haulix::levelCount()) + "\n" + haulix::keysHelp()).c_str(), stdout);
        return 0;
    case haulix::ParsedCommandLine::Action::ShowVersion: std::fputs(haulix::versionText().c_str(), stdout); return 0;
    case haulix::ParsedCommandLine::Action::Error:
        std::fprintf(stderr, "haulix: %s\nTry 'haulix --help' for the options.\n", parsed.error.c_str());
        return parsed.exitCode();
    case haulix::ParsedCommandLine::Action::Run: break;
    }
    const haulix::LaunchOptions& options = parsed.options;
    engine::log::setVerbose(options.verbose);

    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    engine::log::debug("assets: " + assets);

    engine::Director& director = engine::Director::getInstance();
    director.setPreferredFrameSize(options.windowWidth, options.windowHeight, options.fullscreen);
    // Measures the game, not the display's refresh.
    if (options.benchmark) director.setVsync(false);
    if (options.headless && !director.createHeadlessView(options.windowWidth, options.windowHeight)) return 1;

    try {
        return haulix::runGame(options);
    } catch (const std::exception& e) {
        engine::log::error(std::string("haulix stopped: ") + e.what());
        return 1;
    }
}
