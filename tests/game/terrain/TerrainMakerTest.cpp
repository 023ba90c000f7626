// SPDX-License-Identifier: MIT
// The terrain maker's library: profiles refused for what is wrong with them, the surface and its
// slices, the shape-file text read back by the game's own reader, the picture's seeded numbers
// and the made-at-load mesh.
#include "engine/files/FileUtils.h"
#include "engine/files/GeometryText.h"
#include "game/shapes/Collision.h"
#include "game/terrain/TerrainFormat.h"
#include "game/terrain/TerrainMesh.h"
#include "game/terrain/TerrainPicture.h"
#include "game/terrain/TerrainPiece.h"
#include "game/terrain/TerrainRandom.h"
#include "game/terrain/TerrainShapes.h"
#include "StockProfiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

using Json = nlohmann::json;
using terrain::Piece;
using terrain::Point;

namespace {

// A small piece: a bay, a crest, a pit, a kept pad and a ramp down, 600 x 200 units.
Json testRecord() {
    // At scale 0.5 one unit is two pixels. The profile's points count in units, the sampled
    // surface, slices and mesh in pixels, so the pit at 355 to 365 here is 710 to 730 in the mesh
    // tests.
    return Json::parse(R"({"name": "test-1", "theme": "grass", "size": [1200, 400], "scale": 0.5,
        "anchor": [0, 0.5], "base": 64.0,
        "surface": [[0, 110], [120, 110], [220, 150], [320, 130], [400, 130], [480, 100], [600, 96]],
        "pits": [[360, 10, 20]], "keep": [[0, 40], [340, 380, 60]]})");
}

// Goes through both stages that can refuse a record: readProfile checks the fields, Piece::make
// samples the surface. Pass a record that both accept. The checks are EXPECT because a failing
// ASSERT returns void, which a function returning a Piece cannot do.
Piece makePiece(const Json& record) {
    terrain::ProfileRead read = terrain::readProfile(record);
    EXPECT_TRUE(read.profile) << read.error;
    terrain::PieceMake made = Piece::make(*read.profile);
    EXPECT_TRUE(made.piece) << made.error;
    return std::move(*made.piece);
}

Piece stockPiece(const StockProfile& stock) { return makePiece(stock.record); }

// Half the sum of the edges' cross products: positive when the points run counter-clockwise with y
// up, negative when clockwise. The corners (0, 0), (1, 0), (1, 1), (0, 1) give 0 + 1 + 1 + 0, so
// an area of 1; in reverse order they give -1.
double signedArea(const std::vector<Point>& pts) {
    double sum = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}

}  // namespace

