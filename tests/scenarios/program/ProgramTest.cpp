// SPDX-License-Identifier: MIT
// Runs the real program headless and reads what it prints and writes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// A refused picture decoded whole would take gigabytes; the sanitizers' own bookkeeping adds a
// few tens of megabytes to a run that refuses it early.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRefusedPeakKb = 300L * 1024;
#else
constexpr long kRefusedPeakKb = 200L * 1024;
#endif

struct Outcome {
    int exitCode = -1;
    std::string out;   // stdout and stderr together
    long peakKb = -1;  // the program's peak resident memory
};

// Runs a shell command (which ends by exec-ing the program) and reads its output, exit code and
// peak memory.
Outcome runCommand(const std::string& command) {
    Outcome o;
    int fds[2];
    if (::pipe(fds) != 0) return o;
    const pid_t child = ::fork();
    if (child < 0) return o;
    if (child == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[1]);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) o.out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child) return o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.peakKb = usage.ru_maxrss;
    return o;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("haulix-program-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // `environment`: "NAME=value" words for the program's environment, "-u NAME" to drop one.
    Outcome run(const std::string& args, bool withStderr = true, const std::string& environment = "") const {
        return runCommand(std::string("exec env ") + environment + " '" + HAULIX_PROGRAM + "' --headless --assets '" +
                          HAULIX_TEST_ASSET_DIR + "' --data-dir '" + (dir / "data").string() + "' " + args +
                          (withStderr ? " 2>&1" : " 2>/dev/null"));
    }
    std::string write(const std::string& name, const std::string& text) const {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // The report line: the only line of stdout that is a JSON object.
    static std::string reportOf(const std::string& out) {
        std::smatch m;
        return std::regex_search(out, m, std::regex(R"(\{"level".*\})")) ? m.str() : "";
    }
    static long field(const std::string& report, const std::string& name) {
        std::smatch m;
        if (!std::regex_search(report, m, std::regex("\"" + name + "\":(-?[0-9]+)"))) return -999999;
        return std::stol(m[1]);
    }

    fs::path dir;
};

TEST_F(ProgramTest, LevelOptionStartsInThatLevelAndReportsIt) {
    const Outcome o = run("--level 3 --frames 150 --report", false);
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const std::string report = reportOf(o.out);
    ASSERT_FALSE(report.empty()) << o.out;
    EXPECT_EQ(field(report, "level"), 3);
    EXPECT_NE(report.find("\"result\":\"none\""), std::string::npos) << report;
    // 150 frames at 60 per second are 2.5 seconds, of which the whole part is read.
    EXPECT_EQ(field(report, "seconds"), 2);
    EXPECT_EQ(field(report, "frames"), 150);
    EXPECT_EQ(field(report, "fallen"), 0);
    EXPECT_EQ(field(report, "loads"), 8);
    EXPECT_GT(field(report, "distance"), 10);
}

TEST_F(ProgramTest, LangChoosesTheLanguageOfTheScreensNotOfTheRecords) {
    // Level 3 with the accelerator held loses its loads in seconds: a short run to a result screen.
    const std::string args = "--verbose --level 3 --until-result --frames 3000 --report --drive '" +
                             write("floor.txt", "0 accelerate\n") + "' --screenshot '";
    const std::string unset = "-u LANGUAGE -u LC_ALL -u LC_MESSAGES ";
    const Outcome german = run(args + (dir / "de.png").string() + "'", true, unset + "LANG=de_DE.UTF-8");
    const Outcome english = run(args + (dir / "en.png").string() + "'", true, unset + "LANG=C");
    ASSERT_EQ(german.exitCode, 0) << german.out;
    ASSERT_EQ(english.exitCode, 0) << english.out;
    EXPECT_NE(german.out.find("texts in de"), std::string::npos) << german.out;
    EXPECT_NE(english.out.find("texts in en"), std::string::npos) << english.out;
    EXPECT_NE(reportOf(german.out).find("\"result\":\"lost\""), std::string::npos) << german.out;
    EXPECT_EQ(reportOf(german.out), reportOf(english.out));
    // The same run to the same frame: only the result screen's words tell the pictures apart.
    const auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const Outcome again = run(args + (dir / "en-again.png").string() + "'", true, unset + "LANG=C");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    ASSERT_FALSE(bytes(dir / "de.png").empty());
    EXPECT_EQ(bytes(dir / "en-again.png"), bytes(dir / "en.png"));
    EXPECT_NE(bytes(dir / "de.png"), bytes(dir / "en.png"));
}

TEST_F(ProgramTest, WithoutALevelThereIsNoLevelToReport) {
    const Outcome o = run("--frames 30 --report", false);
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const std::string report = reportOf(o.out);
    // The report is still printed, with level 0; with no report at all field() would give -999999
    // and fail here.
    EXPECT_EQ(field(report, "level"), 0);
    EXPECT_NE(report.find("\"result\":\"none\""), std::string::npos) << report;
}

// --benchmark draws every frame without pacing and sums the frame times up at exit.
TEST_F(ProgramTest, BenchmarkPrintsFrameRateAndFrameTimes) {
    const Outcome o = run("--level 1 --frames 40 --benchmark", false);
    ASSERT_EQ(o.exitCode, 0) << o.out;
    // The matches point into o.out and do not copy it, so `o` has to live as long as they are
    // read.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        o.out, m,
        std::regex(
            R"(benchmark: ([0-9]+) frames, ([0-9.]+) frames per second, median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms)")))
        << o.out;
    EXPECT_EQ(std::stoi(m[1]), 39) << "frame times are the gaps between 40 frames";
    EXPECT_GT(std::stod(m[2]), 0.0);
    EXPECT_LE(std::stod(m[3]), std::stod(m[4])) << "the median cannot exceed the 99th percentile";
}

