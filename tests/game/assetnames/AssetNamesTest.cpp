// SPDX-License-Identifier: MIT
// Every asset the code names is in the generated asset directory and loads as what it is: shape
// files build the bodies the code asks for, particle files have their image, sprite sheets their
// frames. Each check lists every missing name in one failure.
#include "SourceScan.h"
#include "support/GameFixture.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/screens/GameOver.h"
#include "game/level/Levels.h"
#include "game/screens/Pause.h"
#include "game/menus/Help.h"
#include "game/menus/Home.h"
#include "game/menus/RatingPopup.h"
#include "game/menus/Start.h"
#include "game/shapes/PhysicsShapeCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Compares the names used in the sources with the files in the asset directory, then loads those
// files through the engine's own loaders. One source scan supplies the asset and body names, and a
// walk over the directory supplies the property lists, sorted into kinds by their keys. The checks
// collect problems as text and report them together at the end. The last test builds the screens
// and levels and treats logged warnings and errors as problems, which also reaches names the scan
// cannot read.
const fs::path kAssets{HAULIX_TEST_ASSET_DIR};

const assetscan::Scan& codeScan() {
    // The static makes the scan run once, and the tests share its result.
    static const assetscan::Scan found =
        assetscan::scan(assetscan::readSources(HAULIX_TEST_SOURCE_DIR, {"game", "engine", "app"}));
    return found;
}

enum class PlistKind { Shapes, Particles, SpriteSheet, Unknown };

// Decides by the top-level keys, and the first match wins. A root with both "frames" and
// "maxParticles" counts as a sprite sheet. An empty map, as from a file with no usable content, is
// Unknown.
PlistKind kindOf(const ValueMap& root) {
    if (root.count("bodies") && root.count("metadata")) return PlistKind::Shapes;
    if (root.count("frames")) return PlistKind::SpriteSheet;
    // Any one of these keys is enough, so a particle file may leave out the others.
    if (root.count("maxParticles") || root.count("emitterType") || root.count("particleLifespan"))
        return PlistKind::Particles;
    return PlistKind::Unknown;
}

// Every .plist of the asset directory with its kind, sorted by name.
std::vector<std::pair<std::string, PlistKind>> assetPlists() {
    std::vector<std::pair<std::string, PlistKind>> out;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        if (entry.is_regular_file() && entry.path().extension() == ".plist") {
            // Relative to the asset directory and with forward slashes on every platform, the form
            // in which the loaders are given names.
            const std::string name = fs::relative(entry.path(), kAssets).generic_string();
            out.emplace_back(name, kindOf(FileUtils::getInstance().getValueMapFromFile(name)));
        }
    // Directory order is unspecified. Sorting keeps the load order and the failure lists the same
    // from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::string listed(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const auto& l : lines) out << "\n  " << l;
    return out.str();
}

// Error and warning lines logged while `work` runs.
std::vector<std::string> g_logged;
// Routes the log to a sink for the duration of `work`. The lines go through a global because the
// sink lambda captures nothing. Calls must not be nested, since an inner call would clear the
// outer one's lines and remove its sink.
std::vector<std::string> loggedWhile(const std::function<void()>& work) {
    g_logged.clear();
    log::setSink([](log::Level level, const std::string& line) {
        if (level == log::Level::Error || level == log::Level::Warning) g_logged.push_back(line);
    });
    work();
    log::setSink(nullptr);
    // Returns a copy, so the lines stay valid after the next call clears the global.
    return g_logged;
}

}  // namespace

class AssetNames : public GameFixture {};

TEST_F(AssetNames, EveryNameInTheCodeIsInTheAssetDirectory) {
    const auto& found = codeScan();
    // A scan that found nothing would pass vacuously: the game names far more than this.
    ASSERT_GT(found.assets.size(), 50u) << "the scanner found almost no asset names in the sources";
    std::vector<std::string> missing;
    for (const auto& [name, where] : found.assets)
        if (!fs::is_regular_file(kAssets / name)) missing.push_back(name + "   (" + where + ")");
    EXPECT_TRUE(missing.empty()) << missing.size() << " asset(s) named in the code are missing:" << listed(missing);
    // A name the scanner could not resolve fails the test instead of being skipped without notice.
    EXPECT_TRUE(found.unexpanded.empty())
        << "names the check cannot spell out; teach the scanner their pattern:" << listed(found.unexpanded);
}