// Each case makes one change that readProfile itself must refuse, before a surface is sampled.
// Some are wrong by their arithmetic: a keep span ending at 580 with a fade of 60 reaches 640 on a
// 600-unit piece; spans ending at 380 and starting at 420 leave 40, less than the fade of 60; a
// pit centred at 598 and 10 wide ends at 603.
TEST(TerrainProfile, ABadRecordIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"no surface", [](Json& r) { r.erase("surface"); }, "test-1: missing 'surface'"},
        {"no theme", [](Json& r) { r.erase("theme"); }, "test-1: missing 'theme'"},
        {"unknown theme", [](Json& r) { r["theme"] = "lava"; }, "test-1: unknown theme 'lava'"},
        {"size as text", [](Json& r) { r["size"] = "big"; }, "'size' must be [width, height]"},
        {"too wide", [](Json& r) { r["size"] = {5000, 400}; }, "5000 x 400 px is larger than a 4096 px texture"},
        {"scale zero", [](Json& r) { r["scale"] = 0; }, "'scale' must be a positive number"},
        {"point of one number", [](Json& r) { r["surface"][2] = {220}; }, "'surface' must be a list of [x, y]"},
        {"x falling", [](Json& r) { r["surface"][2][0] = 100; }, "surface x must rise strictly"},
        {"one point", [](Json& r) { r["surface"] = Json::array({{0, 1}}); }, "surface x must rise strictly"},
        {"negative smooth", [](Json& r) { r["smooth"] = -1; }, "'smooth' must be a number >= 0"},
        {"span past the end", [](Json& r) { r["keep"][1] = {340, 700}; }, "keep span [340, 700] is not [x0, x1]"},
        {"span backwards", [](Json& r) { r["keep"][1] = {380, 340}; }, "keep span [380, 340] is not"},
        {"fade off the piece", [](Json& r) { r["keep"][1] = {560, 580, 60}; },
         "keep span [560, 580, 60] fades out past the piece's end"},
        {"spans too close", [](Json& r) { r["keep"].push_back({420, 420, 30}); },
         "keep spans [340, 380, 60] and [420, 420, 30] are closer than their fade"},
        {"pit of two numbers", [](Json& r) { r["pits"][0] = {360, 10}; }, "a pit must be [centre, width, depth]"},
        {"pit past the end", [](Json& r) { r["pits"][0] = {598, 10, 5}; }, "pit [598, 10, 5] is not a notch"},
        {"not an object", [](Json& r) { r = Json::array(); }, "terrain profile: not a JSON object"},
        {"base past a double", [](Json& r) { r["base"] = std::numeric_limits<double>::infinity(); }, "'base' must be a number"},
        {"too many pits", [](Json& r) { r["pits"] = Json::array(); for (int i = 0; i < 4097; ++i) r["pits"].push_back({300, 1, 1}); },
         "'pits' has 4097 entries, at most 4096 allowed"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Json record = testRecord();
        c.change(record);
        const terrain::ProfileRead read = terrain::readProfile(record);
        EXPECT_FALSE(read.profile) << c.what;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
    }
    // The unchanged record is accepted, which shows that each refusal above came from its case's
    // change.
    EXPECT_TRUE(terrain::readProfile(testRecord()).profile) << terrain::readProfile(testRecord()).error;
}

// These records are well formed, so readProfile takes them and the refusal has to come from
// Piece::make. The anchor lies half way up a 200-unit picture at height 64, so the picture spans
// -36 to 164: heights of 400 and -300 fall outside, and a surface ending at 590 stops 10 units
// short.
TEST(TerrainProfile, ASurfaceThatDoesNotFitThePictureIsRefusedWhenSampled) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"short of the width", [](Json& r) { r["surface"].back()[0] = 590; },
         "test-1: the surface must run from x = 0 to the piece's width (600 units)"},
        {"above the top", [](Json& r) { r["surface"][2][1] = 400; }, "test-1: surface leaves the image at x = "},
        {"below the bottom", [](Json& r) { r["surface"][5][1] = -300; }, "test-1: surface leaves the image"},
    };
    for (const Case& c : cases) {
        Json record = testRecord();
        c.change(record);
        const terrain::ProfileRead read = terrain::readProfile(record);
        ASSERT_TRUE(read.profile) << c.what << ": " << read.error;
        const terrain::PieceMake made = Piece::make(*read.profile);
        EXPECT_FALSE(made.piece) << c.what;
        EXPECT_NE(made.error.find(c.message), std::string::npos) << c.what << ": " << made.error;
    }
}

TEST(TerrainProfile, AFileThatIsNotJsonIsRefusedByName) {
    const terrain::ProfileRead read = terrain::readProfileText("{\"name\": ", "bad.json");
    EXPECT_FALSE(read.profile);
    EXPECT_EQ(read.error, "bad.json: not valid JSON");
    EXPECT_NE(terrain::readProfileFile("/nonexistent/x.json").error.find("cannot be read"), std::string::npos);
}

