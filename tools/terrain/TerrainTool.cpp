// SPDX-License-Identifier: MIT
// haulix_terrain: the build's terrain maker. A piece is named by its course file and its picture's
// name without ".png" (COURSE:NAME): the course's piece of that picture holds its profile.
//   haulix_terrain picture <COURSE:NAME> <out.svg>         the piece's picture as SVG text
//   haulix_terrain shapes <out.plist> <COURSE:NAME>...     one shape file with every piece's body
//   haulix_terrain crests [--limit R] <course.json>...     the road's crests tighter than R units
#include "game/terrain/TerrainFormat.h"
#include "game/terrain/TerrainPicture.h"
#include "game/terrain/TerrainPiece.h"
#include "game/terrain/TerrainShapes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "haulix_terrain picture <course.json:NAME> <out.svg>\n"
                               "haulix_terrain shapes <out.plist> <course.json:NAME>...\n"
                               "haulix_terrain crests [--limit R] <course.json>...\n";

// A load leaves the bed of a truck going faster than sqrt(g R) over a crest of radius R: about
// 160 units/s at this one.
constexpr double kCrestLimit = 250.0;
// The crests listed per piece before the rest are only counted.
constexpr std::size_t kCrestsShown = 12;

struct Failure {
    std::string message;
};

nlohmann::json readCourse(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{path + ": cannot be read"};
    nlohmann::json course = nlohmann::json::parse(in, nullptr, false);
    if (course.is_discarded()) throw Failure{path + ": not valid JSON"};
    return course;
}

terrain::Piece makePiece(nlohmann::json record, const std::string& name, const std::string& where) {
    record["name"] = name;
    terrain::ProfileRead read = terrain::readProfile(record, where);
    if (!read.profile) throw Failure{read.error};
    terrain::PieceMake made = terrain::Piece::make(std::move(*read.profile));
    if (!made.piece) throw Failure{made.error};
    return std::move(*made.piece);
}

// The pieces of a course that carry their profile, each named by its picture.
std::vector<terrain::Piece> coursePieces(const std::string& path) {
    const nlohmann::json course = readCourse(path);
    std::vector<terrain::Piece> out;
    const nlohmann::json* pieces = course.contains("ground") ? &course["ground"]["pieces"] : nullptr;
    if (!pieces || !pieces->is_array()) return out;
    for (const nlohmann::json& piece : *pieces) {
        if (!piece.is_object() || !piece.contains("terrain") || !piece.contains("image") || !piece["image"].is_string())
            continue;
        std::string name = piece["image"].get<std::string>();
        if (name.ends_with(".png")) name.resize(name.size() - 4);
        out.push_back(makePiece(piece["terrain"], name, path + ": " + name));
    }
    return out;
}

// "level1.json:level1-2": that course's piece of that picture.
terrain::Piece loadPiece(const std::string& reference) {
    const auto colon = reference.rfind(':');
    if (colon == std::string::npos) throw Failure{reference + ": expected COURSE:NAME"};
    const std::string name = reference.substr(colon + 1);
    for (terrain::Piece& piece : coursePieces(reference.substr(0, colon)))
        if (piece.name() == name) return std::move(piece);
    throw Failure{reference.substr(0, colon) + ": no piece '" + name + "' with its terrain"};
}

// Through a temporary file and a rename, so an interrupted build never leaves half a file.
void writeFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw Failure{temporary + ": cannot be written"};
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw Failure{path + ": cannot be written"};
}

void picture(const std::string& profile, const std::string& output) {
    writeFile(output, terrain::svgText(loadPiece(profile)));
}

void shapes(const std::string& output, const std::vector<std::string>& profiles) {
    std::vector<terrain::Piece> pieces;
    for (const std::string& path : profiles) pieces.push_back(loadPiece(path));
    std::vector<const terrain::Piece*> all;
    for (const terrain::Piece& piece : pieces) all.push_back(&piece);
    terrain::ShapeFileText text = terrain::shapeFileText(all);
    if (!text.text) throw Failure{text.error};
    writeFile(output, *text.text);
}

// The convex bends of the road tighter than `limit` design units, at every sample.
void crests(double limit, const std::vector<std::string>& courses) {
    for (const std::string& course : courses)
        for (const terrain::Piece& piece : coursePieces(course)) {
            const double s = piece.profile().scale;
            std::vector<terrain::Point> pts;
            for (const terrain::Point& p : piece.surface()) pts.push_back({p.x * s, -p.y * s});  // units, y up
            std::vector<std::pair<long, long>> tight;
            for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
                const terrain::Point a = pts[i - 1], b = pts[i], c = pts[i + 1];
                if (b.x - a.x < 1e-6 || c.x - b.x < 1e-6) continue;
                const double turn = std::atan2(c.y - b.y, c.x - b.x) - std::atan2(b.y - a.y, b.x - a.x);
                const double run = 0.5 * (std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y));
                if (turn < -1e-9 && run / -turn < limit)  // convex: turning clockwise going right
                    tight.emplace_back(std::lround(std::nearbyint(b.x)), std::lround(std::nearbyint(run / -turn)));
            }
            std::string line = piece.name() + " crests R<" + terrain::formatG(limit) + " (x, R): [";
            for (std::size_t i = 0; i < tight.size() && i < kCrestsShown; ++i)
                line += (i ? ", (" : "(") + std::to_string(tight[i].first) + ", " + std::to_string(tight[i].second) +
                        ")";
            line += "]";
            if (tight.size() > kCrestsShown) line += " ... " + std::to_string(tight.size() - kCrestsShown) + " more";
            std::cout << line << "\n";
        }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "picture") {
            picture(args[1], args[2]);
        } else if (args.size() >= 3 && args[0] == "shapes") {
            shapes(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        } else if (args.size() >= 2 && args[0] == "crests") {
            double limit = kCrestLimit;
            std::size_t first = 1;
            if (args[1] == "--limit" && args.size() >= 4) {
                char* end = nullptr;
                limit = std::strtod(args[2].c_str(), &end);
                if (end == args[2].c_str() || *end || !(limit > 0)) throw Failure{"--limit takes a positive number"};
                first = 3;
            }
            crests(limit, std::vector<std::string>(args.begin() + static_cast<long>(first), args.end()));
        } else {
            std::cerr << kUsage;
            return 2;
        }
    } catch (const Failure& failure) {
        std::cerr << "haulix_terrain: " << failure.message << "\n";
        return 1;
    }
    return 0;
}
