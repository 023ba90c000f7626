// SPDX-License-Identifier: MIT
#include "GameFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "game/input/Controls.h"
#include "game/records/InputScript.h"
#include "game/level/LevelScene.h"
#include "game/shell/HostBridge.h"
#include "game/shell/Layout.h"
#include "game/shell/RecordingHost.h"
#include "game/screens/LevelScreens.h"

#include <memory>

#include <unistd.h>

using namespace engine;

// Builds a headless game around each test and takes it down again. SetUp points the process-wide
// director, audio engine, host bridge and settings store at recorders and a temporary directory,
// handing over ownership of the two recorders and keeping plain pointers to them. A test then
// starts a scene, which the helpers reach through the director or through scene_ and layer_, and
// moves the game on by stepping frames. TearDown clears that shared state in turn, scenes before
// the services they use.
void GameFixture::SetUp() {
    installLevelScreens();
    auto& d = Director::getInstance();
    d.reset();
    d.setDesignResolutionSize(480, 320);
    layout::useVisibleShapes(d);
    // The factor the game runs at in every window.
    d.setContentScaleFactor(kLayoutContentScale);
    d.setTextScaleFactor(0.f);
    FileUtils::getInstance().setSearchPaths({assetDir()});

    auto audio = std::make_unique<RecordingAudioBackend>();
    audio->setFrameSource([] { return Director::getInstance().getTotalFrames(); });
    // Taken before the move below, which leaves the unique_ptr empty.
    audio_ = audio.get();
    AudioEngine::setBackend(std::move(audio));

    auto host = std::make_unique<RecordingHost>();
    host_ = host.get();
    HostBridge::setCurrent(std::move(host));

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would nest directories:
    // "Levels/X.Y/Level4" becomes "Levels_X.Y_Level4".
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps test programs running at once apart, the name keeps tests within one
    // program apart.
    dataDir = std::filesystem::temp_directory_path() / ("haulix-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    UserDefault::setStorageDirectory(dataDir.string());
}

void GameFixture::TearDown() {
    // Scenes go first: whatever they own may still stop sounds or call the host.
    Director::getInstance().reset();
    AudioEngine::setBackend(nullptr);
    HostBridge::setCurrent(nullptr);
    // The language is process-wide, so a test that switched it would otherwise change the texts of
    // the next one.
    text::useLanguage(text::kSourceLanguage);
    audio_ = nullptr;
    host_ = nullptr;
    // With an error code remove_all does not throw, so a directory that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

Node* GameFixture::startPhysicsScene() {
    Director::getInstance().reset();
    Scene* s = Scene::createWithPhysics();
    Layer* l = Layer::create();
    s->addChild(l);
    Director::getInstance().runWithScene(s);
    scene_ = s;
    layer_ = l;
    return l;
}

Scene* GameFixture::startScene() {
    Director::getInstance().reset();
    Scene* s = Scene::create();
    Director::getInstance().runWithScene(s);
    scene_ = s;
    // The reset dropped the scene an earlier layer belonged to, so layer() must not go on
    // returning it.
    layer_ = nullptr;
    return s;
}

Controls* GameFixture::addControls() {
    // Asks the director rather than scene_, so it also serves a scene the test ran by itself;
    // without one the answer is null.
    Scene* running = Director::getInstance().getRunningScene();
    Controls* controls = running ? Controls::createControls() : nullptr;
    if (controls) running->addChild(controls, 10);
    return controls;
}

PhysicsWorld* GameFixture::world() const { return scene_ ? scene_->getPhysicsWorld() : nullptr; }

void GameFixture::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance().stepFrame();
}

bool GameFixture::updateUntil(int maxFrames, const std::function<bool()>& condition) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Director::getInstance().stepFrame();
    }
    // Looks once more after the last step: with maxFrames 3 there are up to four checks around
    // three steps, with 0 one check and no step.
    return condition();
}

std::uint64_t GameFixture::frame() { return Director::getInstance().getTotalFrames(); }

bool GameFixture::driveToResult(LevelScene* level, const InputScript& script, int maxFrames) {
    return updateUntil(maxFrames, [&] {
        // The condition also does the driving: it runs before each step, so the pedals are set for
        // the frame about to be played. The script is read at the director's total, not at frames
        // since this call.
        const Pedals p = script.pedalsAt(frame());
        level->getControls()->setPedals(p.accelerate, p.reverse);
        return level->result() != LevelScene::Result::None;
    });
}

void GameFixture::touchBegan(Vec2 at) { Director::getInstance().getEventDispatcher().touchBegan(0, at); }

void GameFixture::touchEnded(Vec2 at) { Director::getInstance().getEventDispatcher().touchEnded(0, at); }

void GameFixture::tap(Vec2 at) {
    touchBegan(at);
    stepFrames(1);
    touchEnded(at);
    stepFrames(1);
}

Node* GameFixture::findByTag(Node* root, int tag) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        // The root itself is not tested, and a match deep under the first child wins over the
        // second child.
        if (child->getTag() == tag) return child;
        if (Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
}

std::vector<Node*> GameFixture::allWithTag(Node* root, int tag) {
    std::vector<Node*> found;
    if (!root) return found;
    std::function<void(Node*)> walk = [&](Node* n) {
        for (Node* child : n->getChildren()) {
            if (child->getTag() == tag) found.push_back(child);
            // Goes on below a match too, so nested nodes with the same tag are all listed, parent
            // first.
            walk(child);
        }
    };
    walk(root);
    return found;
}

UserDefault& GameFixture::settings() { return UserDefault::getInstance(); }

void GameFixture::setSoundEnabled(bool on) { settings().setBoolForKey("isSoundEnable", on); }

void GameFixture::dropView() {
    auto& d = Director::getInstance();
    const Size design = d.getWinSize();
    if (d.getFrameSize() != design)
        d.createHeadlessView(static_cast<int>(design.width), static_cast<int>(design.height));
    d.destroyView();
}

bool GameFixture::screenshot(const std::string& pngPath, int frameWidth, int frameHeight) {
    auto& d = Director::getInstance();
    // The view stays open afterwards; dropView ends it.
    if (!d.createHeadlessView(frameWidth, frameHeight)) return false;
    d.renderFrame();
    return d.saveScreenshot(pngPath);
}

float GameFixture::gameContentScale() { return kLayoutContentScale; }

void GameFixture::setContentScale(float f) { Director::getInstance().setContentScaleFactor(f); }

std::string GameFixture::assetDir() { return HAULIX_TEST_ASSET_DIR; }
