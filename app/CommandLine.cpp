// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace haulix {

namespace {

// Turns the program's arguments into a ParsedCommandLine and supplies the help and version texts.
// The argc/argv overload copies the arguments into strings and calls the vector overload, which
// walks them once and fills LaunchOptions with the help of small checkers that return false on bad
// text. The first bad argument ends the walk through fail(); conflicts between options are looked
// for once the walk is over. Nothing is printed here and no state is kept between calls, so main
// can parse the same arguments twice with different level counts.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: a number too big for 64 bits sets ec, while "12x" converts to 12
    // without an error but leaves ptr at the x, short of end.
    return ec == std::errc() && ptr == end;
}

bool parseWindowSize(const std::string& text, int& w, int& h) {
    // The split is at the first x: "1280x720" gives 1280 and 720, while "10x20x30" leaves "20x30"
    // as the second number, which parseUnsigned refuses.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::uint64_t a = 0, b = 0;
    if (!parseUnsigned(text.substr(0, x), a) || !parseUnsigned(text.substr(x + 1), b)) return false;
    // Checked while still 64 bits wide, so the casts to int cannot change the value. A failure
    // here or above leaves w and h as the caller had them.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool endsWithPng(const std::string& path) {
    // Five characters is the shortest name with something before the extension: "a.PNG" passes,
    // ".png" alone does not.
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Starts from a fresh result, so options parsed before the error are dropped and the caller gets
// the defaults beside the message.
ParsedCommandLine fail(std::string message) {
    ParsedCommandLine r;
    r.action = ParsedCommandLine::Action::Error;
    r.error = std::move(message);
    return r;
}

}  // namespace

// A repeated option overwrites its earlier value. Help and version are only noted during the walk,
// so a bad argument after --help still gives Error.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, int levels) {
    ParsedCommandLine result;
    LaunchOptions& o = result.options;
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--drive=a=b" gives the value "a=b". Single-dash
            // arguments are not split: "-h=1" ends up as an unknown option.
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Returns false only when no value follows. An inline value may be empty, as in
        // "--window=", so callers must check the text themselves.
        auto takeValue = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = value;
            } else {
                if (i + 1 >= args.size()) return false;
                // Advancing the loop's own index keeps the value from being read as an argument of
                // its own. It is taken as it stands, even if it begins with a dash.
                out = args[++i];
            }
            return true;
        };
        auto noValue = [&]() { return !inlineValue; };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return fail("option " + arg + " takes no value");
            help = true;
        } else if (arg == "--version") {
            if (!noValue()) return fail("option --version takes no value");
            version = true;
        } else if (arg == "--fullscreen" || arg == "--headless" || arg == "--until-result" || arg == "--report" ||
                   arg == "--verbose" || arg == "--benchmark") {
            if (!noValue()) return fail("option " + arg + " takes no value");
            if (arg == "--fullscreen")
                o.fullscreen = true;
            else if (arg == "--headless")
                o.headless = true;
            else if (arg == "--until-result")
                o.untilResult = true;
            else if (arg == "--report")
                o.report = true;
            else if (arg == "--benchmark")
                o.benchmark = true;
            else
                o.verbose = true;
        } else if (arg == "--window") {
            std::string v;
            if (!takeValue(v)) return fail("option --window needs a size WxH");
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight))
                return fail("bad window size '" + v + "' (expected WxH, e.g. 1280x720)");
        } else if (arg == "--level" || arg == "--replay") {
            std::string v;
            std::uint64_t n = 0;
            const std::string range = "1 to " + std::to_string(levels);
            if (!takeValue(v)) return fail("option " + arg + " needs a number from " + range);
            // The range is tested before narrowing to int, so a huge number cannot wrap into a
            // valid level. With 10 levels, 10 passes and 11 fails.
            if (!parseUnsigned(v, n) || n < 1 || n > static_cast<std::uint64_t>(levels))
                return fail("bad level '" + v + "' (expected " + range + ")");
            (arg == "--level" ? o.level : o.replayLevel) = static_cast<int>(n);
        } else if (arg == "--frames") {
            std::string v;
            std::uint64_t n = 0;
            if (!takeValue(v)) return fail("option --frames needs a number of frames");
            // Zero is refused because LaunchOptions uses 0 frames to mean no limit.
            if (!parseUnsigned(v, n) || n < 1) return fail("bad frame count '" + v + "' (expected a positive number)");
            o.frames = n;
        } else if (arg == "--screenshot") {
            if (!takeValue(o.screenshotFile)) return fail("option --screenshot needs a file name");
            if (!endsWithPng(o.screenshotFile))
                return fail("screenshot file '" + o.screenshotFile + "' must end in .png");
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--drive" || arg == "--record" ||
                   arg == "--course") {
            std::string v;
            // An empty value, as in "--course=", is refused because an empty string in these
            // fields means the option was not given; the checks after the loop rely on that.
            if (!takeValue(v) || v.empty())
                return fail("option " + arg + " needs a " +
                            (arg == "--data-dir" || arg == "--assets" ? "directory" : "file"));
            if (arg == "--data-dir")
                o.dataDir = v;
            else if (arg == "--course")
                o.courseFile = v;
            else if (arg == "--assets")
                o.assetsDir = v;
            else if (arg == "--drive")
                o.driveFile = v;
            else
                o.recordFile = v;
        } else if (arg.rfind("-", 0) == 0) {
            // Quotes args[i] rather than arg, which has lost any "=value" part by now. No value
            // has been taken on this path, so i still points at the option itself.
            return fail("unknown option '" + args[i] + "'");
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    // Tested after the loop so the order of the options does not matter. If both --level and
    // --replay came with --course, the message names --replay.
    if (!o.courseFile.empty() && (o.level > 0 || o.replayLevel > 0))
        return fail(std::string("--course plays the course file; it cannot take ") +
                    (o.replayLevel > 0 ? "--replay" : "--level") + " too");
    if (o.replayLevel > 0) {
        if (!o.driveFile.empty()) return fail("--replay drives by the stored best run; it cannot take --drive too");
        // Naming the same level twice is harmless: "--replay 3 --level 3" passes, "--replay 3
        // --level 4" does not.
        if (o.level > 0 && o.level != o.replayLevel)
            return fail("--replay " + std::to_string(o.replayLevel) + " plays level " + std::to_string(o.replayLevel) +
                        ", not --level " + std::to_string(o.level));
        // From here on level holds the level to play whether it came from --level or --replay;
        // replayLevel stays set to tell the two apart.
        o.level = o.replayLevel;
    }
    // Help wins when both flags were given.
    if (help)
        result.action = ParsedCommandLine::Action::ShowHelp;
    else if (version)
        result.action = ParsedCommandLine::Action::ShowVersion;
    return result;
}