TEST(TerrainPiece, TheRoadKeepsItsHeightWhereTheProfileSaysAndNeverOvershoots) {
    const Piece piece = makePiece(testRecord());
    struct Case {
        double x;
        double height;
        const char* why;
    };
    // Pads held by "keep", the pit's floor (its depth below the higher rim, both rims on the
    // kept pad) and both ends, which neighbouring pieces meet.
    const std::vector<Case> cases = {
        {0, 110, "left end"},   {20, 110, "kept bay"},   {40, 110, "kept bay's end"},
        {345, 130, "kept pad"}, {360, 110, "pit floor"}, {375, 130, "kept pad past the pit"},
        {600, 96, "right end"},
    };
    // The pit's floor follows from its rims: 130 - 20 = 110. A tolerance of 1e-9 leaves room for
    // rounding and nothing more, so the easing must not touch the kept spans.
    for (const Case& c : cases) EXPECT_NEAR(piece.surfaceHeight(c.x), c.height, 1e-9) << c.why << " at " << c.x;
    // Eased and monotone: nowhere higher than the crest or lower than the lowest control point.
    for (double x = 0; x <= 600; x += 0.5) {
        const double y = piece.surfaceHeight(x);
        // Inside the pit the lower bound is its floor at 110; elsewhere it is the lowest control
        // point, 96 at the right end.
        const bool inPit = x > 355 && x < 365;
        EXPECT_LE(y, 150 + 1e-9) << x;
        EXPECT_GE(y, inPit ? 110 - 1e-9 : 96 - 1e-9) << x;
    }
    // The easing rounds the crest below its drawn height.
    EXPECT_LT(piece.surfaceHeight(220), 150 - 1);
}

// Walks the surface and the slices side by side, rebuilding each slice from its two surface
// points, then compares the total area with one summed from the surface alone. The checks on the
// first and last slice show that no ground is missing at either edge.
TEST(TerrainPiece, SlicesTileTheGroundUnderTheSurfaceForEveryStockPiece) {
    const auto profiles = stockProfiles();
    // Without this, an empty list of profiles would let the loop below pass with nothing checked.
    ASSERT_GE(profiles.size(), 2u);
    for (const auto& stock : profiles) {
        const std::string& path = stock.name;
        const Piece piece = stockPiece(stock);
        // Slices are measured from the anchor with y up, so the bottom edge is negative: a
        // 400-pixel picture anchored at 0.5 has it at -200.
        const double bottom = -piece.profile().anchorY * piece.height();
        const std::vector<Point>& surf = piece.surface();
        std::size_t s = 0;
        double groundArea = 0;
        for (std::size_t i = 0; i + 1 < surf.size(); ++i) {
            // Two surface points at one x, as on a sheer wall, enclose no ground, so no slice is
            // expected and s stays put.
            if (surf[i + 1].x - surf[i].x < 1e-6) continue;
            ASSERT_LT(s, piece.slices().size()) << path;
            const terrain::Polygon& slice = piece.slices()[s++];
            const Point a = piece.toAnchorSpace(surf[i].x, surf[i].y),
                        b = piece.toAnchorSpace(surf[i + 1].x, surf[i + 1].y);
            ASSERT_EQ(slice.size(), 4u);
            // Counter-clockwise from the bottom left: down to the image's bottom edge, up to the surface.
            EXPECT_EQ(slice[0].x, a.x);
            EXPECT_EQ(slice[0].y, bottom);
            EXPECT_EQ(slice[1].x, b.x);
            EXPECT_EQ(slice[1].y, bottom);
            EXPECT_EQ(slice[2].x, b.x);
            EXPECT_EQ(slice[2].y, b.y);
            EXPECT_EQ(slice[3].x, a.x);
            EXPECT_EQ(slice[3].y, a.y);
            EXPECT_GT(signedArea(slice), 0) << path << " slice " << s;
            groundArea += signedArea(slice);
        }
        EXPECT_EQ(s, piece.slices().size()) << path;
        // The slices start and end at the image's edges and cover the ground under the surface.
        EXPECT_EQ(piece.slices().front()[0].x, -piece.profile().anchorX * piece.width());
        EXPECT_NEAR(piece.slices().back()[1].x, (1 - piece.profile().anchorX) * piece.width(), 1e-9);
        // Sums trapezoids under the surface. Its y counts down from the top, so height minus y is
        // how much ground lies below: over 10 pixels with y 100 and 120 in a 400-pixel picture
        // that is 10 * (400 - 110) = 2900.
        double under = 0;
        for (std::size_t i = 0; i + 1 < surf.size(); ++i)
            under += (surf[i + 1].x - surf[i].x) * (piece.height() - 0.5 * (surf[i].y + surf[i + 1].y));
        EXPECT_NEAR(groundArea, under, 1e-6 * under) << path;
    }
}

