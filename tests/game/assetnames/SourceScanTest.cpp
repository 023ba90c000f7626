// SPDX-License-Identifier: MIT
// The scanner on small pieces of code: each case is a way a name reaches the asset directory or
// the shape cache that a plain grep would miss or misread.
#include "SourceScan.h"
#include "game/level/Levels.h"

#include <gtest/gtest.h>

using assetscan::parseSource;
using assetscan::scan;

namespace {

// Runs the asset scanner over short snippets held in raw strings and compares the names it
// collects with an expected set. Each snippet goes through parseSource under the name "x.cpp" and
// then through scan as the only source, so struct and function declarations a case depends on must
// stand in the same snippet. Results are compared as sets of names, and one case also checks the
// recorded place. Names the scanner gives up on are checked separately from those it finds.
assetscan::Scan scanText(const std::string& text) { return scan({parseSource(text, "x.cpp")}); }

std::set<std::string> keys(const assetscan::Names& names) {
    std::set<std::string> out;
    for (const auto& [name, where] : names) out.insert(name);
    return out;
}

}  // namespace

TEST(SourceScan, FindsAssetNamesInCodeButNotInComments) {
    const auto found = scanText(R"(
        // "commented.png" is only an example
        /* "block.wav" too */
        auto* s = Sprite::create("crane.png");  // "trailing.png"
        play("truckStart.mp3"); font("fonts/arial.ttf"); f2("FORTE.TTF"); p("snow.plist");
        char q = '"'; auto t = "quote.wav"; say("must end in .png");
        bool png = endsWith(name, ".png");
    )");
    // The lone '"' character must not open a string, or "quote.wav" would be read inside out. A
    // bare ".png" and a sentence ending in it are neither names nor failures. The capital F sorts
    // first in the set.
    EXPECT_EQ(keys(found.assets), (std::set<std::string>{"FORTE.TTF", "crane.png", "fonts/arial.ttf", "quote.wav",
                                                         "snow.plist", "truckStart.mp3"}));
    EXPECT_TRUE(found.unexpanded.empty());
    EXPECT_EQ(found.assets.at("crane.png"), "x.cpp:4");
}

TEST(SourceScan, ExpandsNamesBuiltPerLevel) {
    const auto found = scanText(R"(
        const std::string image = "level" + std::to_string(level) + "Button.png";
        std::snprintf(buf, sizeof buf, "tile%d.png", n);
        std::snprintf(buf, sizeof buf, "piece%d-%i.png", level, piece);
    )");
    std::set<std::string> expected;
    for (int k = 1; k <= levelCount(); ++k) {
        expected.insert("level" + std::to_string(k) + "Button.png");
        expected.insert("tile" + std::to_string(k) + ".png");
        expected.insert("piece" + std::to_string(k) + "-1.png");
    }
    EXPECT_EQ(keys(found.assets), expected);
    EXPECT_TRUE(found.unexpanded.empty());
}

TEST(SourceScan, ReportsNamesItCannotSpellOut) {
    const auto found = scanText(R"(
        auto a = prefix + "Button.png";
        auto b = "piece" + std::to_string(i) + "-" + std::to_string(j) + ".png";
        auto c = "grid%d-%d-%d.png";
        auto d = "base.png" + suffix;
    )");
    // a starts with an unknown prefix, c has three numbers where two are understood, and d goes on
    // after a complete name, so "base.png" must not count as found.
    EXPECT_EQ(found.unexpanded.size(), 3u) << ::testing::PrintToString(found.unexpanded);  // a, c, d
    EXPECT_TRUE(found.assets.empty());
}

TEST(SourceScan, FindsBodyNamesWhereverTheCodeAsksForThem) {
    const auto found = scanText(R"(
        struct Wheel { std::string image; std::string body; float scale = 0.f; };
        struct Row { const char* shapeFile; const char* body; const char* image; float factor; };
        struct Piece { std::string image; float scale = 0.5f; float anchorY = 0.5f; };
        struct Decoration { std::string image; Point at; float scale = 1.f; };
        void makeItem(Node* parent, const std::string& bodyName, const std::string& image);
        void f() {
            shapes->createBodyWithName("crane");
            cache->setBodyOnSprite("terminal", sprite);
            buildBody("tnt1", 3);
            makeItem(parent, "woodenBox", "tnt.png");
            s.chassisBody = "truckBody";
            std::vector<Wheel> w{{"truckWheel.png", "truckWheel", 0.09f}};
            makeRow({"woodPhysics.plist", "woodForBridge", "woodForBridge.png", 0.3f});
            s.shapeFiles = {"truckBodyShape.plist", "truckWheelShape.plist"};
            log::error("no physics body named " + name);
            pieces = {{"level4-2.png", 0.3f}, {"flatBridge.png", 0.8f, 0.5f}};
            decorations = {{"ramp10.png", on(P3, 0.5f)}};
        }
    )");
    // "woodenBox" counts because it fills the bodyName parameter, while "tnt.png" beside it does
    // not. "level4-2" is a Piece image without its extension, but the Decoration image
    // "ramp10.png" gives no body. Shape file names and the log message mention bodies without
    // naming one.
    EXPECT_EQ(keys(found.bodies), (std::set<std::string>{"crane", "flatBridge", "level4-2", "terminal", "tnt1",
                                                         "truckBody", "truckWheel", "woodForBridge", "woodenBox"}));
}
