// SPDX-License-Identifier: MIT
#pragma once
// A terrain piece's surface profile, read from its JSON record: the piece's pixel size, the scale
// and anchor the course shows it with, the course height of its anchor, a theme, and the surface
// as control points in design units (x from the piece's left edge, y as a course height),
// optionally "smooth" (the easing distance), "keep" spans (where the road keeps its drawn height
// under the easing) and "pits" ([centre, width, depth] notches for hazards).
//
// Reading never throws: a bad record gives one message naming what is wrong.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace terrain {

// Body slices are one per sample; 16 px keeps curves round without thousands of polygons.
inline constexpr double kSamplePx = 16.0;
// How far, in design units, the road is eased (Gaussian sigma) unless a profile says otherwise.
// A load leaves the bed wherever the road bends over faster than gravity can follow, i.e. at a
// crest of radius R below v^2 / g: about 230 units at a cruising 150 units/s. Easing every bend
// over this distance keeps ordinary crests rounder than that, while the steepest steps and the
// hazards still punish flat-out driving.
inline constexpr double kSmoothUnits = 80.0;
// The texture limit of many phones.
inline constexpr double kMaxImagePx = 4096.0;
// The surface stays this far above the image's bottom edge, so every slice has some depth.
inline constexpr double kMinDepthPx = 8.0;
// Far above any piece a person draws: a record with more surface points, keep spans or pits is
// refused rather than sampled.
inline constexpr std::size_t kMaxControlPoints = 4096;

struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};

struct KeepSpan {
    double x0 = 0.0;
    double x1 = 0.0;
    std::optional<double> fade;  // design units; the profile's easing distance when absent
    bool operator==(const KeepSpan&) const = default;
};

struct Pit {
    double centre = 0.0;
    double width = 0.0;
    double depth = 0.0;
    bool operator==(const Pit&) const = default;
};

struct Profile {
    std::string name;
    std::string theme;
    double width = 0.0;   // image pixels
    double height = 0.0;  // image pixels
    double scale = 0.0;   // design units per image pixel
    double anchorX = 0.0;
    double anchorY = 0.0;
    double base = 0.0;           // course height of the anchor
    std::vector<Point> surface;  // design units, x rising strictly
    std::optional<double> smooth;
    std::vector<KeepSpan> keep;  // in the record's order, which is the order they apply in
    std::vector<Pit> pits;

    double smoothUnits() const { return smooth ? *smooth : kSmoothUnits; }
    bool operator==(const Profile&) const = default;
};

struct ProfileRead {
    std::optional<Profile> profile;
    std::string error;  // when profile is empty: "level1-1: surface x must rise strictly"
};

// `where` names the record in messages (a file name); the record's own name when empty.
ProfileRead readProfile(const nlohmann::json& record, const std::string& where = {});
ProfileRead readProfileText(const std::string& text, const std::string& where);
ProfileRead readProfileFile(const std::string& path);

// The record readProfile reads back to `profile`, every field written out, in its order above.
nlohmann::ordered_json profileRecord(const Profile& profile);

}  // namespace terrain