TEST(TerrainPiece, APolygonThatIsNotConvexOrHasNoAreaIsRefused) {
    struct Case {
        terrain::Polygon pts;
        const char* message;
    };
    // The nine equal points have no area either, so their message also pins the order: the count
    // is checked before the area. In the third polygon (1, 1) lies inside the line from (4, 0) to
    // (0, 4), which makes the dent.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}}, "at least 3 vertices"},
        {{{0, 0}, {1, 0}, {2, 0}}, "no area"},
        {{{0, 0}, {4, 0}, {1, 1}, {0, 4}}, "not convex at vertex (1, 1)"},
        {std::vector<Point>(9, Point{0, 0}), "9 vertices, at most 8 allowed"},
    };
    for (const Case& c : cases) {
        const terrain::ConvexCheck check = terrain::convexCounterClockwise(c.pts, "p");
        EXPECT_FALSE(check.polygon) << c.message;
        EXPECT_NE(check.error.find(c.message), std::string::npos) << check.error;
    }
    // Clockwise comes back counter-clockwise.
    const terrain::ConvexCheck turned = terrain::convexCounterClockwise({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "square");
    ASSERT_TRUE(turned.polygon);
    EXPECT_GT(signedArea(*turned.polygon), 0);
}

// Writes two pieces into one text and reads it with the engine's parser, so a key renamed on the
// writing side, or a number the reader cannot take, fails here.
TEST(TerrainShapes, TheShapeFileReadsBackAsTheSlicesWithTheGroundsFixture) {
    const Piece first = makePiece(testRecord());
    Json other = testRecord();
    other["name"] = "test-2";
    // A different anchor gives the second piece other coordinates, so bodies stored under each
    // other's names would not pass.
    other["anchor"] = {0.25, 0.5};
    const Piece second = makePiece(other);
    const terrain::ShapeFileText text = terrain::shapeFileText({&first, &second});
    ASSERT_TRUE(text.text) << text.error;

    const engine::ValueMap root = engine::FileUtils::getValueMapFromData(*text.text, "test");
    ASSERT_EQ(root.at("metadata").asValueMap().at("format").asInt(), 1);
    const engine::ValueMap& bodies = root.at("bodies").asValueMap();
    ASSERT_EQ(bodies.size(), 2u);
    for (const Piece* piece : {&first, &second}) {
        const engine::ValueMap& body = bodies.at(piece->name()).asValueMap();
        const engine::Vec2 anchor = engine::pointFromString(body.at("anchorpoint").asString());
        EXPECT_FLOAT_EQ(anchor.x, static_cast<float>(piece->profile().anchorX));
        EXPECT_FALSE(body.at("is_dynamic").asBool());
        const engine::ValueVector& fixtures = body.at("fixtures").asValueVector();
        ASSERT_EQ(fixtures.size(), 1u);
        const engine::ValueMap& fx = fixtures[0].asValueMap();
        EXPECT_EQ(fx.at("tag").asInt(), collision::kTagGround);
        EXPECT_EQ(fx.at("group").asInt(), collision::kGroupAll);
        EXPECT_EQ(fx.at("category_mask").asInt(), static_cast<int>(collision::kCategoryGround));
        EXPECT_EQ(fx.at("collision_mask").asInt(), static_cast<int>(collision::kCollisionGround));
        EXPECT_EQ(fx.at("contact_test_mask").asInt(), static_cast<int>(collision::kContactGround));
        EXPECT_FLOAT_EQ(fx.at("friction").asFloat(), 1.f);
        const engine::ValueVector& polygons = fx.at("polygons").asValueVector();
        ASSERT_EQ(polygons.size(), piece->slices().size());
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            const engine::ValueVector& pts = polygons[i].asValueVector();
            ASSERT_EQ(pts.size(), piece->slices()[i].size());
            for (std::size_t k = 0; k < pts.size(); ++k) {
                const engine::Vec2 p = engine::pointFromString(pts[k].asString());
                // The text keeps four decimals, which can move a value by up to 5e-5; the relative
                // part covers reading it back as a float.
                EXPECT_NEAR(p.x, piece->slices()[i][k].x, 5e-5 + 1e-6 * std::abs(p.x));
                EXPECT_NEAR(p.y, piece->slices()[i][k].y, 5e-5 + 1e-6 * std::abs(p.y));
            }
        }
    }
    // Bodies are looked up by name, so a second piece of the same name would have no entry of its
    // own and is refused.
    EXPECT_NE(terrain::shapeFileText({&first, &first}).error.find("two pieces of this name"), std::string::npos);
}

