// haulix_terrain: the build's terrain maker.
//   haulix_terrain picture <profile.json> <out.svg>       the piece's picture as SVG text
//   haulix_terrain shapes <out.plist> <profile.json>...   one shape file with every piece's body
//   haulix_terrain crests [--limit R] <profile.json>...   the road's crests tighter than R units
#include "game/terrain/TerrainFormat.h"
#include "game/terrain/TerrainPicture.h"
#include "game/terrain/TerrainPiece.h"
#include "game/terrain/TerrainShapes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "haulix_terrain picture <profile.json> <out.svg>\n"
    "haulix_terrain shapes <out.plist> <profile.json>...\n"
    "haulix_terrain crests [--limit R] <profile.json>...\n";

// A load leaves the bed of a truck going faster than sqrt(g R) over a crest of radius R: about
// 160 units/s at this one.
constexpr double kCrestLimit = 250.0;
// The crests listed per piece before the rest are only counted.
constexpr std::size_t kCrestsShown = 12;

struct Failure {
    std::string message;
};

terrain::Piece loadPiece(const std::string& path) {
    terrain::ProfileRead read = terrain::readProfileFile(path);
    if (!read.profile) throw Failure{read.error};
    terrain::PieceMake made = terrain::Piece::make(std::move(*read.profile));
    if (!made.piece) throw Failure{made.error};
    return std::move(*made.piece);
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
void crests(double limit, const std::vector<std::string>& profiles) {
    for (const std::string& path : profiles) {
        const terrain::Piece piece = loadPiece(path);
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
        std::string line = path.substr(path.find_last_of('/') + 1) + " crests R<" + terrain::formatG(limit) +
                           " (x, R): [";
        for (std::size_t i = 0; i < tight.size() && i < kCrestsShown; ++i)
            line += (i ? ", (" : "(") + std::to_string(tight[i].first) + ", " + std::to_string(tight[i].second) + ")";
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
