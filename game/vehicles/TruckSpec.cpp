// SPDX-License-Identifier: MIT
#include "game/vehicles/TruckSpec.h"

namespace truck_specs {

// Fields not set here keep the defaults of TruckSpec, among them the motor rates of 7, 13 and -7.
TruckSpec millitry() {
    TruckSpec s;
    s.shapeFiles = {"truckBodyShape.plist", "truckWheelShape.plist"};
    s.chassisImage = "truckBody.png";
    s.chassisBody = "truckBody";
    s.chassisHeightFraction = 0.18f;
    s.chassisCollisionMask = 16;
    // Each wheel lists, in order: image, body, offset, height fraction, groove start, groove end,
    // spring anchor, stiffness, damping and extra mass fraction. The two halves at the end add the
    // chassis's whole mass to the wheels, which lowers the centre of gravity.
    s.wheels = {
        {"truckWheel.png", "truckWheel", {60, -40}, 0.09f, {60, -33}, {60, -40}, {60, -30}, 75000, 0.7f, 0.5f},
        {"truckWheel.png", "truckWheel", {-48, -40}, 0.09f, {-48, -33}, {-48, -40}, {-48, -30}, 100000, 0.7f, 0.5f},
    };
    s.drivenWheel = 1;
    // Couples the driven wheel 1 to the front wheel 0 until the first pedal press. After that the
    // front wheel runs free, and update copies its spin to the driven wheel when no pedal is down.
    s.gears = {{1, 0, true}};
    s.spriteFrameFile = "millitryTruckSmokeCache.plist";
    s.smokePosition = {0.8f, 1.f};
    s.gilPosition = {0.2f, -0.35f};
    return s;
}

TruckSpec kamas() {
    TruckSpec s;
    s.shapeFiles = {"kamasTruckPhysicShape.plist"};
    s.chassisImage = "kamasTruck.png";
    s.chassisBody = "kamasTruck";
    s.chassisHeightFraction = 0.18f;
    s.chassisCollisionMask = 1;
    // Three wheels with a third each add the chassis's mass once over in total.
    const float third = 1.f / 3.f;
    s.wheels = {
        {"kamasTire.png", "kamasTire", {42, -30}, 0.063f, {41, -30}, {41, -36}, {41, -20}, 100000, 0.3f, third},
        {"kamasTire.png", "kamasTire", {-20, -30}, 0.063f, {-20, -28}, {-20, -36}, {-20, -20}, 100000, 0.3f, third},
        {"kamasTire.png", "kamasTire", {-44, -30}, 0.063f, {-44, -28}, {-44, -36}, {-44, -20}, 100000, 0.3f, third},
    };
    // Index 1 is the middle wheel here, at x = -20.
    s.drivenWheel = 1;
    // Only the front gear goes at the first press; the rear pair stays coupled.
    s.gears = {{1, 0, true}, {1, 2, false}};
    s.accelerationVolume = 0.7f;
    // updateSmoke then leaves the smoke's gravity as the particle file has it, whichever way the
    // truck drives.
    s.smokeGravityChanges = false;
    s.smokePosition = {0.008f, 0.2f};
    s.smokeRotation = -60.f;
    s.gilPosition = {0.15f, -0.1f};
    return s;
}

// shapeFiles stays empty: the truck's own shapes arrive through shapeFilesBeforeTruck, after the
// wagon has been built.
TruckSpec wagon() {
    TruckSpec s;
    s.soundsBeforeParts = true;
    TowedSpec& t = s.towed;
    t.hitch = TowedSpec::Hitch::Bar;
    t.shapeFile = "wagonPhysicShape.plist";
    t.image = "wagon.png";
    t.body = "wagon";
    t.xFromTruck = -0.25f;
    t.heightFraction = 0.15f;
    t.categoryMask = 1;
    // clang-format off
    t.wheels = {
        {"wagonTruckBackTire.png", "wagonTruckBackTire", {22, -35}, 0.075f, {22, -20}, {22, -30}, {22, 0}, 120000, 0.5f, 0.f},
        {"wagonTruckBackTire.png", "wagonTruckBackTire", {-35, -35}, 0.075f, {-35, -20}, {-35, -30}, {-35, 0}, 120000, 0.5f, 0.f},
    };
    // clang-format on
    t.barImage = "boxel.png";
    t.barBody = "boxel";
    // The four anchors fix the spacing. With everything level, the bar's centre lies 62 + 5 = 67
    // units right of the wagon's, and the truck's 5 + 61 = 66 further, 133 in all. Changing one
    // anchor moves the wagon against the truck.
    t.barAnchorOnTowed = {62, -7};
    t.barAnchorOnBar = {-5, 0};
    t.barAnchorOnTruck = {-61, -7};
    t.barAnchorOnBarTruckSide = {5, 0};
    t.shapeFilesBeforeTruck = {"wagonTruckPhysicShape.plist", "wagonPhysicShape.plist"};

    s.chassisImage = "wagonTruck.png";
    s.chassisBody = "wagonTruck";
    s.chassisHeightFraction = 0.15f;
    s.chassisCollisionMask = 1;
    // clang-format off
    s.wheels = {
        {"wagonTruckFrontTire.png", "wagonTruckFrontTire", {45, -35}, 0.075f, {45, -20}, {45, -30}, {45, 0}, 100000, 0.5f, 0.f},
        {"wagonTruckBackTire.png", "wagonTruckBackTire", {-37, -35}, 0.075f, {-37, -20}, {-37, -30}, {-37, 0}, 100000, 0.5f, 0.f},
    };
    // clang-format on
    s.drivenWheel = 1;
    // This gear stays in under both pedals, so update never copies the front wheel's spin to the
    // driven one while it holds.
    s.gears = {{1, 0, false}};
    s.smokePosition = {0.48f, 1.f};
    s.gilPosition = {0.15f, -0.2f};
    return s;
}

// Truck and trailer share one shape file, the only one this record names, so it has to hold the
// bodies of both.
TruckSpec tailer() {
    TruckSpec s;
    s.soundsBeforeParts = true;
    TowedSpec& t = s.towed;
    t.hitch = TowedSpec::Hitch::Groove;
    t.shapeFile = "TailerTruckPhysics.plist";
    t.image = "TailerTruckWagon.png";
    t.body = "TailerTruckWagon";
    t.xFromTruck = -0.25f;
    t.heightFraction = 0.13f;
    t.categoryMask = 2;
    t.wheels = {
        {"kamasTire.png", "kamasTire", {-20, -35}, 0.065f, {-20, -20}, {-20, -30}, {-20, 0}, 50000, 0.4f, 1.f / 3.f},
        {"kamasTire.png", "kamasTire", {-40, -35}, 0.065f, {-45, -20}, {-45, -30}, {-45, 0}, 50000, 0.4f, 2.f / 3.f},
    };
    // The groove is 3 units long, which gives the hitch a little play: level, the truck's centre
    // sits 43 + 30 = 73 to 43 + 33 = 76 units right of the trailer's.
    t.hitchGrooveStart = {-33, 0};
    t.hitchGrooveEnd = {-30, 0};
    t.hitchPointOnTowed = {43, -5};

    s.chassisImage = "TailerTruck.png";
    s.chassisBody = "TailerTruck";
    s.chassisHeightFraction = 0.18f;
    s.chassisCollisionMask = 1;
    s.wheels = {
        {"kamasTire.png", "kamasTire", {22, -35}, 0.065f, {22, -24}, {22, -30}, {22, 0}, 100000, 0.4f, 0.5f},
        {"kamasTire.png", "kamasTire", {-30, -35}, 0.065f, {-30, -24}, {-30, -30}, {-30, 0}, 100000, 0.4f, 0.5f},
    };
    s.drivenWheel = 1;
    s.gears = {{1, 0, false}};
    // A higher start and cap than the defaults, but the same climb of 6, so reaching the cap takes
    // as long as for the other trucks.
    s.motorStartRate = 8.f;
    s.motorCap = 14.f;
    s.motorReverseRate = -8.f;
    s.smokePosition = {0.64f, 1.f};
    s.gilPosition = {0.15f, -0.01f};
    return s;
}

// The name must match exactly. The table holds functions, not finished records, so only the chosen
// truck's record is built, and each call returns a fresh one that the caller may change.
std::optional<TruckSpec> byName(std::string_view name) {
    // A new truck is its record above and one line here.
    static constexpr struct {
        std::string_view name;
        TruckSpec (*record)();
    } kTrucks[] = {{"millitry", millitry}, {"kamas", kamas}, {"wagon", wagon}, {"tailer", tailer}};
    for (const auto& truck : kTrucks)
        if (truck.name == name) return truck.record();
    return std::nullopt;
}

}  // namespace truck_specs