// Many phones cannot hold a texture wider or taller than 4096 pixels.
TEST_F(AssetNames, EveryImageDecodesWithinTheTextureLimit) {
    std::vector<std::string> bad;
    int images = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        ++images;
        const std::string name = fs::relative(entry.path(), kAssets).generic_string();
        // The RefPtr lets go of each texture at the end of its turn, so the loop does not hold
        // every image in memory at once.
        RefPtr<Texture> t(Texture::createFromFile(entry.path().string()));
        if (!t)
            bad.push_back(name + ": does not decode");
        else if (t->getPixelsWide() > 4096 || t->getPixelsHigh() > 4096)
            bad.push_back(name + ": " + std::to_string(t->getPixelsWide()) + " x " +
                          std::to_string(t->getPixelsHigh()));
    }
    // Without this, a wrong or empty directory would pass, because no image would be found bad.
    ASSERT_GT(images, 0) << "no images in " << kAssets;
    EXPECT_TRUE(bad.empty()) << "images a phone cannot load:" << listed(bad);
}

TEST_F(AssetNames, EveryPlistIsAShapeFileAParticleFileOrASpriteSheet) {
    std::vector<std::string> bad;
    for (const auto& [name, kind] : assetPlists())
        if (kind == PlistKind::Unknown) bad.push_back(name);
    // The directory walk gives only file names, so this pass adds the place in the code that uses
    // the file. Names with no file are left out here because the test of asset names reports them.
    for (const auto& [name, where] : codeScan().assets)
        if (name.ends_with(".plist") && fs::is_regular_file(kAssets / name) &&
            kindOf(FileUtils::getInstance().getValueMapFromFile(name)) == PlistKind::Unknown)
            bad.push_back(name + "   (" + where + ")");
    EXPECT_TRUE(bad.empty()) << "property lists of no known kind:" << listed(bad);
}

TEST_F(AssetNames, EveryShapeFileLoadsAndDefinesEveryBodyTheCodeAsksFor) {
    auto* cache = PhysicsShapeCache::getInstance();
    std::vector<std::string> failed;
    int files = 0;
    for (const auto& [name, kind] : assetPlists()) {
        if (kind != PlistKind::Shapes) continue;
        ++files;
        // Catching the exception inside the loop lets one broken file be listed while the
        // remaining files are still tried.
        try {
            if (!cache->addShapesWithFile(name, 1.f))
                failed.push_back(name + ": rejected");
            else if (cache->definitionsByFile.at(name).empty())
                failed.push_back(name + ": defines no body");
        } catch (const std::out_of_range&) {
            failed.push_back(name + ": a required key is missing");
        }
    }
    ASSERT_GT(files, 0) << "no shape files in " << kAssets;
    EXPECT_TRUE(failed.empty()) << "shape files that do not load:" << listed(failed);

    // Looked up only after all shape files are in the cache, because the scan knows a body's name
    // but not which file defines it.
    const auto& bodies = codeScan().bodies;
    ASSERT_FALSE(bodies.empty()) << "the scanner found no body names in the sources";
    std::vector<std::string> missing;
    for (const auto& [name, where] : bodies)
        if (!cache->getBodyDef(name)) missing.push_back(name + "   (" + where + ")");
    EXPECT_TRUE(missing.empty()) << missing.size() << " body name(s) no shape file defines:" << listed(missing);
}

TEST_F(AssetNames, EveryParticleFileLoadsWithItsImage) {
    std::vector<std::string> failed;
    for (const auto& [name, kind] : assetPlists()) {
        if (kind != PlistKind::Particles) continue;
        ParticleSystem* system = nullptr;
        // The system falls back to round dots when its image is missing; that must not happen here.
        const auto lines = loggedWhile([&] { system = ParticleSystem::create(name); });
        if (!system || !system->getTexture()) failed.push_back(name + ": no texture");
        // A missing image still leaves the system with a texture, that of the round dots, so the
        // texture check alone would pass. The logged lines are what reveal the fallback.
        for (const auto& line : lines) failed.push_back(name + ": " + line);
    }
    EXPECT_TRUE(failed.empty()) << "particle files that do not load cleanly:" << listed(failed);
}

