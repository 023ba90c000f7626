// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainProfile.h"

#include "game/terrain/TerrainFormat.h"
#include "game/terrain/TerrainTheme.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace terrain {

namespace {

using Json = nlohmann::json;

// A profile file is a few kilobytes; one past this is not read at all.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// readProfile checks these before it reads any of them, because operator[] on a const json object
// must not be given a key that is absent. The optional "smooth", "keep" and "pits" stay off this
// list and are each tested with contains() before use.
const char* const kRequired[] = {"name", "theme", "size", "scale", "anchor", "base", "surface"};

// A finite number: a number too large for a double is refused with the rest.
bool numberAt(const Json& value, double& out) {
    // get<double>() throws on a value that is not a number, so the type test comes first and lets
    // a bad record end in a message instead of an exception.
    if (!value.is_number()) return false;
    out = value.get<double>();
    return std::isfinite(out);
}

// [a, b] of numbers.
bool pairAt(const Json& value, double& a, double& b) {
    // The size test runs before the indexing, so a short array is refused and never read past its
    // end. When only the second number is bad, a has already been written, so callers use the pair
    // only on true.
    return value.is_array() && value.size() == 2 && numberAt(value[0], a) && numberAt(value[1], b);
}

// Every number of an array of numbers, none when it is anything else.
std::optional<std::vector<double>> numbersOf(const Json& value) {
    // An empty array gives an empty vector, not nullopt, so callers test the length as well as the
    // result.
    if (!value.is_array()) return std::nullopt;
    std::vector<double> out;
    for (const Json& item : value) {
        double v = 0.0;
        if (!numberAt(item, v)) return std::nullopt;
        out.push_back(v);
    }
    return out;
}

std::string spanText(const std::vector<double>& span) {
    std::string out = "[";
    for (std::size_t i = 0; i < span.size(); ++i) out += (i ? ", " : "") + formatG(span[i]);
    return out + "]";
}

}  // namespace

// Checks run from the record's shape to its single fields to the rules between fields, and the
// first one that fails ends the read. Later checks lean on earlier ones: pits and keep spans are
// measured against the last surface point, which exists only once the surface has passed.
ProfileRead readProfile(const Json& record, const std::string& where) {
    ProfileRead read;
    std::string at = where;
    // record may be any JSON value here, so is_object() has to come before contains() and the
    // lookup. This label is chosen ahead of the checks so that even their first message can name
    // the record.
    if (at.empty() && record.is_object() && record.contains("name") && record["name"].is_string())
        at = record["name"].get<std::string>();
    if (at.empty()) at = "terrain profile";
    // The lambda fills the shared read and returns a copy of it. Since read.profile is assigned
    // only at the very end, a failed read never carries a half-filled profile.
    const auto fail = [&](const std::string& what) {
        read.error = at + ": " + what;
        return read;
    };
    if (!record.is_object()) return fail("not a JSON object");
    for (const char* key : kRequired)
        if (!record.contains(key)) return fail(std::string("missing '") + key + "'");

    Profile p;
    if (!record["name"].is_string() || record["name"].get<std::string>().empty())
        return fail("'name' must be a non-empty text");
    p.name = record["name"].get<std::string>();
    if (!record["theme"].is_string()) return fail("'theme' must be a text");
    p.theme = record["theme"].get<std::string>();
    if (!findTheme(p.theme)) return fail("unknown theme '" + p.theme + "'");
    if (!pairAt(record["size"], p.width, p.height)) return fail("'size' must be [width, height] in pixels");
    if (!(p.width > 0.0 && p.height > 0.0)) return fail("'size' must be positive");
    // The message spells out the limit as text, so it has to change together with kMaxImagePx.
    if (p.width > kMaxImagePx || p.height > kMaxImagePx)
        return fail(formatG(p.width) + " x " + formatG(p.height) + " px is larger than a 4096 px texture");
    if (!numberAt(record["scale"], p.scale) || !(p.scale > 0.0)) return fail("'scale' must be a positive number");
    if (!pairAt(record["anchor"], p.anchorX, p.anchorY)) return fail("'anchor' must be [x, y] fractions");
    if (!numberAt(record["base"], p.base)) return fail("'base' must be a number");

    const Json& surface = record["surface"];
    if (!surface.is_array()) return fail("'surface' must be a list of [x, y] points");
    // The counts are tested before any entry is converted. A "keep" or "pits" that is absent or
    // not an array passes through here and is dealt with by its own block below.
    for (const char* list : {"surface", "keep", "pits"}) {
        if (record.contains(list) && record[list].is_array() && record[list].size() > kMaxControlPoints)
            return fail("'" + std::string(list) + "' has " + std::to_string(record[list].size()) +
                        " entries, at most " + std::to_string(kMaxControlPoints) + " allowed");
    }
    for (const Json& point : surface) {
        Point q;
        if (!pairAt(point, q.x, q.y)) return fail("'surface' must be a list of [x, y] points");
        p.surface.push_back(q);
    }
    // Fewer than two points counts as not rising, which also makes surface.back() valid from here
    // on. Two points with equal x fail too, so a vertical step cannot be written in the surface
    // list.
    bool rising = p.surface.size() >= 2;
    for (std::size_t i = 1; rising && i < p.surface.size(); ++i) rising = p.surface[i].x > p.surface[i - 1].x;
    if (!rising) return fail("surface x must rise strictly");

    if (record.contains("smooth")) {
        double smooth = 0.0;
        if (!numberAt(record["smooth"], smooth) || smooth < 0.0) return fail("'smooth' must be a number >= 0");
        // Left empty when the record has no "smooth", so smoothUnits() falls back to kSmoothUnits.
        // An explicit 0 is accepted and is not the same as absent.
        p.smooth = smooth;
    }
    if (record.contains("pits")) {
        if (!record["pits"].is_array()) return fail("'pits' must be a list of [centre, width, depth]");
        for (const Json& item : record["pits"]) {
            const auto pit = numbersOf(item);
            if (!pit || pit->size() != 3) return fail("a pit must be [centre, width, depth]");
            const Pit q{(*pit)[0], (*pit)[1], (*pit)[2]};
            // A pit is placed by its centre, so both edges are tested: centre 100 and width 40
            // span 80 to 120, which fits a surface ending at 600, while centre 10 would start at
            // -10 and is refused. A depth of 0 passes.
            if (!(q.width > 0.0) || q.depth < 0.0 || q.centre - q.width / 2 < 0.0 ||
                q.centre + q.width / 2 > p.surface.back().x)
                return fail("pit " + spanText(*pit) + " is not a notch of some width inside the piece");
            p.pits.push_back(q);
        }
    }

    // The piece's width in design units, taken from the last surface point; p.width is in image
    // pixels and cannot be compared with span positions.
    const double width = p.surface.back().x;
    std::vector<std::vector<double>> spans;
    if (record.contains("keep")) {
        if (!record["keep"].is_array()) return fail("'keep' must be a list of spans");
        for (const Json& item : record["keep"]) {
            const auto span = numbersOf(item);
            // The length is tested before the elements are read. Spans of zero length and spans
            // touching either end of the piece are accepted.
            if (!span || (span->size() != 2 && span->size() != 3) || !(0 <= (*span)[0]) ||
                !((*span)[0] <= (*span)[1]) || !((*span)[1] <= width))
                return fail("keep span " + (span ? spanText(*span) : item.dump()) +
                            " is not [x0, x1] or [x0, x1, fade] inside the piece");
            KeepSpan k{(*span)[0], (*span)[1], std::nullopt};
            // An absent fade is kept absent and not filled with the default here, so profileRecord
            // can write the span back as two numbers.
            if (span->size() == 3) k.fade = (*span)[2];
            p.keep.push_back(k);
            // A second copy to sort for the checks below, since p.keep has to stay in the record's
            // order.
            spans.push_back(*span);
        }
    }
    // Checked in order along the piece; applied in the record's order.
    std::sort(spans.begin(), spans.end());
    std::vector<double> fades;
    for (const auto& span : spans) {
        // smoothUnits() is final by now because "smooth" was read above; reading it after this
        // point would check the spans against the wrong default.
        const double fade = span.size() > 2 ? span[2] : p.smoothUnits();
        // a fade running off the piece would move the height where it meets its neighbour
        if ((0 < span[0] && span[0] < fade) || (width - fade < span[1] && span[1] < width))
            return fail("keep span " + spanText(span) + " fades out past the piece's end: run it to the end");
        fades.push_back(fade);
    }
    // Spans are applied in turn: one fading into another would move it again.
    for (std::size_t i = 1; i < spans.size(); ++i) {
        // The gap has to hold the larger of the two fades. With fades 80 and 30, a span ending at
        // 200 and one starting at 270 leave 70 and are refused; a start at 280 passes.
        if (spans[i][0] - spans[i - 1][1] < std::max(fades[i - 1], fades[i]))
            return fail("keep spans " + spanText(spans[i - 1]) + " and " + spanText(spans[i]) +
                        " are closer than their fade: join them");
    }
    read.profile = std::move(p);
    return read;
}

