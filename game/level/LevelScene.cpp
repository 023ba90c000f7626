// SPDX-License-Identifier: MIT
#include "game/level/LevelScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Whole.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Translate.h"
#include "game/hazards/Kinds.h"
#include "game/hud/GameProgress.h"
#include "game/hud/SwitchBoard.h"
#include "game/input/Controls.h"
#include "game/level/CourseList.h"
#include "game/level/LevelGhost.h"
#include "game/records/BestRuns.h"
#include "game/scenery/RuningHills.h"
#include "game/scenery/SnowLayer.h"
#include "game/shapes/Collision.h"
#include "game/shell/GameFont.h"
#include "game/shell/Layout.h"
#include "game/shell/StoredSettings.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace engine;

namespace {

// A fallen load is slick on the road. With its grip as on the bed (1.2), a tyre pushing a box
// taller than its radius pressed it into the road as hard as it pushed, and the two locked.
constexpr float kLostLoadFriction = 0.6f;
constexpr const char* kLostSound = "gameOver.wav";
constexpr const char* kWonSound = "levelComplete.wav";
// The ghost shares the loads' depth but comes before them, so it drives over the ground and under
// the player's loads and truck.
constexpr int kGhostZ = -1;
// How long past its stored time a watched run may go on before it is stopped.
constexpr int kPlaybackGraceSeconds = 10;
// The pedals and the dials stay this far under the road and the truck, and look this far to
// their sides for them, in design units.
constexpr float kHeadroomGap = 3.f;
constexpr float kHeadroomSideMargin = 6.f;

// Accepts a missing shape or a shape without a body and answers null for both.
Node* nodeOf(PhysicsShape* shape) {
    PhysicsBody* body = shape ? shape->getBody() : nullptr;
    return body ? body->getNode() : nullptr;
}

int tagOf(Node* node) { return node ? node->getTag() : Node::INVALID_TAG; }

}  // namespace

LevelScene::LevelScene(const LevelData& data) : data_(data) {}

void LevelScene::listFiles(const LevelData& data, AssetList& out) {
    out.file(data.fallSound);
    out.add({kLostSound, kWonSound});
    out.file(data.backdrop);
    out.file(data.hills);
    out.file(kGameFont);
    if (data.snow) SnowLayer::listFiles(out);
    Controls::listFiles(out);
    SwitchBoard::listFiles(out);
    if (data.hasCounter()) {
        out.file(data.counterIcon);
        out.file(data.lostIcon);
    }
    if (screens().files) screens().files(out);
}

namespace {
LevelScreens gScreens;
}

void LevelScene::installScreens(const LevelScreens& screens) { gScreens = screens; }

const LevelScreens& LevelScene::screens() { return gScreens; }

bool LevelScene::hasStoredBestRun() const {
    return course && course->settings() && BestRunFile::isWhole(*course->settings(), data_.records);
}

// Defined here because the unique_ptr members need the full Ghost, GameProgress and SwitchBoard
// types, which the header only declares.
LevelScene::~LevelScene() = default;

// Call this after initialisation: playBack locks the controls created there, and the counter
// dropped below is created there too.
void LevelScene::becomeGhost(const BestRun& run) {
    isGhost_ = true;
    playBack(run);
    // Its world steps beside the player's on another thread: it must change no picture the
    // player's counter shares. Nobody sees its counter anyway.
    progress.reset();
}

void LevelScene::addGhost(std::unique_ptr<LevelGhost> ghost) {
    ghost_ = std::move(ghost);
    if (ghost_ && course && course->layer() && ghost_->view()) course->layer()->addChild(ghost_->view(), kGhostZ);
}

void LevelScene::setGhostShown(bool shown) {
    if (ghost_ && ghost_->view()) ghost_->view()->setVisible(shown);
}

// Looks only at direct children, which is where wrapLevelScene puts the level.
LevelScene* LevelScene::fromScene(Scene* scene) {
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren()) {
        if (auto* level = dynamic_cast<LevelScene*>(child)) return level;
    }
    return nullptr;
}

// A level that fails to build is logged, but the scene is still returned, with its tag and no
// level layer; fromScene then answers null. Level 8 gets tag 15.
Scene* wrapLevelScene(int level, const std::function<LevelScene*(PhysicsWorld*)>& create) {
    Scene* scene = Scene::createWithPhysics();
    scene->getPhysicsWorld()->setGravity(Vec2(0.f, -100.f));
    if (LevelScene* layer = create(scene->getPhysicsWorld())) {
        scene->addChild(layer);
    } else {
        log::error("level " + std::to_string(level) + " could not be built");
    }
    scene->setTag(level + 7);
    return scene;
}

