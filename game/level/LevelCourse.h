#pragma once
// What the level scene needs from its course and the course's truck. Each level wraps its
// Course<Truck, Cargo> in CourseAdapter; tests can supply a small fake instead.

#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class PhysicsWorld;
class UserDefault;
}
class TruckAssembly;

class LevelCourse {
public:
    virtual ~LevelCourse() = default;

    // The course layer, built but not yet added to a parent; nullptr when it failed.
    virtual engine::Node* layer() = 0;

    virtual void addTruck(engine::PhysicsWorld* world) = 0;
    virtual void addLoad() = 0;
    virtual void update() = 0;
    virtual int remainingDistance() = 0;
    virtual void explodeTNT() = 0;
    virtual void explodeBulb() = 0;
    virtual void explode() = 0;
    virtual bool soundEnabled() const = 0;
    virtual engine::UserDefault* settings() const = 0;

    // The truck, once addTruck has run.
    virtual bool hasTruck() const = 0;
    // False when the course or its truck was built with a file missing; such a run decides nothing.
    virtual bool isComplete() const { return true; }
    // The truck's chassis sprite (its body carries the chassis' motion); nullptr before addTruck.
    virtual engine::Node* truckChassis() const = 0;
    // What the load rides on: the towed part of a truck that has one, else the chassis.
    virtual engine::Node* loadBed() const { return truckChassis(); }
    virtual void truckUpdate() = 0;
    virtual void accelerate(bool on) = 0;
    virtual void reverse(bool on) = 0;
    virtual int ReturnAcceleration() = 0;
    virtual int ReturnSpeed() = 0;
    virtual void updateSmoke() = 0;
    // The truck's pictures in drawing order (towed part first, chassis, wheels); empty before
    // addTruck.
    virtual std::vector<engine::Node*> truckParts() const { return {}; }
    // The truck itself; nullptr before addTruck.
    virtual TruckAssembly* truckAssembly() const { return nullptr; }
};

// Adapts a course class with the fields `truck`, `soundEnabled`, `settings` and the course
// operations. The course node belongs to the level layer's tree once added.
template <class Ground>
class CourseAdapter : public LevelCourse {
public:
    explicit CourseAdapter(Ground* ground) : ground_(ground) {}

    engine::Node* layer() override { return ground_; }
    void addTruck(engine::PhysicsWorld* world) override { ground_->addTruck(world); }
    void addLoad() override { ground_->addLoad(); }
    void update() override { ground_->update(); }
    int remainingDistance() override { return ground_->remainingDistance(); }
    void explodeTNT() override { ground_->explodeTNT(); }
    void explodeBulb() override { ground_->explodeBulb(); }
    void explode() override { ground_->explode(); }
    bool soundEnabled() const override { return ground_->soundEnabled; }
    engine::UserDefault* settings() const override { return ground_->settings; }

    bool hasTruck() const override { return ground_->truck != nullptr; }
    bool isComplete() const override {
        return ground_->isComplete() && (!ground_->truck || ground_->truck->isComplete());
    }
    engine::Node* truckChassis() const override { return ground_->truck ? ground_->truck->bodySprite : nullptr; }
    engine::Node* loadBed() const override {
        const auto* t = ground_->truck.get();
        return t && t->towedSprite ? t->towedSprite : truckChassis();
    }
    void truckUpdate() override { ground_->truck->update(); }
    void accelerate(bool on) override { ground_->truck->accelerate(on); }
    void reverse(bool on) override { ground_->truck->reverse(on); }
    int ReturnAcceleration() override { return ground_->truck->ReturnAcceleration(); }
    int ReturnSpeed() override { return ground_->truck->ReturnSpeed(); }
    void updateSmoke() override { ground_->truck->updateSmoke(); }
    std::vector<engine::Node*> truckParts() const override {
        std::vector<engine::Node*> parts;
        const auto* t = ground_->truck.get();
        if (!t) return parts;
        if (t->towedSprite) parts.push_back(t->towedSprite);
        for (auto* wheel : t->towedWheelSprites) parts.push_back(wheel);
        if (t->hitchBarSprite) parts.push_back(t->hitchBarSprite);
        if (t->bodySprite) parts.push_back(t->bodySprite);
        for (auto* wheel : t->wheelSprites) parts.push_back(wheel);
        return parts;
    }
    TruckAssembly* truckAssembly() const override { return ground_->truck.get(); }

private:
    Ground* ground_;
};
