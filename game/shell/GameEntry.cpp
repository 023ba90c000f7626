// The desktop program's game side: settings directory, launch checks, the application object and
// the command-line run modes (a chosen level, scripted and recorded pedals, frame limits, the last
// screenshot and the closing report).

#include "app/GameEntry.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/level/Controls.h"
#include "game/level/InputScript.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/shell/AppDelegate.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace haulix {

namespace {

// --benchmark: the wall time between consecutive logic frames, each followed by its drawing.
class FrameTimes {
  public:
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        if (started_)
            millis_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        started_ = true;
        last_ = now;
    }
    std::string summary() const {
        if (millis_.empty())
            return "benchmark: no frames\n";
        std::vector<double> sorted = millis_;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double m : millis_)
            total += m;
        const auto at = [&](double q) {
            return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
        };
        char line[200];
        std::snprintf(
            line, sizeof line,
            "benchmark: %zu frames, %.1f frames per second, median %.3f ms, 99th percentile %.3f ms\n",
            millis_.size(), 1000.0 * static_cast<double>(millis_.size()) / total, at(0.5), at(0.99));
        return line;
    }

  private:
    std::vector<double> millis_;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

std::vector<std::string> screenAssets() {
    std::vector<std::string> names = {"FORTE.TTF",
                                      "fonts/arial.ttf",
                                      "greenBackground.png",
                                      "name.png",
                                      "playButton.png",
                                      "playButtonClicked.png",
                                      "logo.png",
                                      "end.png",
                                      "endClicked.png",
                                      "lock.png",
                                      "play.png",
                                      "playCl.png",
                                      "soundEnable.png",
                                      "soundDisable.png",
                                      "rate.png",
                                      "rateClicked.png",
                                      "fb.png",
                                      "fbClicked.png",
                                      "showButtons.png",
                                      "showButtonsClicked.png",
                                      "shareButton.png",
                                      "shareButtonClicked.png",
                                      "help.png",
                                      "helpClicked.png",
                                      "truckHelp.png",
                                      "back.png",
                                      "backCl.png"};
    for (int level = 1; level <= 10; ++level)
        names.push_back("level" + std::to_string(level) + "Button.png");
    return names;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

std::uint32_t littleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string imageProblem(const std::string& name) {
    return TextureCache::getInstance().addImage(name) ? "" : "not a readable image";
}

// A property list as the loader that reads it sees it: a shape file, a particle system whose
// picture is there, or a sprite sheet whose picture is there. `bodies` gains a shape file's bodies.
std::string plistProblem(const std::string& name, std::set<std::string>& bodies) {
    const ValueMap root = FileUtils::getInstance().getValueMapFromFile(name);
    if (root.empty()) return "not a readable property list";
    if (const auto it = root.find("bodies"); it != root.end()) {
        if (it->second.getType() != Value::Type::Dictionary) return "a shape file without bodies";
        for (const auto& [body, definition] : it->second.asValueMap()) bodies.insert(body);
        return "";
    }
    const auto text = [&root](const ValueMap& map, const char* key) {
        const auto it = map.find(key);
        return it != map.end() && it->second.getType() == Value::Type::String ? it->second.asString() : std::string();
    };
    if (const auto it = root.find("frames"); it != root.end()) {
        std::string picture;
        if (const auto meta = root.find("metadata");
            meta != root.end() && meta->second.getType() == Value::Type::Dictionary) {
            picture = text(meta->second.asValueMap(), "textureFileName");
            if (picture.empty()) picture = text(meta->second.asValueMap(), "realTextureFileName");
        }
        if (picture.empty()) picture = name.substr(0, name.rfind('.')) + ".png";
        return imageProblem(picture).empty() ? "" : "a sprite sheet without its picture " + picture;
    }
    if (root.count("maxParticles")) {
        const std::string picture = text(root, "textureFileName");
        if (!text(root, "textureImageData").empty()) return "";
        if (picture.empty() || !imageProblem(picture).empty())
            return "a particle system without its picture " + (picture.empty() ? "(none named)" : picture);
        return "";
    }
    return "not a shape file, particle system or sprite sheet";
}

// Why the asset cannot be used, or "" when it can.
std::string assetProblem(const std::string& name, std::set<std::string>& bodies) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty() || !files.isFileExist(name))
        return "missing";
    const std::vector<std::uint8_t> bytes = files.getDataFromFile(name);
    if (bytes.empty())
        return "empty";
    if (endsWith(name, ".png")) {
        // A picture cut short may still decode in part; a whole one ends with its end chunk.
        static const std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        if (bytes.size() < sizeof kEnd || std::memcmp(bytes.data() + bytes.size() - sizeof kEnd, kEnd, sizeof kEnd) != 0)
            return "cut short (no PNG end chunk)";
        // Loaded into the cache the screens use anyway.
        return imageProblem(name);
    } else if (endsWith(name, ".ttf") || endsWith(name, ".TTF")) {
        const bool sfnt = bytes.size() > 12 &&
                          ((bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0) ||
                           startsWith(bytes, 0, "OTTO") || startsWith(bytes, 0, "true"));
        if (!sfnt)
            return "not a TrueType font";
    } else if (endsWith(name, ".plist")) {
        return plistProblem(name, bodies);
    } else if (endsWith(name, ".wav")) {
        if (bytes.size() < 44 || !startsWith(bytes, 0, "RIFF") || !startsWith(bytes, 8, "WAVE"))
            return "not a WAV file";
        if (std::uint64_t{littleEndian32(bytes, 4)} + 8 > bytes.size())
            return "cut short (shorter than its RIFF header says)";
    } else if (endsWith(name, ".mp3")) {
        const bool frame = bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
        if (!frame && !startsWith(bytes, 0, "ID3"))
            return "not an MP3 file";
    }
    return "";
}