TEST(TerrainShapes, NumbersAreWrittenAsTheShapeFilesHaveAlwaysWrittenThem) {
    struct Case {
        double v;
        const char* text;
    };
    // At most four decimals, trailing zeros after the point dropped, no exponent and no minus sign
    // on zero: 15.78947 becomes 15.7895, 100000 is written out in full, and -0.00001 rounds to
    // zero and loses its sign.
    const std::vector<Case> cases = {{0.0, "0"},           {-0.0, "0"},           {-0.00001, "0"},
                                     {100000.0, "100000"}, {15.78947, "15.7895"}, {0.5, "0.5"},
                                     {-150.0, "-150"},     {2.00005, "2"}};
    for (const Case& c : cases) EXPECT_EQ(terrain::formatShapeNumber(c.v), c.text) << c.v;
    EXPECT_EQ(terrain::shapePointText({0, 0.5}), "{0,0.5}");
}

// Fixed reference values hold the digest and the generator still. Stones are placed from numbers
// seeded with a name, so a change in either would move the stones of a piece whose profile had not
// changed.
TEST(TerrainRandom, TheDigestAndTheSeededNumbersMatchTheirReferences) {
    // FIPS 180-2's example digests.
    struct Digest {
        const char* text;
        const char* head;  // first 16 bytes
    };
    for (const Digest& d :
         {Digest{"abc", "ddaf35a193617abacc417349ae204131"}, Digest{"", "cf83e1357eefb8bdf1542850d66d8007"}}) {
        const auto digest = terrain::sha512(d.text);
        std::string hex;
        for (std::size_t i = 0; i < 16; ++i) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", digest[i]);
            hex += b;
        }
        EXPECT_EQ(hex, d.head) << d.text;
    }
    // The reference generator seeded with the text "level1-1" starts with these three doubles.
    terrain::SeededRandom random("level1-1");
    // Hexadecimal literals give these doubles bit for bit, so the comparison can be exact.
    for (double expected : {0x1.2f0dda0bf8650p-1, 0x1.59c163724d26cp-2, 0x1.409bd1b63d018p-2})
        EXPECT_EQ(random.next(), expected);
    // The same name gives the same stones, another name others.
    const Piece piece = makePiece(testRecord());
    const terrain::Theme& grass = *terrain::findTheme("grass");
    // Drawing numbers moves a generator on, so the repeat needs a second one with the same seed;
    // using the first again would continue its sequence.
    terrain::SeededRandom a("test-1"), b("test-1"), c("test-2");
    const auto stones = terrain::scatterStones(piece, grass, a), again = terrain::scatterStones(piece, grass, b);
    ASSERT_FALSE(stones.empty());
    ASSERT_EQ(stones.size(), again.size());
    for (std::size_t i = 0; i < stones.size(); ++i) EXPECT_EQ(stones[i].x, again[i].x);
    EXPECT_NE(terrain::scatterStones(piece, grass, c).front().x, stones.front().x);
}