TEST_F(ProgramTest, BadInputScriptsStopWithTheLineNumber) {
    struct Case {
        const char* script;
        const char* expected;
    };
    for (const Case c : {Case{"0 accelerate\nfast both\n", "line 2"}, Case{"10 none\n20 sideways\n", "line 2"},
                         Case{"# comment\n\n5\n", "line 3"}}) {
        const Outcome o = run("--level 1 --frames 10 --drive '" + write("bad.txt", c.script) + "'");
        EXPECT_EQ(o.exitCode, 2) << c.script;
        EXPECT_NE(o.out.find(c.expected), std::string::npos) << o.out;
    }
    const Outcome missing = run("--level 1 --drive '" + (dir / "nowhere.txt").string() + "'");
    EXPECT_EQ(missing.exitCode, 2);
}

TEST_F(ProgramTest, RecordingReplaysToTheSameRun) {
    const std::string drive = write("drive.txt", "30 accelerate\n200 none\n230 reverse\n260 both\n290 none\n");
    const std::string record = (dir / "record.txt").string();
    const Outcome first =
        run("--level 2 --frames 400 --report --drive '" + drive + "' --record '" + record + "'", false);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    std::ifstream in(record);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, "30 accelerate\n200 none\n230 reverse\n260 both\n290 none\n");

    const Outcome again = run("--level 2 --frames 400 --report --drive '" + record + "'", false);
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(reportOf(again.out), reportOf(first.out));
    EXPECT_NE(field(reportOf(first.out), "distance"), -999999);
}

