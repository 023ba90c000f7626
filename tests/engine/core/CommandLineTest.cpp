// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using haulix::LaunchOptions;
using haulix::ParsedCommandLine;

namespace {

// The game passes its own count; the parser's range must follow whatever it is given.
constexpr int kLevels = 12;

// Checks how a list of arguments becomes a ParsedCommandLine: what to do, the options, an error
// text and an exit code. This wrapper passes 12 levels unless a test gives another count, so the
// level limits can be tried without the game's data. Most tests are tables whose rows go through
// the parser one at a time. A good row must give Run and set its field, and a bad one must give
// Error, code 2 and some text.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, int levels = kLevels) {
    return haulix::parseCommandLine(args, levels);
}

}  // namespace

TEST(CommandLine, DefaultsWithoutArguments) {
    // An empty list is a plain start, so the program's own name is not among the arguments.
    const ParsedCommandLine r = parseCommandLine(std::vector<std::string>{});
    ASSERT_EQ(r.action, ParsedCommandLine::Action::Run);
    EXPECT_EQ(r.options.windowWidth, 960);
    EXPECT_EQ(r.options.windowHeight, 640);
    EXPECT_FALSE(r.options.headless);
    // Real levels start at 1, so 0 can mean that none was chosen. Frames work the same way:
    // --frames 0 is refused, which leaves 0 free to mean that no count was given.
    EXPECT_EQ(r.options.level, 0);
    EXPECT_EQ(r.options.frames, 0u);
    EXPECT_EQ(r.exitCode(), 0);
}

TEST(CommandLine, EveryOptionReachesItsField) {
    struct Case {
        std::vector<std::string> args;
        // Each row brings its own check, since the fields differ in type and some rows set several
        // at once.
        std::function<bool(const LaunchOptions&)> holds;
    };
    // The two window rows cover both ways to give a value, as the next argument and after an
    // equals sign. The screenshot row ends in capitals, so the case of the ending must not matter,
    // and the course row checks that a course leaves the level at 0.
    const Case cases[] = {
        {{"--window", "1280x720"}, [](auto& o) { return o.windowWidth == 1280 && o.windowHeight == 720; }},
        {{"--window=2048x1536"}, [](auto& o) { return o.windowWidth == 2048 && o.windowHeight == 1536; }},
        {{"--fullscreen"}, [](auto& o) { return o.fullscreen; }},
        {{"--headless"}, [](auto& o) { return o.headless; }},
        {{"--data-dir", "/tmp/store"}, [](auto& o) { return o.dataDir == "/tmp/store"; }},
        {{"--assets", "a dir"}, [](auto& o) { return o.assetsDir == "a dir"; }},
        {{"--level", "12"}, [](auto& o) { return o.level == 12; }},
        {{"--drive", "l3.txt"}, [](auto& o) { return o.driveFile == "l3.txt"; }},
        {{"--record", "out.txt"}, [](auto& o) { return o.recordFile == "out.txt"; }},
        {{"--course", "hill.json", "--drive", "d"},
         [](auto& o) { return o.courseFile == "hill.json" && o.level == 0; }},
        {{"--frames", "5400"}, [](auto& o) { return o.frames == 5400u; }},
        {{"--until-result"}, [](auto& o) { return o.untilResult; }},
        {{"--screenshot", "end.PNG"}, [](auto& o) { return o.screenshotFile == "end.PNG"; }},
        {{"--report"}, [](auto& o) { return o.report; }},
        {{"--verbose"}, [](auto& o) { return o.verbose; }},
        {{"--benchmark"}, [](auto& o) { return o.benchmark; }},
        {{"--headless", "--level", "3", "--drive", "d", "--until-result", "--report"},
         [](auto& o) { return o.headless && o.level == 3 && o.driveFile == "d" && o.untilResult && o.report; }},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine r = parseCommandLine(c.args);
        SCOPED_TRACE(c.args.front());
        // Stops at the first row that fails to parse and shows the parser's own message, as its
        // options would tell nothing.
        ASSERT_EQ(r.action, ParsedCommandLine::Action::Run) << r.error;
        EXPECT_TRUE(c.holds(r.options));
    }
}