namespace {

struct Paint {
    std::optional<terrain::Rgba> colour;  // the last triangle over the point
};

// Each side() is a cross product, positive when the point lies left of that edge. For (0, 0), (4,
// 0), (0, 4) the point (1, 1) gives 4, 8, 4 and is inside; (3, 3) gives -8 on the second edge and
// is out. Zero counts as inside, so triangles sharing an edge leave no gap. The triangle must be
// counter-clockwise, and three vertices are read from t on.
bool inside(const terrain::MeshVertex* t, double x, double y) {
    const auto side = [&](const terrain::MeshVertex& a, const terrain::MeshVertex& b) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    return side(t[0], t[1]) >= 0 && side(t[1], t[2]) >= 0 && side(t[2], t[0]) >= 0;
}

// What the mesh shows at a point: the colour of the last triangle drawn over it.
std::optional<terrain::Rgba> paintAt(const terrain::Mesh& mesh, double x, double y) {
    std::optional<terrain::Rgba> out;
    // Keeps going after a hit, since later triangles are drawn over earlier ones. The first
    // vertex's colour stands for the whole triangle; a point that no triangle covers stays empty,
    // which the tests read as sky.
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3)
        if (inside(&mesh.vertices[i], x, y)) out = mesh.vertices[i].colour;
    return out;
}

// Asks for full opacity, so a translucent layer of the right colour does not match, and neither
// does an empty point.
bool same(const std::optional<terrain::Rgba>& a, std::string_view hex) {
    const terrain::Rgba b = terrain::colourFromHex(hex);
    return a && a->r == b.r && a->g == b.g && a->b == b.b && a->a == 255;
}

}  // namespace

// The highest the road comes within `reach` of x, in pixels up from the image's bottom edge.
static double highestRoadNear(const Piece& piece, double x, double reach) {
    // heightAt and the surface points count down from the top, hence the subtraction. The road at
    // x itself is the starting value, so there is an answer even when no surface point lies within
    // reach.
    double best = piece.height() - heightAt(piece.surface(), x);
    for (const Point& p : piece.surface())
        if (std::abs(p.x - x) <= reach) best = std::max(best, piece.height() - p.y);
    return best;
}

TEST(TerrainMesh, EveryTriangleIsCounterClockwiseWithAreaForEveryStockPieceAndTheme) {
    std::vector<Piece> pieces;
    for (const auto& path : stockProfiles()) pieces.push_back(stockPiece(path));
    for (const char* theme : {"grass", "sand", "snow", "cloud"}) {
        Json record = testRecord();
        record["theme"] = theme;
        pieces.push_back(makePiece(record));
    }
    for (const Piece& piece : pieces) {
        const terrain::Mesh mesh = terrain::groundMesh(piece);
        ASSERT_EQ(mesh.vertices.size() % 3, 0u);
        ASSERT_GT(mesh.vertices.size(), 3 * piece.slices().size()) << piece.name();
        for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
            const auto& a = mesh.vertices[i];
            const auto& b = mesh.vertices[i + 1];
            const auto& c = mesh.vertices[i + 2];
            // Half the cross product of two edges, so a clockwise triangle comes out negative and
            // fails the same check as a sliver.
            const double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            ASSERT_GE(area, terrain::kMinTriangleArea) << piece.name() << " triangle " << i / 3;
            for (const auto* v : {&a, &b, &c}) {
                ASSERT_TRUE(std::isfinite(v->x) && std::isfinite(v->y)) << piece.name();
                // Nothing below the image's bottom edge, nothing far above the road.
                ASSERT_GE(v->y, 0.0) << piece.name();
                // On a steep stretch the outline reaches out sideways, so a vertex can stand
                // beside road that is higher than at its own x. The limit therefore takes the
                // highest road within one outline width.
                ASSERT_LE(v->y, highestRoadNear(piece, v->x, terrain::kOutlineWidthPx) + terrain::kOutlineWidthPx)
                    << piece.name();
            }
        }
    }
}

