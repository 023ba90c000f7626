// SPDX-License-Identifier: MIT
// The desktop program's game side: settings directory, launch checks, the application object and
// the command-line run modes (a chosen level, scripted and recorded pedals, frame limits, the last
// screenshot and the closing report).

#include "app/GameEntry.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/courses/CourseData.h"
#include "game/records/BestRunFile.h"
#include "game/records/BestRuns.h"
#include "game/input/Controls.h"
#include "game/input/InputMap.h"
#include "game/records/InputScript.h"
#include "game/level/LevelData.h"
#include "game/level/LevelScene.h"
#include "game/level/Levels.h"
#include "game/menus/Home.h"
#include "game/menus/KeysScreen.h"
#include "game/shell/AppDelegate.h"
#include "game/screens/LevelScreens.h"
#include "game/shell/AssetCheck.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace haulix {

namespace {

// --benchmark: the wall time between consecutive logic frames, each followed by its drawing.
class FrameTimes {
public:
    void tick() {
        const auto now = std::chrono::steady_clock::now();
        if (started_) millis_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        started_ = true;
        last_ = now;
    }
    std::string summary() const {
        if (millis_.empty()) return "benchmark: no frames\n";
        std::vector<double> sorted = millis_;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double m : millis_) total += m;
        const auto at = [&](double q) {
            return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
        };
        char line[200];
        std::snprintf(line, sizeof line,
                      "benchmark: %zu frames, %.1f frames per second, median %.3f ms, 99th percentile %.3f ms\n",
                      millis_.size(), 1000.0 * static_cast<double>(millis_.size()) / total, at(0.5), at(0.99));
        return line;
    }

private:
    std::vector<double> millis_;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

// What the start screen draws. A browser's page has only these, and the course list, when the
// program starts: the rest comes in packs behind the start screen.
std::vector<std::string> startScreenAssets() {
    return {"FORTE.TTF", "greenBackground.png", "name.png", "playButton.png", "playButtonClicked.png", "logo.png"};
}

std::vector<std::string> screenAssets() {
    std::vector<std::string> names = startScreenAssets();
#ifndef __EMSCRIPTEN__
    names.insert(names.end(), {"fonts/arial.ttf",
                               "end.png",
                               "endClicked.png",
                               "lock.png",
                               "play.png",
                               Home::kLockedSound,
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
                               "controls.png",
                               "controlsClicked.png",
                               "truckHelp.png",
                               "back.png",
                               "backCl.png"});
    for (int level = 1; level <= stockLevelCount(); ++level) names.push_back(levelData(level).button);
#endif
    return names;
}

struct Run {
    const LaunchOptions& options;
    std::optional<InputScript> script;
    std::ofstream record;
    bool recording = false;
    Pedals recorded;

    static LevelScene* runningLevel() { return LevelScene::fromScene(Director::getInstance().getRunningScene()); }

    // Before the frame that starts when `frame` frames have run.
    void applyScript(std::uint64_t frame) {
        if (!script) return;
        if (LevelScene* level = runningLevel()) {
            const Pedals p = script->pedalsAt(frame);
            if (Controls* controls = level->getControls()) controls->setPedals(p.accelerate, p.reverse);
        }
    }

    // After frame `frame` ran: the pedals its level read, written when they changed.
    void recordFrame(std::uint64_t frame) {
        if (!recording) return;
        LevelScene* level = runningLevel();
        if (!level) return;
        const Pedals used{level->usedAccelerate(), level->usedReverse()};
        if (used == recorded) return;
        recorded = used;
        record << frame << ' ' << pedalsName(used) << '\n';
        record.flush();
    }

    // The largest lean of the truck's chassis so far, degrees either way: how close a run came
    // to standing the truck on end.
    void trackTilt() {
        LevelScene* level = runningLevel();
        const engine::Node* chassis = level && level->getCourse() ? level->getCourse()->truckChassis() : nullptr;
        if (!chassis) return;
        const float lean = std::fabs(std::remainder(chassis->getRotation(), 360.f));
        if (std::isfinite(lean)) maxTilt = std::max(maxTilt, lean);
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
                if (!resultFrame) resultFrame = frames;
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
    // Set once, at the first frame that shows a result, and unset until then. It is used only when
    // the run is to stop at a result.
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
            if (level->getCourse()) distance = level->getCourse()->remainingDistance();
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "{\"level\":%d,\"result\":\"%s\",\"seconds\":%d,\"loads\":%d,\"fallen\":%d,\"frames\":%llu,"
                      "\"distance\":%d,\"tilt\":%d}\n",
                      number, result, seconds, loads, fallen,
                      static_cast<unsigned long long>(director.getTotalFrames()), distance, static_cast<int>(maxTilt));
        return line;
    }
};

// The settings file, its damaged copies, a best run or a course of the player's, in the data
// folder the run will use.
bool isGamesOwnFile(const std::string& path, const std::string& dataDir) {
    std::error_code ec;
    const fs::path data = fs::weakly_canonical(dataDir.empty() ? UserDefault::defaultStorageDirectory() : dataDir, ec);
    const fs::path file = fs::weakly_canonical(path, ec);
    if (data.empty()) return false;
    if (file.parent_path() == data / kPlayerCourseFolder) return true;
    if (file.parent_path() != data) return false;
    const std::string name = file.filename().string();
    return name.starts_with(UserDefault::kFileName) || BestRunFile::isFileName(name);
}

}  // namespace

