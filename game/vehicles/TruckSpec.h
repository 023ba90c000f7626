// SPDX-License-Identifier: MIT
#pragma once
// Everything that makes one truck different from another: parts, joints, motor, sounds, smoke.
// Positions are design units relative to the placement point (or to the towed body); joint
// points are in the local frame of the body named first; scales are fractions of the window
// height over the image's content height.

#include "engine/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WheelSpec {
    std::string image;
    std::string body;
    engine::Vec2 offset;         // from the body it hangs on
    float heightFraction = 0.f;  // displayed height / window height
    engine::Vec2 grooveStart;    // on the carrying body
    engine::Vec2 grooveEnd;
    engine::Vec2 springAnchor;  // on the carrying body
    float stiffness = 0.f;
    float damping = 0.f;
    float extraMassFraction = 0.f;  // of the carrying body's mass
};

// Which wheels a gear joint couples, by index into TruckSpec::wheels (A first).
struct GearSpec {
    int wheelA = 0;
    int wheelB = 0;
    bool outAtFirstPress = false;
};

// The towed wagon or trailer, built and jointed before the truck itself.
struct TowedSpec {
    enum class Hitch { None, Bar, Groove };
    Hitch hitch = Hitch::None;
    std::string shapeFile;
    std::string image;
    std::string body;
    float xFromTruck = 0.f;  // times the window width, added to p.x
    float heightFraction = 0.f;
    std::uint32_t categoryMask = 1;
    std::vector<WheelSpec> wheels;  // joints: grooves (in order), then springs (in order)
    // Bar: a hitch bar on the towed body's right edge, held by two zero-length limit joints.
    std::string barImage;
    std::string barBody;
    engine::Vec2 barAnchorOnTowed;
    engine::Vec2 barAnchorOnBar;  // the towed side
    engine::Vec2 barAnchorOnTruck;
    engine::Vec2 barAnchorOnBarTruckSide;
    // Groove: a groove on the chassis holds a point of the towed body.
    engine::Vec2 hitchGrooveStart;
    engine::Vec2 hitchGrooveEnd;
    engine::Vec2 hitchPointOnTowed;
    // Shape files added again after the towed part, before the truck.
    std::vector<std::string> shapeFilesBeforeTruck;
};

struct TruckSpec {
    std::vector<std::string> shapeFiles;  // loaded before the truck is built
    std::string chassisImage;
    std::string chassisBody;
    float chassisHeightFraction = 0.18f;
    std::uint32_t chassisCollisionMask = 1;
    std::vector<WheelSpec> wheels;  // sprite order, front first
    int drivenWheel = 1;            // motor, read-outs; its spin copies wheels[0] when idle
    std::vector<GearSpec> gears;    // in joint order; the first is kept as gearJoint
    float motorInitialRate = 0.4f;
    float motorStartRate = 7.f;
    float motorCap = 13.f;
    float motorReverseRate = -7.f;
    double motorStep = 0.01;
    float accelerationVolume = 1.f;
    bool smokeGravityChanges = true;
    std::string spriteFrameFile;     // "" = none
    bool soundsBeforeParts = false;  // towed trucks preload first
    // Particle positions as fractions of the chassis image's content size.
    engine::Vec2 smokePosition;
    float smokeRotation = 0.f;  // degrees clockwise
    engine::Vec2 gilPosition;
    TowedSpec towed;
};

// The trucks' records; a course names its truck by the record's name.
namespace truck_specs {
TruckSpec millitry();
TruckSpec kamas();
TruckSpec wagon();
TruckSpec tailer();
// The record of that name ("millitry", "kamas", "wagon", "tailer"), or nothing.
std::optional<TruckSpec> byName(std::string_view name);
}  // namespace truck_specs
