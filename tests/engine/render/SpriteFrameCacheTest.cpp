// SPDX-License-Identifier: MIT
#include "RenderFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace engine;

namespace {
// Writes a tiny sheet and its property lists to a temporary folder, loads them through the frame
// cache and checks the frames by drawing them and reading pixels. The plain colours show which
// part of the sheet landed where, and black is the empty background. Sprite positions count from
// the bottom left but pixels from the top left, so y = 100 in the 320-high view is row 220.
constexpr std::uint32_t RED = 0xff0000, BLUE = 0x0000ff, GREEN = 0x00ff00, BLACK = 0;

// A 16 x 8 sheet: a rotated red/blue frame in columns 0-3 (red on top), a green block at 8..11 x 0..3.
void writeSheet(const std::filesystem::path& png) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    auto put = [s](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Rows are stepped by the pitch, as SDL may pad them. RGBA32 means the byte order R, G, B,
        // A on every machine, so single bytes can be written.
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    };
    // Clears the sheet to transparent before the blocks are painted, so what lies outside them is
    // defined.
    SDL_memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) y < 4 ? put(x, y, 255, 0, 0) : put(x, y, 0, 0, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 12; ++x) put(x, y, 0, 255, 0);
    ASSERT_EQ(IMG_SavePNG(s, png.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// Wraps the given keys in the plist header and root dictionary, so callers pass just the inside of
// that dictionary.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
           "1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}
}  // namespace

class SpriteFrameCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // One folder per test and process: CTest runs the tests of this file side by side.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("haulix_sheet_test-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(dir);
        writeSheet(dir / "sheet.png");
        // In this format the rectangle gives the upright size: 8 x 4 with the rotated flag covers
        // 4 columns by 8 rows of the sheet, which are the red and blue ones.
        std::ofstream(dir / "v3.plist")
            << plist("<key>frames</key><dict>"
                     "<key>flag.png</key><dict><key>aliases</key><array><string>banner.png</string></array>"
                     "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{8,4}</string>"
                     "<key>spriteSourceSize</key><string>{8,4}</string>"
                     "<key>textureRect</key><string>{{0,0},{8,4}}</string><key>textureRotated</key><true/></dict>"
                     "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
                     "<key>textureFileName</key><string>sheet.png</string><key>size</key><string>{16,8}</string></"
                     "dict>");
        // A 4 x 4 frame trimmed from an 8 x 8 image. The offset {2,2} moves its centre from (4, 4)
        // to (6, 6), the top-right quarter. The uneven spaces in the braces make the parser cope
        // with both spellings.
        std::ofstream(dir / "v2.plist")
            << plist("<key>frames</key><dict>"
                     "<key>leaf.png</key><dict><key>frame</key><string>{{8, 0}, {4, 4}}</string>"
                     "<key>offset</key><string>{ 2,2 }</string><key>rotated</key><false/>"
                     "<key>sourceColorRect</key><string>{{4,0},{4,4}}</string><key>sourceSize</"
                     "key><string>{8,8}</string></dict>"
                     "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                     "<key>textureFileName</key><string>sheet.png</string></dict>");
        // Must follow the base SetUp, which sets the asset folder as the search path; this
        // replaces it, so sheet.png is found in the test's own folder.
        FileUtils::getInstance().setSearchPaths({dir.string()});
    }
    void TearDown() override {
        // Both caches live as long as the process, and each test uses the same sheet name, so they
        // are emptied here for the next one. This comes before the base TearDown destroys the
        // view.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        std::filesystem::remove_all(dir);
        RenderFixture::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(SpriteFrameCacheTest, RotatedFrameDrawsUprightAndAliasesShareIt) {
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("v3.plist"));
    ASSERT_NE(cache.getSpriteFrameByName("flag.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("banner.png"), cache.getSpriteFrameByName("flag.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("nothing.png"), nullptr);

    Sprite* s = Sprite::createWithSpriteFrameName("flag.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    s->setScale(4);
    s->setPosition(100, 100);  // 32 x 16: x 84..116, pixel rows 212..228
    scene->addChild(s);
    const Frame f = render();
    // The sheet's top half, red, becomes the left half once the frame is turned upright, and blue
    // becomes the right half.
    EXPECT_EQ(f.at(88, 220), RED);
    EXPECT_EQ(f.at(112, 220), BLUE);
    // Row 208 lies just above the upright sprite. Drawn without turning, the frame would be 16 x
    // 32 pixels over rows 204 to 236 and would colour this pixel.
    EXPECT_EQ(f.at(100, 208), BLACK);
}

TEST_F(SpriteFrameCacheTest, TrimmedFrameKeepsItsUntrimmedSizeAndOffset) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("v2.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("leaf.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    s->setScale(4);
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);  // 32 x 32 box; the leaf fills its top-right quarter
    scene->addChild(s);
    const Frame f = render();
    // The box covers x 100 to 132 and rows 188 to 220, and the leaf x 116 to 132 and rows 188 to
    // 204. This is the leaf's centre; the next two points lie left of it and below it, in the
    // trimmed part.
    EXPECT_EQ(f.at(124, 196), GREEN);
    EXPECT_EQ(f.at(108, 196), BLACK);
    EXPECT_EQ(f.at(124, 212), BLACK);
}

TEST_F(SpriteFrameCacheTest, FramesOffTheSheetAreSkipped) {
    std::ofstream(dir / "partly.plist")
        << plist("<key>frames</key><dict>"
                 "<key>good.png</key><dict><key>frame</key><string>{{8,0},{4,4}}</string></dict>"
                 "<key>wide.png</key><dict><key>frame</key><string>{{8,0},{40,4}}</string></dict>"
                 "<key>turned.png</key><dict><key>frame</key><string>{{0,0},{4,16}}</string><key>rotated</"
                 "key><true/></dict>"
                 "<key>nan.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                 "<key>offset</key><string>{nan,0}</string></dict>"
                 "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>sheet.png</string></dict>");
    auto& cache = SpriteFrameCache::getInstance();
    // Loading succeeds although some entries are unusable: a bad frame is left out by itself and
    // does not fail the sheet.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("partly.plist"));
    EXPECT_NE(cache.getSpriteFrameByName("good.png"), nullptr);
    // It would end at column 8 + 40 = 48, but the sheet has just 16.
    EXPECT_EQ(cache.getSpriteFrameByName("wide.png"), nullptr);
    // Rotated, 4 x 16 occupies 16 x 4 on the 16 x 8 sheet: it fits.
    EXPECT_NE(cache.getSpriteFrameByName("turned.png"), nullptr);
    // Its rectangle fits the sheet; the offset that is not a number is enough to drop the frame.
    EXPECT_EQ(cache.getSpriteFrameByName("nan.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BadSheetIsRefused) {
    // Well-formed, but with no frames and no texture name. The second call names a file that does
    // not exist, and both must return false.
    std::ofstream(dir / "broken.plist") << plist("<key>metadata</key><dict/>");
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"));
}