TEST(CommandLine, BadValuesAreErrorsWithExitCodeTwo) {
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {"--window"},          {"--window", "960"},   {"--window", "0x640"}, {"--window", "-5x3"},
        {"--window", "12x"},   {"--level", "0"},      {"--level", "13"},     {"--level", "two"},
        {"--level"},           {"--frames", "0"},     {"--frames", "-1"},    {"--frames", "10s"},
        {"--screenshot", "shot.jpg"}, {"--screenshot"}, {"--drive"},          {"--assets", ""},
        {"--bogus"},           {"stray"},             {"--headless=yes"},    {"-x"},
        {"--replay", "0"},     {"--replay"},          {"--replay", "3", "--drive", "a.txt"},
        {"--replay", "3", "--level", "4"}, {"--course"}, {"--course", "a.json", "--level", "2"},
        {"--replay", "2", "--course", "a.json"},
    };
    // clang-format on
    for (const auto& args : cases) {
        // The rows fall into a few groups: a value missing or empty, a number with something left
        // over such as 10s, a number out of range such as level 0 or 13, a value given to a plain
        // switch, an unknown word, and options that contradict each other, such as replay 3 with
        // level 4.
        const ParsedCommandLine r = parseCommandLine(args);
        EXPECT_EQ(r.action, ParsedCommandLine::Action::Error) << args.front();
        EXPECT_EQ(r.exitCode(), 2);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CommandLine, LevelRangeIsTheGamesCount) {
    // The limit has to move with the count: with 3 levels, 3 runs and 4 is refused with a text
    // that says "1 to 3". A count of 1 is the smallest range, where the first level is also the
    // last.
    for (const int levels : {1, 3, kLevels}) {
        for (const char* option : {"--level", "--replay"}) {
            SCOPED_TRACE(std::string(option) + " with " + std::to_string(levels) + " levels");
            // The last level is tried before the one beyond it, so a limit that is off by one
            // shows whichever way it errs.
            const ParsedCommandLine last = parseCommandLine({option, std::to_string(levels)}, levels);
            ASSERT_EQ(last.action, ParsedCommandLine::Action::Run) << last.error;
            const ParsedCommandLine beyond = parseCommandLine({option, std::to_string(levels + 1)}, levels);
            EXPECT_EQ(beyond.action, ParsedCommandLine::Action::Error);
            EXPECT_NE(beyond.error.find("1 to " + std::to_string(levels)), std::string::npos) << beyond.error;
        }
    }
}

TEST(CommandLine, ReplayPlaysItsOwnLevel) {
    // Naming the same level twice is no contradiction, so the second list is accepted, while
    // differing numbers are an error in the table of bad values.
    for (const auto& args : {std::vector<std::string>{"--replay", "7"}, {"--level", "7", "--replay", "7"}}) {
        const ParsedCommandLine r = parseCommandLine(args);
        ASSERT_EQ(r.action, ParsedCommandLine::Action::Run) << r.error;
        EXPECT_EQ(r.options.replayLevel, 7);
        // Holds for the first list too, where --level is absent: the replay fills in the level by
        // itself.
        EXPECT_EQ(r.options.level, 7);
    }
}

TEST(CommandLine, HelpAndVersionWinOverRunning) {
    // A valid option in front does not matter; asking for help takes the place of running.
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--level", "2", "--help"}).action,
              ParsedCommandLine::Action::ShowHelp);
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--version"}).action, ParsedCommandLine::Action::ShowVersion);
    // A bad option still fails, even next to --help.
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--help", "--nope"}).action, ParsedCommandLine::Action::Error);
    // The help is built from the same count as the parser, so the range it prints should match the
    // one that is enforced.
    const std::string help = haulix::helpText(kLevels);
    EXPECT_NE(help.find("(1 to 12)"), std::string::npos);
    // The list is kept by hand, so a new option is looked for in the help only once it is added
    // here.
    for (const char* flag : {"--window", "--fullscreen", "--headless", "--data-dir", "--assets", "--level", "--course",
                             "--drive", "--record", "--frames", "--until-result", "--screenshot", "--report",
                             "--verbose", "--benchmark", "--help", "--version"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    EXPECT_NE(haulix::versionText().find("1.0.0"), std::string::npos);
}