std::string keysHelp() { return input::commandLineHelp(); }

int levelCount() { return stockLevelCount(); }

const std::string& damagedStockCourse() { return ::damagedStockCourse(); }

int runGame(const LaunchOptions& options) {
    installLevelScreens();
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
        if (isGamesOwnFile(options.recordFile, options.dataDir)) {
            std::fprintf(stderr, "haulix: --record would write over the game's own file '%s'\n",
                         options.recordFile.c_str());
            return 2;
        }
        run.record.open(options.recordFile, std::ios::trunc);
        if (!run.record) {
            std::fprintf(stderr, "haulix: cannot write the recording '%s'\n", options.recordFile.c_str());
            return 2;
        }
        run.recording = true;
    }

    int level = options.level;
    if (!options.courseFile.empty()) {
        CourseLoad load = loadCourseFile(options.courseFile);
        if (!load.entry) {
            std::fprintf(stderr, "haulix: %s\n", load.error.c_str());
            return 1;
        }
        level = addPlayerCourse(std::move(*load.entry), load.text);
    }

    // A broken install must say which file is wrong instead of showing a black window, and a
    // level built without one of its files must never run: it could count as won.
    AssetList needed;
    if (level > 0) {
        needed = levelAssets(level);
    } else {
        for (const std::string& name : screenAssets()) needed.file(name);
#ifndef __EMSCRIPTEN__
        // In the browser the menus' files come in a pack behind the start screen, as in screenAssets.
        KeysScreen::listFiles(needed);
#endif
    }
    // The loaders' own lines would repeat the one line that names the file.
    log::setMuted(!options.verbose);
    const std::string problem = findAssetProblem(needed);
    log::setMuted(false);
    if (!problem.empty()) {
        std::fprintf(stderr, "haulix: %s (asset search path: %s)\n", problem.c_str(),
                     FileUtils::getInstance().getSearchPaths().empty()
                         ? "none"
                         : FileUtils::getInstance().getSearchPaths().front().c_str());
        return 1;
    }

    // Opened only once the files are known good: a run that cannot start touches no progress.
    StoredSettings::installMergeRule();
    UserDefault::setStorageDirectory(options.dataDir.empty() ? UserDefault::defaultStorageDirectory()
                                                             : options.dataDir);

    Director& director = Director::getInstance();
    if (options.headless && !director.hasView() &&
        !director.createHeadlessView(options.windowWidth, options.windowHeight))
        return 1;

    // The player's own courses join the home strip; a run started in a level never shows it.
    if (level == 0)
        loadPlayerCourses((std::filesystem::path(UserDefault::getStorageDirectory()) / kPlayerCourseFolder).string(),
                          [](const LevelEntry& entry) { return findAssetProblem(courseAssets(entry)); });

    // A copy killed in the middle of a win may have left its best run ahead of the records, or
    // the temporary file of a best run.
    BestRunFile::removeAbandonedTemporaries(UserDefault::getInstance());
    for (int n = 1; n <= ::levelCount(); ++n) BestRuns::reconcile(UserDefault::getInstance(), levelData(n));

    std::optional<BestRun> bestRun;
    if (options.replayLevel > 0) {
        bestRun = BestRunFile::load(UserDefault::getInstance(), levelData(options.replayLevel).records);
        if (!bestRun) {
            std::fprintf(stderr, "haulix: no stored best run of level %d in '%s'\n", options.replayLevel,
                         UserDefault::getStorageDirectory().c_str());
            return 2;
        }
    }

    AppDelegate app;
    if (level > 0) {
        app.setFirstScene([level, &bestRun] {
            // A run watched drives alone, without its own ghost.
            return bestRun ? createWatchScene(level, std::move(*bestRun)) : createLevelScene(level);
        });
    }
    app.setLaunchedCallback([&run] { run.applyScript(0); });
    // Headless runs go as fast as they can and draw only for the screenshot.
    app.setRealTime(!options.headless && !options.benchmark);
    app.setFullscreenKeys(input::codesFor(input::Action::FullScreen));
    app.setRenderEveryFrame(!options.headless || options.benchmark);
    app.setFrameLimit(options.frames);
    FrameTimes frameTimes;
    app.setFrameCallback([&] {
        run.afterFrame();
        if (options.benchmark) frameTimes.tick();
    });

    bool screenshotFailed = false;
    app.setExitCallback([&] {
        if (!options.screenshotFile.empty() && !director.saveScreenshot(options.screenshotFile)) {
            std::fprintf(stderr, "haulix: cannot save the screenshot '%s'\n", options.screenshotFile.c_str());
            screenshotFailed = true;
        }
        if (options.benchmark) {
            if (const SdlRenderer* r = director.getRenderer()) {
                const SdlRenderer::FrameStats& f = r->lastFrameStats();
                const double screen = static_cast<double>(r->outputWidth()) * r->outputHeight();
                std::printf("benchmark renderer: %s, last frame %d draws (%d unblended, %d sampled nearest), "
                            "%d skipped off screen, %.2f screens filled\n",
                            director.rendererName().c_str(), f.drawn, f.opaque, f.nearest, f.culled,
                            screen > 0 ? f.pixels / screen : 0.0);
            }
            std::fputs(frameTimes.summary().c_str(), stdout);
        }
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

}  // namespace haulix
