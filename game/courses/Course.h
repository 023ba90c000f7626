// SPDX-License-Identifier: MIT
#pragma once
// One course: the terrain pieces and their chaining, crane, terminal, hazards, props, signs, the
// camera, the distance left and the explosions of tagged hazards, with the truck its record names
// and the cargo of its kind. Built from a course file's records.

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/cargo/CargoKind.h"
#include "game/courses/CourseData.h"
#include "game/hazards/Hazard.h"
#include "game/level/LevelCourse.h"
#include "game/shapes/AssetList.h"
#include "game/vehicles/TruckAssembly.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class PhysicsWorld;
class Sprite;
class UserDefault;
}  // namespace engine

class ExplosiveBulbs;
class TNTForBridgeExplosion;

class Course : public engine::Layer, public LevelCourse {
public:
    // A built course held by the caller; nullptr when the layer fails to initialise. The
    // records must outlive it.
    static OwnedCourse create(const course::CourseData& data, const TruckSpec& truck, const CargoKind& cargo);
    ~Course() override;

    // Every file and body the course, its hazards, its truck and its cargo load.
    static void listFiles(const course::CourseData& data, const TruckSpec& truck, const CargoKind& cargo,
                          AssetList& out);

    bool init() override;
    // False once a terrain piece, the crane or the terminal lacked its picture or body, or the
    // truck a part: the course's lengths are then wrong, so no distance it gives may decide a run.
    bool isComplete() const override { return complete_ && (!truck || truck->isComplete()); }

    // Places the truck at (0.17·W, 0.6·H), plays the start sound and builds the hazards that
    // come with the truck (mine switch, planks, plank bridge).
    void addTruck(engine::PhysicsWorld* world) override;
    // Puts the cargo on the truck.
    void addLoad() override;
    // Every frame, after the truck's own step: camera target, then the cargo's picture step.
    void update() override;
    using engine::Layer::update;
    // Distance in design units from the measured point to the terrain end (negative past it).
    int remainingDistance() override;
    // One charge a wheel has set off (tag 7) / one explosive bulb (tag 5); nothing when none is left.
    void explodeTNT() override;
    void explodeBulb() override;
    // Level 8's explodeTNT, without the log line.
    void explode() override;

    engine::Node* layer() override { return this; }
    // The camera takes the new shape at once, so a window made wider never shows the void left of
    // the ground for a frame.
    void onVisibleRectChanged(const engine::Rect& visible) override;
    bool soundEnabled() const override { return soundOn_; }
    engine::UserDefault* settings() const override { return store_; }
    bool hasTruck() const override { return truck != nullptr; }
    engine::Node* truckChassis() const override { return truck ? truck->bodySprite : nullptr; }
    engine::Node* loadBed() const override;
    void truckUpdate() override { truck->update(); }
    void accelerate(bool on) override { truck->accelerate(on); }
    void reverse(bool on) override { truck->reverse(on); }
    int ReturnAcceleration() override { return truck->ReturnAcceleration(); }
    int ReturnSpeed() override { return truck->ReturnSpeed(); }
    void updateSmoke() override { truck->updateSmoke(); }
    std::vector<engine::Node*> truckParts() const override;
    TruckAssembly* truckAssembly() const override { return truck.get(); }
    void discard() override { release(); }

    const course::CourseData& data() const { return *data_; }
    // The resolved layout point of a record entry.
    engine::Vec2 point(const course::Point& p) const;
    // The terrain end: the right edge of the last piece.
    float terrainEnd() const;
    // The top of the terrain pieces' bodies at course x, where the wheels roll; nullopt off them.
    std::optional<float> roadAt(float x) const;
    // Read from the road's height every kRoadProfileStep units, each one taken once.
    std::optional<float> lowestRoad(float from, float to, float floor) const override;
    static constexpr float kRoadProfileStep = 2.f;
    bool isGround(const engine::Node* node) const override;

    engine::Size winSize;
    std::vector<engine::Node*> pieces;  // a picture's sprite, or ground made at load
    engine::Sprite* cameraTarget = nullptr;
    engine::Sprite* crane = nullptr;
    engine::Sprite* terminal = nullptr;
    engine::Sprite* mirroredCrane = nullptr;

    std::unique_ptr<TruckAssembly> truck;
    std::unique_ptr<CargoLoad> cargo;
    // The part of `kind` in this course; nullptr until the course has needed one (to build a
    // hazard of the kind, or to blow one up).
    hazards::Part* hazardPart(const hazards::Kind& kind) const;

private:
    Course(const course::CourseData& data, const TruckSpec& truck, const CargoKind& cargo);

    void buildPieces();
    // One terrain piece at `at`, added to the course: its picture and the body of that name, or
    // ground made at load from its profile.
    engine::Node* addPicturePiece(const course::Piece& spec, engine::Vec2 at);
    engine::Node* addMadePiece(const course::Piece& spec, engine::Vec2 at);
    void buildCraneAndTerminal();
    // The crane or the terminal: static ground with its picture and body; without either the
    // course is incomplete.
    engine::Sprite* buildFixture(const char* image, const char* bodyName, engine::Vec2 at, engine::Vec2 anchor);
    void buildHazards();
    // One record of the course file's hazards; `world` is the truck's, or nullptr with the course.
    void buildHazard(const course::HazardCall& call, engine::PhysicsWorld* world);
    // The part of `kind`, made on first use: one per kind, whatever its number of records.
    hazards::Part& partOf(const hazards::Kind& kind);
    TNTForBridgeExplosion& charges();
    ExplosiveBulbs& bulbs();
    void buildDecorations();
    void buildSigns();
    void addTruckExtras(engine::PhysicsWorld* world);
    // The follow action moves the layer only when actions run, after the first frame is drawn;
    // this puts the camera on its target at once.
    void snapCamera();
    void followChassis(const engine::Vec2& chassis);
    void standOnRoad(engine::Sprite* sprite) const;

    const course::CourseData* data_;
    const TruckSpec* truckSpec_;
    const CargoKind* cargoKind_;
    float contentScale_ = 1.f;
    bool loadAdded_ = false;
    bool soundOn_ = false;
    engine::UserDefault* store_ = nullptr;
    engine::RefPtr<engine::Follow> follow_;
    bool complete_ = true;
    std::vector<std::pair<const hazards::Kind*, std::unique_ptr<hazards::Part>>> hazardParts_;
    // roadAt at the ground's left end and every kRoadProfileStep on; NaN until asked for, -inf
    // off the road.
    mutable std::vector<float> roadProfile_;
};