// The default 3:2 frame, where the backdrop exactly covers the software view.
TEST_F(ProgramTest, ScreenshotOfTheDefaultFrameIsWrittenAsPng) {
    for (const char* args : {"--level 1 --frames 20", "--frames 20", "--window 480x320 --level 5 --frames 20"}) {
        const std::string png = (dir / "shot.png").string();
        fs::remove(png);
        const Outcome o = run(std::string(args) + " --screenshot '" + png + "'");
        ASSERT_EQ(o.exitCode, 0) << args << o.out;
        std::ifstream in(png, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
        const unsigned width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
        EXPECT_EQ(width, std::string(args).find("480x320") == std::string::npos ? 960u : 480u) << args;
    }
}

TEST_F(ProgramTest, MissingOrDamagedAssetNamesTheFile) {
    fs::create_directories(dir / "empty");
    const Outcome empty = run("--assets '" + (dir / "empty").string() + "' --frames 5");
    EXPECT_EQ(empty.exitCode, 1);
    // The courses are read first: they decide what else the game needs.
    EXPECT_NE(empty.out.find("no course files in '" + (dir / "empty").string() + "/courses'"), std::string::npos)
        << empty.out;

    // Everything the first screens need, with the brand picture cut short.
    const fs::path assets = dir / "assets";
    fs::copy(HAULIX_TEST_ASSET_DIR, assets, fs::copy_options::recursive);
    fs::resize_file(assets / "logo.png", 40);
    const Outcome damaged = run("--assets '" + assets.string() + "' --frames 5");
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.out.find("logo.png"), std::string::npos) << damaged.out;

    // A stock course that names a truck no record has: the whole install is refused, by line.
    const fs::path course = assets / "courses" / "level3.json";
    std::ifstream in(course);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto truck = text.find("\"truck\": \"wagon\"");
    ASSERT_NE(truck, std::string::npos);
    text.replace(truck, 16, "\"truck\": \"lorry\"");
    std::ofstream(course, std::ios::trunc) << text;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(truck), '\n'));
    const Outcome badCourse = run("--assets '" + assets.string() + "' --level 2 --frames 5");
    EXPECT_EQ(badCourse.exitCode, 1);
    EXPECT_NE(badCourse.out.find("course level3.json: line " + std::to_string(line) + ": unknown truck 'lorry'"),
              std::string::npos)
        << badCourse.out;
}

// A copy of the asset folder made of links, so that one file can be damaged cheaply.
fs::path linkedAssets(const fs::path& where) {
    // Opening one of these links for writing would change the real asset, so a file has to be
    // unlinked before a damaged one takes its place. The links hold the paths as the asset
    // directory gives them, so that directory must be absolute to be found from here.
    fs::create_directories(where);
    for (const auto& entry : fs::directory_iterator(HAULIX_TEST_ASSET_DIR)) {
        const fs::path target = where / entry.path().filename();
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), target);
        else
            fs::create_symlink(entry.path(), target);
    }
    return where;
}

enum class Damage {
    Missing,
    CutInHalf,
    CutToAThird,
    Garbage,
    NoBodies,
    PictureGone,
    HugePicture,   // a whole, valid PNG of 16000 x 16000 pixels
    LyingHeader,   // a PNG whose header claims 40000 x 40000 pixels over a few rows of data
    ZeroedFormat,  // a WAV whose fmt chunk is all zeros
    NoChannels,    // a WAV whose fmt chunk gives 0 channels
    Edited,        // a shape file with one value changed
};

void appendBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    png += typed;
    appendBigEndian(png, static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                            static_cast<uInt>(typed.size()))));
}

