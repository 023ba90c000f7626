// SPDX-License-Identifier: MIT
#pragma once
// The per-level record a course is built from, read from its course file. Every length is a
// factor of the window (W, H) or of a terrain piece's displayed size.

#include "game/terrain/TerrainPiece.h"

#include <memory>
#include <string>
#include <vector>

namespace hazards {
struct Kind;
}

namespace course {

// Which node a coordinate is measured from: a terrain piece (0 = P1), the terminal, or nothing.
inline constexpr int kNone = -1;
inline constexpr int kTerminal = 9;

// value = origin(from) + sizeFactor * size(of) + windowFactor * (W or H).
// For x: origin = P.x, size = P.w, window = W; for y: origin = P.y, size = P.h, window = H.
struct Coord {
    int from = kNone;
    int of = kNone;
    float sizeFactor = 0.f;
    float windowFactor = 0.f;
    bool operator==(const Coord&) const = default;
};

struct Point {
    Coord x;
    Coord y;
    bool operator==(const Point&) const = default;
};

// "on P (a, b)": (P.x + a·P.w, P.y + b·P.h).
inline Point on(int piece, float a, float b) { return {{piece, piece, a, 0.f}, {piece, piece, b, 0.f}}; }
// (k·W, m·H).
inline Point window(float k, float m) { return {{kNone, kNone, 0.f, k}, {kNone, kNone, 0.f, m}}; }
// One coordinate of a mixed point: P.x + a·Q.w (or P.y + a·Q.h), plus k·W (or k·H).
inline Coord along(int from, int of, float a, float k = 0.f) { return {from, of, a, k}; }
// P.x + k·W (or P.y + k·H).
inline Coord plusWindow(int from, float k) { return {from, kNone, 0.f, k}; }
// a·P.w alone (or a·P.h), not added to the piece's position.
inline Coord sizeOf(int of, float a) { return {kNone, of, a, 0.f}; }

inline constexpr int P1 = 0, P2 = 1, P3 = 2, P4 = 3, T = kTerminal;

// The design height every factor of H is of.
inline constexpr float kCourseHeight = 320.f;

struct Piece {
    std::string image;   // "level1-1.png"; the body has the same name without ".png"
    float scale = 0.5f;  // times f
    float anchorY = 0.5f;
    float y = 0.2f;  // factor of H
    // Ground made at load from the course's own surface profile, in place of `image`; its scale
    // and anchor are the profile's, its height the profile's base unless `y` says otherwise.
    std::shared_ptr<const terrain::Piece> made;

    // The road's course height `u` design units from a made piece's left edge, where it stands.
    double roadHeight(double u) const {
        return made->surfaceHeight(u) + (static_cast<double>(y) * kCourseHeight - made->profile().base);
    }

    // Made pieces are the same when their profiles are: the ground is made from nothing else.
    bool operator==(const Piece& other) const {
        if (image != other.image || scale != other.scale || anchorY != other.anchorY || y != other.y) return false;
        if (!made || !other.made) return !made && !other.made;
        return made->profile() == other.made->profile();
    }
};

// One entry of the course file's hazards; its kind builds it (game/hazards/).
struct HazardCall {
    const hazards::Kind* kind = nullptr;
    int count = 1;
    Point at;
    Point end;               // for a kind with an end (a bridge's far side)
    bool withTruck = false;  // built after the start sound rather than with the course
    bool operator==(const HazardCall&) const = default;
};

struct Decoration {
    std::string image;
    Point at;
    float scale = 1.f;
    int z = 2;
    bool operator==(const Decoration&) const = default;
};

struct Sign {
    std::string image;
    Point at;
    bool operator==(const Sign&) const = default;
};

struct CargoCall {
    int count = 0;  // ignored by the container
    float x = 0.f;  // factor of W
    float y = 0.f;  // factor of H
    bool operator==(const CargoCall&) const = default;
};

struct CourseData {
    int level = 1;                        // its place in the course list, filled in there
    std::vector<std::string> shapeFiles;  // in registration order
    // Asks for the start sound before the shape files rather than after (level 9's order).
    bool preloadBeforeShapes = false;
    // Holds the parts of its hazards built with the truck from init on, not only once they are
    // built (level 6's bridge).
    bool bridgeInInit = false;
    bool logDone = false;  // "done" while making the body of its piece "levelN-2"
    std::vector<Piece> pieces;
    float gap = 0.f;  // factor of W, after the first piece
    Point crane;
    float terminalY = 0.2f;  // factor of H
    // In file order; those withTruck are built by addTruck, the others with the course.
    std::vector<HazardCall> hazards;
    std::vector<Decoration> decorations;
    std::vector<Sign> signs;
    std::vector<CargoCall> cargo;
    float cameraLead = 0.2f;      // k
    float distanceOffset = 0.2f;  // d
    bool textureStep = false;
    bool operator==(const CourseData&) const = default;
};

}  // namespace course
