// SPDX-License-Identifier: MIT
// Draws every PNG of the asset directory on one sheet, each at the size a player sees it on the
// default 960 x 640 window (2 pixels per design unit), with its file name under it.
//
// The size in play is measured, not guessed: the tool builds every screen and level headless and
// reads the drawn scale of each sprite. Images no screen showed are fitted to a small cell and
// labelled so; images wider than a cell are shrunk and say by how much.
//
//   contactsheet ASSET_DIR OUT.png [--only SUBSTRING]

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/UserDefault.h"
#include "game/screens/GameOver.h"
#include "game/level/Levels.h"
#include "game/screens/Pause.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Start.h"
#include "game/screens/LevelScreens.h"
#include "game/shell/HostBridge.h"
#include "game/shell/RecordingHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr float kPixelsPerUnit = 2.f;  // the default window: 960 x 640 for 480 x 320 units
constexpr float kSheetWidth = 1600.f;  // design units
constexpr float kMaxCellWidth = 780.f;
constexpr float kMaxCellHeight = 300.f;
constexpr float kFitCell = 100.f;  // images no screen showed
constexpr float kMinCellWidth = 130.f;
constexpr float kLabelHeight = 26.f;
constexpr float kGap = 10.f;

struct Seen {
    float minK = 1e9f, maxK = 0.f;
};

// Drawn size over pixel size (design units per image pixel), per image file name.
std::map<std::string, Seen> g_seen;

void record(Node* node) {
    if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getTexture() && sprite->isVisible()) {
        const Texture* t = sprite->getTexture();
        const AffineTransform m = sprite->getNodeToWorldTransform();
        const float sx = std::sqrt(m.a * m.a + m.b * m.b);
        // Drawn design units per image pixel; content size already holds the 1/f.
        const float k = sx * sprite->getContentSize().width / static_cast<float>(t->getPixelsWide());
        const std::string name = fs::path(t->getName()).filename().string();
        // Frames of a sheet show part of their texture; they say nothing about the sheet's size.
        const float f = Director::getInstance().getContentScaleFactor();
        const bool wholeImage = sprite->getContentSize().width * f >= static_cast<float>(t->getPixelsWide()) * 0.99f;
        if (k > 0.f && std::isfinite(k) && wholeImage) {
            Seen& s = g_seen[name];
            s.minK = std::min(s.minK, k);
            s.maxK = std::max(s.maxK, k);
        }
    }
    for (Node* child : node->getChildren()) record(child);
}

void measure(const std::function<Scene*()>& make, int frames, const std::function<void()>& then = {}) {
    auto& d = Director::getInstance();
    d.reset();
    // The factor the default 960 x 640 window gets at launch: scales the game forgets to multiply
    // by it show their real size only here.
    d.setContentScaleFactor(chooseContentScaleFactor(640.f));
    Scene* scene = make();
    if (!scene) return;
    d.runWithScene(scene);
    for (int i = 0; i < frames; ++i) d.stepFrame();
    if (then) {
        then();
        d.stepFrame();
    }
    if (d.getRunningScene()) record(d.getRunningScene());
}

void measureEverything() {
    measure([] { return Start::createScene(); }, 3);
    measure([] { return Home::createScene(); }, 3);
    measure([] { return Help::scene(); }, 3);
    for (int level = 1; level <= levelCount(); ++level) measure([level] { return createLevelScene(level); }, 120);
    auto overlay = [](Layer* layer) {
        if (layer && !layer->getParent()) Director::getInstance().getRunningScene()->addChild(layer, 100);
    };
    measure([] { return createLevelScene(1); }, 60, [&] { overlay(GameOver::show(GameOver::kCompleted, 75, 1)); });
    measure([] { return createLevelScene(2); }, 60, [&] { overlay(GameOver::show(GameOver::kLost, 75, 2)); });
    measure([] { return createLevelScene(3); }, 60, [&] { Pause::pauseGame(nullptr); });
    measure([] { return Home::createScene(); }, 3, [&] { overlay(RatingPopup::addRatingPopup()); });
}

struct Cell {
    std::string name;
    std::string note;
    int pixelsWide = 0, pixelsHigh = 0;
    float scale = 1.f;  // design units per image pixel on the sheet
    float width = 0.f, height = 0.f;
};

std::string format(const char* fmt, double value) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