ProfileRead readProfileText(const std::string& text, const std::string& where) {
    // The false turns off parse exceptions, so malformed text comes back as a discarded value that
    // the next line tests.
    Json record = Json::parse(text, nullptr, false);
    if (record.is_discarded()) {
        ProfileRead read;
        read.error = where + ": not valid JSON";
        return read;
    }
    return readProfile(record, where);
}

ProfileRead readProfileFile(const std::string& path) {
    // Binary mode leaves line endings alone, so the size compared below is the file's own byte
    // count.
    std::ifstream in(path, std::ios::binary);
    ProfileRead read;
    if (!in) {
        read.error = path + ": cannot be read";
        return read;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > kMaxFileBytes) {
        read.error = path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return read;
    }
    return readProfileText(text.str(), path);
}

// ordered_json keeps keys in the order they are inserted, so the order of the statements below is
// the order in the written record.
nlohmann::ordered_json profileRecord(const Profile& p) {
    using Json = nlohmann::ordered_json;
    Json record = Json::object();
    record["name"] = p.name;
    record["theme"] = p.theme;
    // A braced list of plain numbers becomes a JSON array, which is the [a, b] form that pairAt
    // reads back.
    record["size"] = {p.width, p.height};
    record["scale"] = p.scale;
    record["anchor"] = {p.anchorX, p.anchorY};
    record["base"] = p.base;
    Json surface = Json::array();
    for (const Point& q : p.surface) surface.push_back({q.x, q.y});
    record["surface"] = std::move(surface);
    // Written only when set: putting the default here would make the profile read back differ from
    // p under operator==.
    if (p.smooth) record["smooth"] = *p.smooth;
    Json keep = Json::array();
    for (const KeepSpan& k : p.keep) {
        Json span = {k.x0, k.x1};
        if (k.fade) span.push_back(*k.fade);
        keep.push_back(std::move(span));
    }
    record["keep"] = std::move(keep);
    Json pits = Json::array();
    for (const Pit& q : p.pits) pits.push_back({q.centre, q.width, q.depth});
    record["pits"] = std::move(pits);
    return record;
}

}  // namespace terrain