ParsedCommandLine parseCommandLine(int argc, const char* const* argv, int levels) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; an argc of 0 or 1 gives an empty list, which parses to
    // Run with the defaults.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args, levels);
}

std::string helpText(int levels) {
    // The level count is spliced in between two literals. The default window size is plain text,
    // so it must be changed together with the values in LaunchOptions.
    return "Usage: haulix [options]\n"
           "Drive a loaded truck over hills and bridges without losing the cargo.\n"
           "\n"
           "  --window WxH          window frame size in pixels (default 960x640)\n"
           "  --fullscreen          start in fullscreen (F11 toggles)\n"
           "  --headless            no window and no sound device\n"
           "  --data-dir DIR        where progress and settings are kept\n"
           "  --assets DIR          where the game's images, sounds and fonts are\n"
           "  --level N             start in level N (1 to " +
           std::to_string(levels) +
           "), skipping the start and home screens\n"
           "  --course FILE         play a course file, as --level plays a level\n"
           "  --drive FILE          play an input script: lines \"FRAME PEDALS\",\n"
           "                        PEDALS one of none, accelerate, reverse, both\n"
           "  --record FILE         write the pedals used as such a script\n"
           "  --replay N            watch the stored best run of level N (the pedals locked)\n"
           "  --frames N            quit after N frames\n"
           "  --until-result        quit when a result screen has appeared (after it slid in)\n"
           "  --screenshot FILE.png save the last frame\n"
           "  --report              print a one-line JSON summary at exit\n"
           "  --benchmark           run without frame pacing, drawing every frame, and print the\n"
           "                        frame rate and the median and 99th-percentile frame time\n"
           "  --verbose             show the development log\n"
           "  --help                show this help\n"
           "  --version             show the version\n";
}

std::string versionText() {
#ifdef HAULIX_VERSION
    return std::string("haulix ") + HAULIX_VERSION + "\n";
#else
    return "haulix\n";
#endif
}

}  // namespace haulix