struct Run {
    const LaunchOptions& options;
    std::optional<InputScript> script;
    std::ofstream record;
    bool recording = false;
    Pedals recorded;

    static LevelScene* runningLevel() {
        return LevelScene::fromScene(Director::getInstance().getRunningScene());
    }

    // Before the frame that starts when `frame` frames have run.
    void applyScript(std::uint64_t frame) {
        if (!script)
            return;
        if (LevelScene* level = runningLevel()) {
            const Pedals p = script->pedalsAt(frame);
            if (Controls* controls = level->getControls())
                controls->setPedals(p.accelerate, p.reverse);
        }
    }

    // After frame `frame` ran: the pedals its level read, written when they changed.
    void recordFrame(std::uint64_t frame) {
        if (!recording)
            return;
        LevelScene* level = runningLevel();
        if (!level)
            return;
        const Pedals used{level->usedAccelerate(), level->usedReverse()};
        if (used == recorded)
            return;
        recorded = used;
        record << frame << ' ' << pedalsName(used) << '\n';
        record.flush();
    }

    // The largest lean of the truck's chassis so far, degrees either way: how close a run came
    // to standing the truck on end.
    void trackTilt() {
        LevelScene* level = runningLevel();
        const engine::Node* chassis = level && level->getCourse() ? level->getCourse()->truckChassis() : nullptr;
        if (!chassis)
            return;
        const float lean = std::fabs(std::remainder(chassis->getRotation(), 360.f));
        if (std::isfinite(lean))
            maxTilt = std::max(maxTilt, lean);
    }

    void afterFrame() {
        Director& director = Director::getInstance();
        const std::uint64_t frames = director.getTotalFrames();
        recordFrame(frames - 1);
        trackTilt();
        if (options.untilResult) {
            LevelScene* level = runningLevel();
            if (level && level->result() != LevelScene::Result::None) {
                // Quit once the result screen has slid in, so a last screenshot shows it whole.
                if (!resultFrame)
                    resultFrame = frames;
                if (frames >= *resultFrame + kResultSlideFrames) {
                    director.end();
                    return;
                }
            }
        }
        applyScript(frames);
    }

    // The result screen's title and buttons slide in over 0.5 s.
    static constexpr std::uint64_t kResultSlideFrames = 40;
    std::optional<std::uint64_t> resultFrame;
    float maxTilt = 0.f;