TEST(TerrainMesh, TheGroundShowsOutlineTopLayerShadeAndStrataAtTheirDepths) {
    for (const char* name : {"grass", "sand", "snow"}) {
        Json record = testRecord();
        record["theme"] = name;
        const Piece piece = makePiece(record);
        const terrain::Theme& theme = *terrain::findTheme(name);
        const terrain::Mesh mesh = terrain::groundMesh(piece);
        const std::vector<double> depths = terrain::strataDepths(theme);
        // Columns on the flat pads, where a depth under the surface is a depth straight down.
        for (double x : {20.0, 60.0, 660.0, 780.0}) {
            // In units these columns are 10, 30, 330 and 390: two on the bay and two on the pad,
            // one to each side of the pit.
            const double top = piece.height() - heightAt(piece.surface(), x);
            // The outline straddles the surface: 2 pixels above and 2 below both show its colour,
            // while a full outline width above is already sky.
            EXPECT_TRUE(same(paintAt(mesh, x, top + 2), terrain::kOutlineColour)) << name << " " << x;
            EXPECT_TRUE(same(paintAt(mesh, x, top - 2), terrain::kOutlineColour)) << name << " " << x;
            EXPECT_TRUE(same(paintAt(mesh, x, top - theme.band + 2), theme.top)) << name << " " << x;
            EXPECT_TRUE(same(paintAt(mesh, x, top - theme.band - 2.5), theme.shade)) << name << " " << x;
            EXPECT_FALSE(paintAt(mesh, x, top + terrain::kOutlineWidthPx)) << "sky over the road at " << x;
            // Strata, sampled well inside each band, where no stone lies.
            double upper = theme.band + 5;
            for (std::size_t i = 0; i < depths.size(); ++i) {
                // Each sample lies midway between a start and the stratum's lower edge. The start
                // is 5 pixels under the top layer, then 7 under the previous edge, to stay off the
                // shade and the joins. With a band of 20 and depths of 60 and 120 the samples
                // would be 42.5 and 93.5.
                const double mid = 0.5 * (upper + depths[i]);
                const auto paint = paintAt(mesh, x, top - mid);
                // Scattered stones may cover a sample, so their two colours and translucent paint
                // are accepted in the stratum's place.
                const bool stone = same(paint, theme.stone) || same(paint, theme.stoneShade) ||
                                   (paint && paint->a < 255);
                EXPECT_TRUE(stone || same(paint, theme.strata[i]))
                    << name << " stratum " << i << " at " << x << ": "
                    << (paint ? int(paint->r) * 65536 + paint->g * 256 + paint->b : -1);
                upper = depths[i] + 7;
            }
            EXPECT_TRUE(paintAt(mesh, x, 1)) << "ground down to the bottom edge at " << x;
        }
        // The pit (710..730 px) is open above its floor, and the top layer runs down its walls.
        const double floor = piece.height() - heightAt(piece.surface(), 720);
        // The pit is 20 units or 40 pixels deep, so 10 pixels above its floor is still 30 below
        // the rims: paint there would mean the mesh had filled the pit in.
        EXPECT_FALSE(paintAt(mesh, 720, floor + 10)) << name << ": ground inside the pit";
        EXPECT_TRUE(same(paintAt(mesh, 720, floor - 3), terrain::kOutlineColour)) << name;
        // Five pixels into the ground beyond the walls at 710 and 730.
        for (double x : {705.0, 735.0})
            EXPECT_TRUE(same(paintAt(mesh, x, floor + 10), theme.top)) << name << ": beside the wall at " << x;
    }
}