Cell makeCell(const std::string& name, const Texture* t) {
    Cell c;
    c.name = name;
    c.pixelsWide = t->getPixelsWide();
    c.pixelsHigh = t->getPixelsHigh();
    auto seen = g_seen.find(name);
    float k;
    if (seen != g_seen.end()) {
        k = seen->second.maxK;
        c.note = "k " + format("%.3g", k);
        if (seen->second.minK < k * 0.98f) c.note = "k " + format("%.3g", seen->second.minK) + format("..%.3g", k);
    } else {
        k = std::min(1.f, kFitCell / static_cast<float>(std::max(c.pixelsWide, c.pixelsHigh)));
        c.note = "not on screen; fitted";
    }
    float shrink = std::min({1.f, kMaxCellWidth / (k * static_cast<float>(c.pixelsWide)),
                             kMaxCellHeight / (k * static_cast<float>(c.pixelsHigh))});
    if (shrink < 1.f) c.note += ", drawn at 1/" + format("%.2g", 1.0 / shrink);
    c.scale = k * shrink;
    c.width = c.scale * static_cast<float>(c.pixelsWide);
    c.height = c.scale * static_cast<float>(c.pixelsHigh);
    c.note += "  " + std::to_string(c.pixelsWide) + "x" + std::to_string(c.pixelsHigh) + "px";
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ASSET_DIR OUT.png [--only SUBSTRING]\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1];
    const std::string out = argv[2];
    const std::string only = argc >= 5 && std::string(argv[3]) == "--only" ? argv[4] : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const fs::path scratch = fs::temp_directory_path() / ("haulix-contactsheet-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    FileUtils::getInstance().setSearchPaths({assets.string()});
    AudioEngine::setBackend(std::make_unique<RecordingAudioBackend>());
    HostBridge::setCurrent(std::make_unique<RecordingHost>());
    UserDefault::setStorageDirectory(scratch.string());
    installLevelScreens();
    log::setSink([](log::Level, const std::string&) {});  // the levels' own chatter is not ours to show

    auto& d = Director::getInstance();
    d.setDesignResolutionSize(480, 320);
    measureEverything();
    d.reset();
    log::setSink(nullptr);

    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            const std::string name = fs::relative(entry.path(), assets).generic_string();
            if (only.empty() || name.find(only) != std::string::npos) names.push_back(name);
        }
    std::sort(names.begin(), names.end());

    std::vector<Cell> cells;
    for (const auto& name : names) {
        RefPtr<Texture> t(Texture::createFromFile((assets / name).string()));
        if (t) {
            cells.push_back(makeCell(name, t.get()));
            std::printf("%-36s %s\n", name.c_str(), cells.back().note.c_str());
        } else
            std::fprintf(stderr, "cannot read %s\n", name.c_str());
    }

    // Rows, left to right.
    struct Placed {
        const Cell* cell;
        float x, rowTop, rowHeight;
    };
    std::vector<Placed> placed;
    float x = kGap, top = kGap, rowHeight = 0.f;
    std::size_t rowStart = 0;
    auto closeRow = [&] {
        for (std::size_t i = rowStart; i < placed.size(); ++i) placed[i].rowHeight = rowHeight;
        top += rowHeight + kLabelHeight + kGap;
        x = kGap;
        rowHeight = 0.f;
        rowStart = placed.size();
    };
    for (const Cell& c : cells) {
        const float w = std::max(c.width, kMinCellWidth);
        if (x + w > kSheetWidth - kGap && x > kGap) closeRow();
        placed.push_back({&c, x, top, 0.f});
        rowHeight = std::max(rowHeight, c.height);
        x += w + kGap;
    }
    closeRow();
    const float sheetHeight = top;

    // Draw with the engine at f = 2, so labels rasterise sharply at 2 pixels per unit.
    d.setDesignResolutionSize(kSheetWidth, sheetHeight);
    d.setContentScaleFactor(kPixelsPerUnit);
    if (!d.createHeadlessView(static_cast<int>(kSheetWidth * kPixelsPerUnit),
                              static_cast<int>(sheetHeight * kPixelsPerUnit))) {
        std::fprintf(stderr, "cannot make a %gx%g view\n", kSheetWidth * kPixelsPerUnit, sheetHeight * kPixelsPerUnit);
        return 1;
    }
    // Smooth scaling, as the game's windowed renderer draws.
    d.getRenderer()->setLinearFiltering(true);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color3B(150, 170, 190), 255, kSheetWidth, sheetHeight));
    for (const Placed& p : placed) {
        const Cell& c = *p.cell;
        // y grows upwards: the row's image area sits above its label strip.
        const float imageBottom = sheetHeight - p.rowTop - p.rowHeight;
        auto* frame = LayerColor::create(Color3B(120, 140, 160), 255, c.width, c.height);
        frame->setPosition(p.x, imageBottom);
        scene->addChild(frame);
        Sprite* s = Sprite::create(c.name);
        if (!s) continue;
        s->setAnchorPoint(Vec2(0.f, 0.f));
        s->setPosition(p.x, imageBottom);
        s->setScale(c.scale * kPixelsPerUnit);
        scene->addChild(s);
        const float labelWidth = std::max(c.width, kMinCellWidth);
        auto* label = Label::createWithTTF(c.name + "\n" + c.note, "fonts/arial.ttf", 7.f, Size(labelWidth, 0.f));
        if (label) {
            label->setAnchorPoint(Vec2(0.f, 1.f));
            label->setPosition(p.x, imageBottom - 2.f);
            label->setTextColor(Color4B(10, 10, 10, 255));
            scene->addChild(label);
        }
    }
    d.runWithScene(scene);
    d.renderFrame();
    const bool saved = d.saveScreenshot(out);
    std::printf("%s: %zu images, %zu measured in play\n", out.c_str(), cells.size(), g_seen.size());
    d.reset();
    d.destroyView();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return saved ? 0 : 1;
}