// A PNG of the given size and colour type at 8 bits (1 bit for grey, which keeps a huge one
// small), its image data `rows` rows of zeros, compressed as they are streamed.
std::string pngOf(std::uint32_t width, std::uint32_t height, std::uint8_t colourType, std::uint32_t rows) {
    const std::uint8_t depth = colourType == 0 ? 1 : 8;
    const std::size_t channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string{static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
    appendChunk(png, "IHDR", header);

    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::string row(1 + (std::size_t{width} * channels * depth + 7) / 8, '\0');
    std::string data;
    char out[1 << 16];
    for (std::uint32_t r = 0; r <= rows; ++r) {
        const bool last = r == rows;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", "");
    return png;
}

// The first outline of level 1's second piece: what stays of it is written between $1 and $2.
constexpr const char* kSecondPieceOutline =
    "(<key>level1-2</key>[\\s\\S]*?<key>polygons</key>\\s*<array>\\s*<array>)[\\s\\S]*?(</array>)";
constexpr const char* kSecondPiecePoint =
    "(<key>level1-2</key>[\\s\\S]*?<key>polygons</key>\\s*<array>\\s*<array>\\s*<string>)[^<]*";
constexpr const char* kWheelRadius = "(<key>radius</key>\\s*<real>)[^<]*";
constexpr const char* kWheel = "truckWheelShape.plist";
constexpr const char* kPieces = "level1Physics.plist";

// Every kind of file a level loads, missing or damaged, is refused before the level is built:
// exit 1, one line naming the file (and the body whose values are unusable), and the store untouched.
TEST_F(ProgramTest, LevelWithAMissingOrDamagedFileIsRefusedBeforeItStarts) {
    struct Case {
        int level;
        const char* file;
        Damage damage;
        const char* named;  // what the line must name
        // Damage::Edited: the file with `pattern` replaced, and the body the line must name.
        const char* pattern = nullptr;
        const char* replacement = nullptr;
        const char* body = nullptr;
    };
    const Case cases[] = {
        {1, "truckBodyShape.plist", Damage::Missing, "truckBodyShape.plist"},
        {1, "truckBody.png", Damage::CutInHalf, "truckBody.png"},
        {1, "truckWheel.png", Damage::CutInHalf, "truckWheel.png"},
        {1, "millitryTruckSmokeCache.plist", Damage::Garbage, "millitryTruckSmokeCache.plist"},
        {1, "gilParticle.plist", Damage::PictureGone, "gilParticle.plist"},
        {1, "containerPhysics.plist", Damage::Missing, "containerPhysics.plist"},
        {1, "truckStart.mp3", Damage::Garbage, "truckStart.mp3"},
        {1, "truckAcceleration3.mp3", Damage::CutInHalf, "truckAcceleration3.mp3"},
        {1, "level1-1.png", Damage::HugePicture, "level1-1.png"},
        {1, "level1-2.png", Damage::LyingHeader, "level1-2.png"},
        {1, "FORTE.TTF", Damage::CutToAThird, "FORTE.TTF"},
        {1, "levelComplete.wav", Damage::ZeroedFormat, "levelComplete.wav"},
        {1, "gameOver.wav", Damage::NoChannels, "gameOver.wav"},
        {3, "level4-2.png", Damage::LyingHeader, "level4-2.png"},  // the next level's, checked only
        {2, "stonePhysics.plist", Damage::NoBodies, "stonePhysics.plist"},
        {3, "wagonTruckBackTire.png", Damage::Missing, "wagonTruckBackTire.png"},
        {3, "pumkine.png", Damage::Garbage, "pumkine.png"},
        {3, "minSwitchPhysics.plist", Damage::Garbage, "minSwitchPhysics.plist"},
        {3, "explosiveBulbFire.plist", Damage::PictureGone, "explosiveBulbFire.plist"},
        {4, "level4-2.png", Damage::CutInHalf, "level4-2.png"},
        {3, "level4-1.png", Damage::Garbage, "level4-1.png"},  // the next level's, checked only
        {4, "level4Physics.plist", Damage::Missing, "level4Physics.plist"},
        {4, "snow.plist", Damage::Garbage, "snow.plist"},
        {3, "tnt1.png", Damage::Missing, "tnt1.png"},
        {6, "bridgeParticlePhysics.plist", Damage::NoBodies, "bridgeParticlePhysics.plist"},
        {6, "bridgeTNTExplosion.wav", Damage::CutInHalf, "bridgeTNTExplosion.wav"},
        {8, "TailerTruckPhysics.plist", Damage::Missing, "TailerTruckPhysics.plist"},
        {10, "highlyExplosiveTNTExplosion.wav", Damage::Garbage, "highlyExplosiveTNTExplosion.wav"},
        // Shape values that read but cannot be simulated: a truck on wheels without physics, a
        // piece dropped from the road.
        {1, kWheel, Damage::Edited, kWheel, kWheelRadius, "$1-72", "truckWheel"},
        {1, kWheel, Damage::Edited, kWheel, kWheelRadius, "$1nan", "truckWheel"},
        {1, kWheel, Damage::Edited, kWheel, kWheelRadius, "$011e308", "truckWheel"},  // $01: group 1
        {1, kPieces, Damage::Edited, kPieces, kSecondPiecePoint, "$1{nan,0}", "level1-2"},
        {1, kPieces, Damage::Edited, kPieces, kSecondPiecePoint, "$1{1e308,0}", "level1-2"},
        {1, kPieces, Damage::Edited, kPieces, kSecondPieceOutline, "$1$2", "level1-2"},
        {1, kPieces, Damage::Edited, kPieces, kSecondPieceOutline, "$1<string>{0,0}</string>$2", "level1-2"},
        {1, kPieces, Damage::Edited, kPieces, kSecondPieceOutline,
         "$1<string>{0,0}</string><string>{50,20}</string><string>{100,40}</string>$2", "level1-2"},
    };
    const fs::path assets = linkedAssets(dir / "assets");
    const std::string drive = write("drive.txt", "0 accelerate\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + ", " + c.file +
                     (c.replacement ? std::string(", edited to ") + c.replacement : ""));
        const fs::path file = assets / c.file;
        const fs::path original = fs::read_symlink(file);
        fs::remove(file);
        std::ifstream in(original, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The damaged copy, or "" for none; an edit that changes nothing is a broken fixture.
        std::string damaged;
        const auto edited = [&](const char* pattern, const char* replacement) {
            damaged = std::regex_replace(bytes, std::regex(pattern), replacement);
            return damaged != bytes;
        };
        // The WAV's fmt chunk body, as an offset and a length.
        const std::size_t format = bytes.find("fmt ");
        const auto formatLength = [&] {
            std::uint32_t n = 0;
            std::memcpy(&n, bytes.data() + format + 4, sizeof n);
            return std::size_t{n};
        };
        switch (c.damage) {
        case Damage::Missing: break;
        case Damage::CutInHalf: damaged = bytes.substr(0, bytes.size() / 2); break;
        case Damage::CutToAThird: damaged = bytes.substr(0, bytes.size() / 3); break;
        case Damage::HugePicture: damaged = pngOf(16000, 16000, 0, 16000); break;
        case Damage::LyingHeader: damaged = pngOf(40000, 40000, 6, 3); break;
        case Damage::ZeroedFormat:
            ASSERT_NE(format, std::string::npos);
            damaged = bytes;
            std::fill_n(damaged.begin() + static_cast<long>(format + 8), formatLength(), '\0');
            break;
        case Damage::NoChannels:
            ASSERT_NE(format, std::string::npos);
            damaged = bytes;
            damaged[format + 10] = damaged[format + 11] = '\0';
            break;
        case Damage::Garbage: damaged = "not what it claims to be\n"; break;
        case Damage::NoBodies:
            ASSERT_TRUE(edited("<key>bodies</key>\\s*<dict>[\\s\\S]*</dict>\\s*</dict>\\s*</plist>",
                               "<key>bodies</key><dict/></dict></plist>"));
            break;
        case Damage::PictureGone:
            ASSERT_TRUE(edited("(<key>textureFileName</key>\\s*<string>)[^<]*", "$1nowhere.png"));
            break;
        case Damage::Edited: ASSERT_TRUE(edited(c.pattern, c.replacement)); break;
        }
        if (c.damage != Damage::Missing) std::ofstream(file, std::ios::binary) << damaged;
        const Outcome o = run("--assets '" + assets.string() + "' --level " + std::to_string(c.level) + " --drive '" +
                              drive + "' --until-result --frames 600 --report");
        EXPECT_EQ(o.exitCode, 1) << o.out;
        EXPECT_NE(o.out.find(c.named), std::string::npos) << o.out;
        if (c.body) {
            EXPECT_NE(o.out.find(std::string("body '") + c.body + "'"), std::string::npos) << o.out;
        }
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
        EXPECT_TRUE(reportOf(o.out).empty()) << "a refused level reports nothing: " << o.out;
        EXPECT_FALSE(fs::exists(dir / "data" / "settings.txt")) << "a refused level writes no store";
        EXPECT_GT(o.peakKb, 0);
        EXPECT_LT(o.peakKb, kRefusedPeakKb) << "peak memory in kB: a refused file is not decoded whole";
        fs::remove(file);
        fs::create_symlink(original, file);
        fs::remove(dir / "data" / "settings.txt");
    }
}

// Input scripts are bounded in line length and size, and only a file is one: each refused with
// exit 2 and a message that does not copy the offending text.
TEST_F(ProgramTest, InputScriptsAreBoundedAndMustBeFiles) {
    fs::create_directories(dir / "scripts");
    const std::string longLine = write("long.txt", "0 accelerate\n" + std::string(5000, '7') + " none\n");
    const std::string huge = (dir / "huge.txt").string();
    { std::ofstream(huge) << "0 accelerate\n"; }
    // 1 << 30 bytes are 1 GiB, 64 times the limit of 16 MiB.
    fs::resize_file(huge, std::uintmax_t{1} << 30);  // sparse: 1 GB without the disk space
    struct Case {
        std::string script;
        const char* expected;
    };
    for (const Case& c : {Case{(dir / "scripts").string(), "directory"}, Case{longLine, "line 2 is longer than 1024"},
                          Case{huge, "at most 16 MiB"}}) {
        const Outcome o = run("--level 1 --frames 10 --drive '" + c.script + "'");
        EXPECT_EQ(o.exitCode, 2) << c.script << o.out;
        EXPECT_NE(o.out.find(c.expected), std::string::npos) << o.out;
        // Copying the 5000 digits into the message would go far past 600 bytes.
        EXPECT_LT(o.out.size(), 600u) << "the message copies the input";
    }
}

// The session counter is saturated at the store's largest integer instead of wrapping.
TEST_F(ProgramTest, SessionCounterHoldsAtItsLargestValue) {
    // This is 2^63 - 1, the largest signed 64-bit integer; one more would not fit.
    const std::string max = "9223372036854775807";
    std::ofstream(dir / "data" / "settings.txt") << "haulix-settings 1\nint sessionTime " << max << "\nend 1\n";
    const Outcome o = run("--level 1 --frames 5", false);
    ASSERT_EQ(o.exitCode, 0) << o.out;
    std::ifstream in(dir / "data" / "settings.txt");
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line break after the number makes sure that the whole value is compared and not just its
    // first digits.
    EXPECT_NE(stored.find("int sessionTime " + max + "\n"), std::string::npos) << stored;
}

// A closed terminal (SIGHUP), Ctrl+C or a polite kill ends the game as its own quit does: the
// exit summary is printed and the exit code is 0, not a death by the signal.
namespace {

// Waits until the process catches `sig` (its handler is in place), as /proc tells; false after
// ten seconds.
bool catches(pid_t pid, int sig) {
    for (int tries = 0; tries < 1000; ++tries) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1u))
                return true;
        ::usleep(10 * 1000);
    }
    return false;
}

}  // namespace