bool LevelScene::initWithPhysicsWorld(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    world_ = world;

    // A level whose sounds cannot play is as incomplete as one without a picture.
    for (const std::string& sound : {data_.fallSound, std::string(kLostSound), std::string(kWonSound)})
        if (!sound.empty() && !AudioEngine::preload(sound)) soundsLoaded_ = false;

    Director& director = Director::getInstance();
    const Size win = director.getWinSize();

    // Centred on the design area; onVisibleRectChanged scales it to cover the window.
    backdrop = Sprite::create(data_.backdrop);
    if (backdrop) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        addChild(backdrop, -1);
    }

    if (!data_.hills.empty()) {
        hills = RuningHills::createRuningHills(data_.hills);
        if (hills) addChild(hills, 0);
    }

    course = createCourse();

    distanceLabel = Label::createWithTTF("dd", kGameFont, 20, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
    distanceLabel->setAnchorPoint(Vec2(0.f, 1.f));
    distanceLabel->setColor(Color3B::RED);
    addChild(distanceLabel, data_.distanceLabelZ);

    if (course && course->layer()) addChild(course->layer());
    if (data_.snow) {
        if (SnowLayer* snow = SnowLayer::createSnowLayer()) addChild(snow);
    }

    controls = Controls::createControls();
    if (controls) addChild(controls, 10);

    switchBoard = std::make_unique<SwitchBoard>();
    switchBoard->addSwitchBoard(this);

    lossPending = false;
    lossSecond = data_.lossSecondStart;
    tntSecond = 10000;
    bulbSecond = 10000;

    if (course) course->addTruck(world);
    elapsedSeconds = 0;

    if (data_.hasCounter()) {
        progress = std::make_unique<GameProgress>();
        progress->creatProgress(data_.counterIcon, this, data_.fallLimit);
    }

    schedule([this](float dt) { Timer(dt); }, 1.0f, "Timer");
    scheduleUpdate();
    schedule([this](float dt) { updateTruckSmoke(dt); }, 0.5f, "updateTruckSmoke");
    schedule([this](float dt) { addLoadOnTruck(dt); }, 1.0f, "addLoadOnTruck");

    auto* contacts = EventListenerPhysicsContact::create();
    contacts->onContactBegin = [this](PhysicsContact& contact) { return onContactBegin(contact); };
    world->addContactListener(contacts, this);

    fallenLoads = 0;
    loadingHint_.attach(this, course.get());
    if (screens().addPauseControl) pauseMenu = screens().addPauseControl(this);
    onVisibleRectChanged(director.getVisibleRect());
    return true;
}

void LevelScene::onVisibleRectChanged(const Rect& visible) {
    layout::coverVisible(backdrop, this, visible);
    if (distanceLabel)
        distanceLabel->setPosition(visible.origin.x + 0.05f * visible.size.width,
                                   visible.origin.y + 0.95f * visible.size.height);
    if (switchBoard) switchBoard->place(visible);
    if (progress) progress->place(visible);
    loadingHint_.place(visible);
    if (screens().placePauseControl) screens().placePauseControl(pauseMenu, visible);
    Layer::onVisibleRectChanged(visible);
    keepControlsUnderTheRoad();
}

void LevelScene::keepControlsUnderTheRoad() {
    // Not before the scene runs: reading the course's children sorts them, and the order they
    // enter the scene in is the order their bodies join the world, which decides the run.
    if (isGhost_ || !isRunning() || !course || !course->layer()) return;
    const Node* world = course->layer();
    const AffineTransform toHere = getWorldToNodeTransform() * world->getNodeToWorldTransform();
    const AffineTransform toWorld = toHere.inverse();
    // What lies wholly under the window's bottom edge is not seen, so nothing needs room for it.
    const float bottom = Director::getInstance().getVisibleRect().getMinY();
    // The truck, its loads and the hazards: whatever has a body and is not the ground itself.
    std::vector<Rect> onRoad;
    for (const Node* child : world->getChildren()) {
        if (!child->isVisible() || !child->getPhysicsBody() || course->isGround(child)) continue;
        const Rect box = transformRect(child->getBoundingBox(), toHere);
        if (box.getMaxY() >= bottom) onRoad.push_back(box);
    }
    const layout::Headroom room = [&](float minX, float maxX) -> std::optional<float> {
        // Wider than the control by what the truck or a load may move in a frame: the pedals are
        // placed before the physics step that draws them.
        const float from = minX - kHeadroomSideMargin, to = maxX + kHeadroomSideMargin;
        const Vec2 a = toWorld.apply(Vec2(from, bottom)), b = toWorld.apply(Vec2(to, bottom));
        std::optional<float> top;
        if (const std::optional<float> road = course->lowestRoad(a.x, b.x, a.y)) top = toHere.apply(Vec2(a.x, *road)).y;
        for (const Rect& box : onRoad) {
            if (box.getMaxX() < from || box.getMinX() > to) continue;
            const float y = std::max(box.getMinY(), bottom);
            top = top ? std::min(*top, y) : y;
        }
        if (top) *top -= kHeadroomGap;
        return top;
    };
    if (controls) controls->keepUnder(room);
    if (switchBoard) switchBoard->keepUnder(room);
}