    std::string report() const {
        Director& director = Director::getInstance();
        LevelScene* level = runningLevel();
        const char* result = "none";
        int number = 0, seconds = 0, loads = 0, fallen = 0, distance = 0;
        if (level) {
            number = level->levelData().level;
            result = level->result() == LevelScene::Result::Won    ? "won"
                     : level->result() == LevelScene::Result::Lost ? "lost"
                                                                   : "none";
            seconds = level->elapsedSeconds;
            fallen = level->fallenLoads;
            loads = level->levelData().loadCount - level->fallenLoads;
            if (level->getCourse())
                distance = level->getCourse()->remainingDistance();
        }
        char line[256];
        std::snprintf(
            line, sizeof line,
            "{\"level\":%d,\"result\":\"%s\",\"seconds\":%d,\"loads\":%d,\"fallen\":%d,\"frames\":%llu,"
            "\"distance\":%d,\"tilt\":%d}\n",
            number, result, seconds, loads, fallen,
            static_cast<unsigned long long>(director.getTotalFrames()), distance, static_cast<int>(maxTilt));
        return line;
    }
};

} // namespace

int runGame(const LaunchOptions& options) {
    UserDefault::setStorageDirectory(options.dataDir.empty() ? UserDefault::defaultStorageDirectory()
                                                             : options.dataDir);

    Run run{options, std::nullopt, {}, false, {}, std::nullopt};
    if (!options.driveFile.empty()) {
        std::string error;
        run.script = InputScript::load(options.driveFile, error);
        if (!run.script) {
            std::fprintf(stderr, "haulix: bad input script %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.recordFile.empty()) {
        run.record.open(options.recordFile, std::ios::trunc);
        if (!run.record) {
            std::fprintf(stderr, "haulix: cannot write the recording '%s'\n", options.recordFile.c_str());
            return 2;
        }
        run.recording = true;
    }

    // A broken install must say which file is wrong instead of showing a black window, and a
    // level built without one of its files must never run: it could count as won.
    AssetList needed;
    if (options.level > 0) {
        needed = levelAssets(options.level);
    } else {
        for (const std::string& name : screenAssets()) needed.file(name);
    }
    const std::string searchPath = FileUtils::getInstance().getSearchPaths().empty()
                                       ? "none"
                                       : FileUtils::getInstance().getSearchPaths().front();
    std::set<std::string> bodies;
    for (const std::string& name : needed.files) {
        const std::string problem = assetProblem(name, bodies);
        if (!problem.empty()) {
            std::fprintf(stderr, "haulix: asset '%s' is %s (asset search path: %s)\n", name.c_str(),
                         problem.c_str(), searchPath.c_str());
            return 1;
        }
    }
    for (const AssetList::Body& body : needed.bodies) {
        if (bodies.count(body.name)) continue;
        if (body.shapeFile.empty())
            std::fprintf(stderr, "haulix: no shape file defines the body '%s' (asset search path: %s)\n",
                         body.name.c_str(), searchPath.c_str());
        else
            std::fprintf(stderr, "haulix: asset '%s' defines no body '%s' (asset search path: %s)\n",
                         body.shapeFile.c_str(), body.name.c_str(), searchPath.c_str());
        return 1;
    }

    Director& director = Director::getInstance();
    if (options.headless && !director.hasView() &&
        !director.createHeadlessView(options.windowWidth, options.windowHeight))
        return 1;

    AppDelegate app;
    if (options.level > 0) {
        const int level = options.level;
        app.setFirstScene([level] { return createLevelScene(level); });
    }
    app.setLaunchedCallback([&run] { run.applyScript(0); });
    // Headless runs go as fast as they can and draw only for the screenshot.
    app.setRealTime(!options.headless && !options.benchmark);
    app.setRenderEveryFrame(!options.headless || options.benchmark);
    app.setFrameLimit(options.frames);
    FrameTimes frameTimes;
    app.setFrameCallback([&] {
        run.afterFrame();
        if (options.benchmark)
            frameTimes.tick();
    });

    bool screenshotFailed = false;
    app.setExitCallback([&] {
        if (!options.screenshotFile.empty() && !director.saveScreenshot(options.screenshotFile)) {
            std::fprintf(stderr, "haulix: cannot save the screenshot '%s'\n", options.screenshotFile.c_str());
            screenshotFailed = true;
        }
        if (options.benchmark)
            std::fputs(frameTimes.summary().c_str(), stdout);
        if (options.report) {
            std::fputs(run.report().c_str(), stdout);
            std::fflush(stdout);
        }
    });

    const int code = app.run();
    if (code != 0) {
        std::fprintf(stderr, "haulix: the game could not start (no drawing surface)\n");
        return code;
    }
    return screenshotFailed ? 1 : 0;
}

} // namespace haulix