TEST_F(ProgramTest, HangUpInterruptAndTerminateEndTheGameCleanly) {
    // At once, while the game still starts, and well into the level: the game ends as a quit
    // ends it either way.
    for (const int sig : {SIGHUP, SIGINT, SIGTERM})
        for (const int afterMs : {0, 800}) {
            SCOPED_TRACE(std::to_string(sig) + " after " + std::to_string(afterMs) + " ms");
            const fs::path out = dir / "out.txt";
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::freopen(out.c_str(), "w", stdout);
                ::execl(HAULIX_PROGRAM, HAULIX_PROGRAM, "--headless", "--assets", HAULIX_TEST_ASSET_DIR, "--data-dir",
                        (dir / "data").c_str(), "--level", "1", "--report", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ASSERT_TRUE(catches(child, sig)) << "the game never caught the signal";
            ::usleep(static_cast<useconds_t>(afterMs) * 1000);
            ::kill(child, sig);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
            std::ifstream in(out);
            const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(field(reportOf(printed), "level"), 1) << printed;
        }
}

// --record never writes over what the game keeps; a relative --assets folder finds every file,
// sounds too.
TEST_F(ProgramTest, RecordingSparesTheGamesOwnFilesAndRelativeAssetsAreFound) {
    const Outcome seeded = run("--level 1 --frames 5");
    ASSERT_EQ(seeded.exitCode, 0) << seeded.out;
    const fs::path data = dir / "data";
    std::ifstream in(data / "settings.txt");
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const fs::path& own : {data / "settings.txt", data / "bestRun3.txt", data / "courses" / "hill.json",
                                data / ".." / "data" / "settings.txt"}) {
        const Outcome o = run("--level 1 --frames 5 --record '" + own.string() + "'");
        EXPECT_EQ(o.exitCode, 2) << own << ": " << o.out;
        EXPECT_NE(o.out.find("--record would write over the game's own file"), std::string::npos) << o.out;
    }
    std::ifstream after(data / "settings.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
    EXPECT_EQ(run("--level 1 --frames 5 --record '" + (data / "mine.txt").string() + "'").exitCode, 0);

    const fs::path assets(HAULIX_TEST_ASSET_DIR);
    const std::string command = "cd '" + assets.parent_path().string() + "' && '" + HAULIX_PROGRAM +
                                "' --headless --verbose --assets '" + assets.filename().string() + "' --data-dir '" +
                                data.string() + "' --level 1 --frames 90 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out.find("not found"), std::string::npos) << out;
    EXPECT_EQ(out.find("cannot load"), std::string::npos) << out;
}

// Something other than a file where the store belongs is named for what it is and left alone.
TEST_F(ProgramTest, DirectoryInPlaceOfTheStoreIsNamedAndLeft) {
    fs::create_directories(dir / "data" / "settings.txt");
    const Outcome o = run("--level 1 --frames 5");
    // The program still runs to its end without a usable store; the trouble is reported but does
    // not change the exit code.
    ASSERT_EQ(o.exitCode, 0) << o.out;
    EXPECT_NE(o.out.find("is a directory"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("is empty"), std::string::npos) << o.out;
    EXPECT_TRUE(fs::is_directory(dir / "data" / "settings.txt"));
}

// A tall, narrow frame once made the software renderer scale the backdrop into a 1.6 GB surface
// for one screenshot; the frame itself is 64 KB.
TEST_F(ProgramTest, ScreenshotOfAnExtremeFrameStaysSmall) {
    for (const char* args : {"--window 1x16384 --frames 5", "--window 16384x1 --level 3 --frames 5"}) {
        const std::string png = (dir / "shot.png").string();
        const Outcome o = run(std::string(args) + " --screenshot '" + png + "'", false);
        ASSERT_NE(o.exitCode, -1) << args;
        EXPECT_EQ(o.exitCode, 0) << args;
        EXPECT_TRUE(fs::exists(png)) << args;
        EXPECT_GT(o.peakKb, 0) << args;
        EXPECT_LT(o.peakKb, 400L * 1024) << args << ": peak memory in kB";
    }
}

}  // namespace