void LevelScene::playBack(BestRun run) {
    playback_ = std::move(run);
    if (controls) controls->setLocked(true);
}

void LevelScene::update(float) {
    const std::uint64_t frame = frame_++;
    if (playback_ && controls) {
        const Pedals p = playback_->track.pedalsAt(frame);
        controls->setPedals(p.accelerate, p.reverse);
    }
    if (!isBuilt() || !course->hasTruck()) return;
    course->truckUpdate();
    course->update();
    usedAccelerate_ = controls && controls->isAccelerating();
    usedReverse_ = controls && controls->isReversing();
    if (result_ == Result::None) track_.append(frame, Pedals{usedAccelerate_, usedReverse_});
    loadingHint_.step();
    if (lossPending || result_ != Result::None || !controls) {
        course->accelerate(false);
        course->reverse(false);
    } else {
        // The truck acts on the flags in its next update: the pedals take effect one frame late.
        course->accelerate(controls->isAccelerating());
        course->reverse(controls->isReversing());
    }
    // The ghost's dials and distance are never shown.
    if (isGhost_) return;
    switchBoard->updateSwitchBoard(course->ReturnAcceleration(), course->ReturnSpeed());

    const int d = course->remainingDistance();
    std::string text;
    if (d >= 10) {
        text = std::to_string(d / 10) + "M";
    } else {
        // Nothing turns it red again.
        text = "000M";
        distanceLabel->setColor(Color3B::BLUE);
    }
    distanceLabel->setString(text);
    keepControlsUnderTheRoad();
}

void LevelScene::showResult(int code, int loads) {
    result_ = code == 1 ? Result::Won : Result::Lost;
    if (isGhost_) {
        // Stops where a shown level would, without a result screen.
        if (world_) world_->setSpeed(0.f);
        unschedule("Timer");
        return;
    }
    if (playback_) {
        const int delivered = data_.loadCount - fallenLoads;
        if (!playbackMismatch_.empty()) {
            // Said already: the run was stopped.
        } else if (result_ != Result::Won) {
            playbackMismatch_ = "no longer wins: lost at " + std::to_string(elapsedSeconds) + " s";
            playbackMismatchLine_ = text::tr("This best run no longer wins");
        } else if (elapsedSeconds != playback_->seconds || delivered != playback_->loads) {
            playbackMismatch_ = "now wins in " + std::to_string(elapsedSeconds) + " s with " +
                                std::to_string(delivered) + " loads, stored " + std::to_string(playback_->seconds) +
                                " s with " + std::to_string(playback_->loads);
            char line[200];
            std::snprintf(line, sizeof line,
                          text::tr("This best run now wins in %d s with %d loads, stored %d s with %d"), elapsedSeconds,
                          delivered, playback_->seconds, playback_->loads);
            playbackMismatchLine_ = line;
        }
        if (!playbackMismatch_.empty())
            log::warning("best run of level " + std::to_string(data_.level) + " " + playbackMismatch_);
    }
    Scene* running = Director::getInstance().getRunningScene();
    if (!running) running = getScene();
    // The pedals are done with; the truck's sounds stop with its next step.
    if (controls) controls->disable();
    if (running) {
        if (screens().resultOver) screens().resultOver(running, *this, code, loads);
        if (PhysicsWorld* world = running->getPhysicsWorld()) world->setSpeed(0.f);
    }
    unschedule("Timer");
    result_ = code == 1 ? Result::Won : Result::Lost;
}

