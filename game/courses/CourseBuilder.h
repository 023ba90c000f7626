#pragma once
// What every course does the same way: the terrain pieces and their chaining, crane, terminal,
// hazards, props, signs, the camera, the distance left and the explosions of tagged hazards.
// The truck and cargo types differ per level; Course<Truck, Cargo> adds them.

#include "engine/core/Geometry.h"
#include "engine/core/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/courses/CourseData.h"
#include "game/shapes/AssetList.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class PhysicsWorld;
class Sprite;
class UserDefault;
}  // namespace engine

class ClassicBridge;
class ExtraPhysicObject;
class TNTForBridgeExplosion;

class CourseBuilder : public engine::Layer {
public:
    ~CourseBuilder() override;

    // Every file and body init, the hazards and the truck's extras load for `data`.
    static void listFiles(const course::CourseData& data, AssetList& out);

    bool init() override;
    // False once a terrain piece, the crane or the terminal lacked its picture or body: the
    // course's lengths are then wrong, so no distance it gives may decide a run.
    bool isComplete() const { return complete_; }

    // Distance in design units from the measured point to the terrain end (negative past it).
    int remainingDistance();
    // One charge a wheel has set off (tag 7) / one explosive bulb (tag 5); nothing when none is left.
    void explodeTNT();
    void explodeBulb();
    // Level 8's explodeTNT, without the log line.
    void explode();

    const course::CourseData& data() const { return *data_; }
    // The resolved layout point of a record entry.
    engine::Vec2 point(const course::Point& p) const;
    // The terrain end: the right edge of the last piece.
    float terrainEnd() const;
    // The top of the terrain pieces' bodies at course x, where the wheels roll; nullopt off them.
    std::optional<float> roadAt(float x) const;

    bool loadAdded = false;
    bool soundEnabled = false;
    engine::UserDefault* settings = nullptr;
    engine::Size winSize;
    std::vector<engine::Sprite*> pieces;
    engine::Sprite* cameraTarget = nullptr;
    engine::Sprite* crane = nullptr;
    engine::Sprite* terminal = nullptr;
    engine::Sprite* mirroredCrane = nullptr;

    std::unique_ptr<TNTForBridgeExplosion> charges;
    std::unique_ptr<ExtraPhysicObject> extras;
    std::unique_ptr<ClassicBridge> bridge;

protected:
    void markIncomplete() { complete_ = false; }
    explicit CourseBuilder(const course::CourseData& data);

    // Step 6 of init: the level's cargo object.
    virtual void allocateCargo() = 0;
    // The part of addTruck after the truck is placed: start sound and the hazards built then.
    void addTruckExtras(engine::PhysicsWorld* world);
    // Camera step of update: the target follows the chassis at the level's lead.
    void followChassis(const engine::Vec2& chassis);
    // The follow action moves the layer only when actions run, after the first frame is drawn;
    // this puts the camera on its target at once.
    void snapCamera();

    float contentScale = 1.f;

private:
    void buildPieces();
    void buildCraneAndTerminal();
    void buildHazards();
    void buildDecorations();
    void buildSigns();
    void standOnRoad(engine::Sprite* sprite) const;
    void explodeTagged(int tag, bool log, bool bulb);

    const course::CourseData* data_;
    engine::RefPtr<engine::Follow> follow_;

private:
    bool complete_ = true;
};
