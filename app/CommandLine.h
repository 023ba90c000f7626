// SPDX-License-Identifier: MIT
#pragma once
// The desktop program's command line, parsed into plain options.

#include <cstdint>
#include <string>
#include <vector>

namespace haulix {

struct LaunchOptions {
    int windowWidth = 960;  // frame size in pixels; drives the content scale factor
    int windowHeight = 640;
    bool fullscreen = false;
    bool headless = false;       // offscreen video, dummy audio
    std::string dataDir;         // key/value store directory; empty = the XDG data dir
    std::string assetsDir;       // asset root; empty = the built-in search path
    int level = 0;               // 1..levels starts in that level; 0 = start screen
    std::string driveFile;       // input script: lines "FRAME PEDALS"
    std::string recordFile;      // writes the pedals used as such a script
    int replayLevel = 0;         // 1..levels plays that level's stored best run (sets `level`)
    std::string courseFile;      // a course file to play instead of a level
    std::uint64_t frames = 0;    // quit after this many logic frames; 0 = no limit
    bool untilResult = false;    // quit when a result screen appears
    std::string screenshotFile;  // PNG of the last frame
    bool report = false;         // one-line JSON summary at exit
    bool verbose = false;
    bool benchmark = false;  // no frame pacing, every frame drawn; frame rate and times at exit
};

struct ParsedCommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Error };
    Action action = Action::Run;
    LaunchOptions options;
    std::string error;  // for Action::Error
    // 0 to run or after help/version; 2 for a bad command line.
    int exitCode() const { return action == Action::Error ? 2 : 0; }
};

// `args` excludes the program name; `levels` is how many stock levels the game has, the range
// of --level and --replay.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, int levels);
ParsedCommandLine parseCommandLine(int argc, const char* const* argv, int levels);

std::string helpText(int levels);
std::string versionText();

}  // namespace haulix