void LevelScene::Timer(float) {
    if (!isBuilt()) {
        if (!reportedUnbuilt_)
            log::error("level " + std::to_string(data_.level) + " is incomplete; it cannot be won or lost");
        reportedUnbuilt_ = true;
        return;
    }
    ++elapsedSeconds;
    // A stored run that no longer reaches its end would be watched for ever: it is over, and says
    // so, a while after the time it was won in.
    if (playback_ && elapsedSeconds > playback_->seconds + kPlaybackGraceSeconds) {
        playbackMismatch_ = "no longer wins: no result " + std::to_string(kPlaybackGraceSeconds) +
                            " s past its stored " + std::to_string(playback_->seconds) + " s";
        playbackMismatchLine_ = text::tr("This best run no longer wins");
        showResult(2, fallenLoads);
        return;
    }
    const int d = course->remainingDistance();

    // A pending loss always beats reaching the terminal.
    if (d < -9 && !lossPending) {
        // Recorded first: the result screen shows what the win improved.
        // A watched run changes no progress: it is not the player's win.
        if (course->settings() && !playback_) {
            UserDefault& store = *course->settings();
            const int delivered = data_.loadCount - fallenLoads;
            bestOutcome_ = BestRuns::recordWin(store, data_, BestRun{data_.records, elapsedSeconds, delivered, track_});
            if (const int next = nextLevel(data_.level)) store.setBoolForKey(StoredSettings::lockLevelKey(next), false);
            // The result screen says so when the disk did not take it.
            progressSaved_ = bestOutcome_->runSaved && store.isPersistent();
        }
        showResult(1, data_.loadCount - fallenLoads);
        if (course->soundEnabled()) AudioEngine::play2d(kWonSound);
    }

    if (lossPending) {
        if (elapsedSeconds > lossSecond) {
            showResult(2, fallenLoads);
        } else if (elapsedSeconds < lossSecond && course->soundEnabled()) {
            AudioEngine::play2d(kLostSound);
        }
    }

    if (data_.hasSwitch() && bulbSecond < elapsedSeconds && elapsedSeconds < bulbSecond + 20) course->explodeBulb();

    if (data_.bridgeCharge != BridgeCharge::None && elapsedSeconds == tntSecond) {
        if (data_.bridgeCharge == BridgeCharge::Explode)
            course->explode();
        else
            course->explodeTNT();
    }

    if (hills && controls && course->hasTruck())
        hills->moveHills(course->ReturnSpeed() / 4, controls->isAccelerating(), controls->isReversing());
}

void LevelScene::updateTruckSmoke(float) {
    // The check matters because the course adapter uses the truck pointer without testing it.
    if (course && course->hasTruck()) course->updateSmoke();
}

void LevelScene::addLoadOnTruck(float) {
    if (course) course->addLoad();
    loadingHint_.loaded();
    unschedule("addLoadOnTruck");
}

bool LevelScene::onContactBegin(PhysicsContact& contact) {
    PhysicsBody* bodies[2] = {contact.getShapeA() ? contact.getShapeA()->getBody() : nullptr,
                              contact.getShapeB() ? contact.getShapeB()->getBody() : nullptr};
    Node* nodes[2] = {nodeOf(contact.getShapeA()), nodeOf(contact.getShapeB())};
    if (!bodies[0] || !bodies[1]) return true;

    // Whole values are compared throughout, never bit tests.
    if (!(tagOf(nodes[0]) == collision::kTagOnBoard && tagOf(nodes[1]) == collision::kTagOnBoard)) {
        if (data_.logContacts) log::debug("contactdone with success");
        const int lost = tagOf(nodes[0]) == collision::kTagOnBoard   ? 0
                         : tagOf(nodes[1]) == collision::kTagOnBoard ? 1
                                                                     : -1;
        if (lost >= 0) {
            ++fallenLoads;
            if (data_.clearLostContactTest) bodies[lost]->setContactTestBitmask(collision::kContactNone);
            bodies[lost]->setFriction(kLostLoadFriction);
            nodes[lost]->setTag(collision::kTagLost);
            log::debug("load lost (" + std::to_string(fallenLoads) + ") at frame " +
                       std::to_string(Director::getInstance().getTotalFrames()) + ", x " +
                       std::to_string(truncateToInt(nodes[lost]->getPositionX())));
            if (progress) progress->updateProgress(data_.lostIcon, fallenLoads);
            if (!data_.fallSound.empty() && course && course->soundEnabled()) AudioEngine::play2d(data_.fallSound);
            if (fallenLoads >= data_.fallLimit) {
                lossPending = true;
                lossSecond = elapsedSeconds + 2;
            }
        }
    }

    // Charges, the mine switch and the rest: each kind's own rule (game/hazards/).
    hazards::LevelState level{data_, elapsedSeconds, tntSecond, bulbSecond, course && course->soundEnabled()};
    hazards::contactBegan({{bodies[0], bodies[1]}, {nodes[0], nodes[1]}}, level);
    return true;
}