TEST_F(AssetNames, EverySpriteSheetLoadsAllItsFrames) {
    std::vector<std::string> failed;
    for (const auto& [name, kind] : assetPlists()) {
        if (kind != PlistKind::SpriteSheet) continue;
        if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(name)) {
            failed.push_back(name + ": does not load");
            continue;
        }
        // The sheet is read a second time as plain data to learn which frames it promises, and
        // each is then looked up in the cache.
        const ValueMap root = FileUtils::getInstance().getValueMapFromFile(name);
        // at() cannot throw for a missing key here, since a file counts as a sprite sheet only
        // when its root has "frames".
        const ValueMap& frames = root.at("frames").asValueMap();
        if (frames.empty()) failed.push_back(name + ": has no frames");
        for (const auto& [frame, value] : frames)
            if (!SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
                failed.push_back(name + ": frame " + frame + " missing");
    }
    EXPECT_TRUE(failed.empty()) << "sprite sheets that do not load:" << listed(failed);
}

TEST_F(AssetNames, EveryFontTheCodeNamesDrawsText) {
    std::vector<std::string> failed;
    for (const auto& [name, where] : codeScan().assets) {
        // The comparison is case-sensitive, so both spellings of the extension are needed.
        if (!name.ends_with(".ttf") && !name.ends_with(".TTF")) continue;
        Label* label = Label::createWithTTF("Fallen Load: 2", name, 16.f);
        // A label object alone proves little. It must also have a font, and the text must come out
        // with some width.
        if (!label || !label->hasFont() || label->getContentSize().width <= 0.f)
            failed.push_back(name + "   (" + where + ")");
    }
    EXPECT_TRUE(failed.empty()) << "fonts that draw nothing:" << listed(failed);
}

// What the scan cannot see (names held in variables and tables) shows when the game runs:
// build every screen and every level, let the cargo load, and collect what went missing.
TEST_F(AssetNames, EveryScreenAndLevelBuildsWithoutAMissingAssetOrBody) {
    setSoundEnabled(true);
    std::vector<std::string> problems;
    // Builds one scene on a reset director, runs it for some frames and files every logged warning
    // or error under `what`. An optional `then` acts on the running scene, with two more frames
    // for the result to show.
    auto run = [&](const std::string& what, const std::function<Scene*()>& make, int frames,
                   const std::function<void(Scene*)>& then = {}) {
        const auto lines = loggedWhile([&] {
            // The reset and the build happen inside the logged section, so that complaints made
            // during construction are caught as well.
            Director::getInstance().reset();
            Scene* scene = make();
            if (!scene) {
                problems.push_back(what + ": could not be built");
                // Leaves only the inner lambda. The lines logged by the failed build are still
                // added below, next to the message that it failed.
                return;
            }
            Director::getInstance().runWithScene(scene);
            stepFrames(frames);
            if (then) {
                then(scene);
                stepFrames(2);
            }
        });
        for (const auto& line : lines) problems.push_back(what + ": " + line);
    };
    // An overlay made while the level runs, as the game makes it.
    auto over = [](std::function<Node*()> make) {
        // `make` is captured by value because the outer parameter is gone by the time run() calls
        // this lambda.
        return [make](Scene* scene) {
            Node* layer = make();
            // An overlay that already has a parent has attached itself and must not be added
            // twice. Any other goes on top at z-order 100, and a null result is ignored.
            if (layer && !layer->getParent()) scene->addChild(layer, 100);
        };
    };
    run(
        "start screen", [] { return Start::createScene(); }, 5);
    run(
        "home screen", [] { return Home::createScene(); }, 5);
    run(
        "help screen", [] { return Help::scene(); }, 5);
    // The cargo goes on one second in; two seconds cover the first clock ticks too.
    for (int level = 1; level <= levelCount(); ++level)
        run(
            "level " + std::to_string(level), [level] { return createLevelScene(level); }, 120);
    auto level1 = [] { return createLevelScene(1); };
    run("result screen, completed", level1, 5, over([] { return GameOver::show(GameOver::kCompleted, 75, 1); }));
    run("result screen, lost", level1, 5, over([] { return GameOver::show(GameOver::kLost, 75, 2); }));
    // The pause menu is called directly, without the overlay helper, so no layer is passed back
    // here to be attached.
    run("pause menu", level1, 5, [](Scene*) { Pause::pauseGame(nullptr); });
    run(
        "rating popup", [] { return Home::createScene(); }, 5, over([] { return RatingPopup::addRatingPopup(); }));
    EXPECT_TRUE(problems.empty()) << problems.size() << " problem(s):" << listed(problems);
}
