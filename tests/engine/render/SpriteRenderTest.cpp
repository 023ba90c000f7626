// SPDX-License-Identifier: MIT
#include "RenderFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

using namespace engine;

namespace {
// Same 0xRRGGBB packing as the values Frame::at gives back, with alpha left out. BLACK is also
// what a pixel no sprite covers reads as.
constexpr std::uint32_t RED = 0xff0000, BLUE = 0x0000ff, BLACK = 0;

// 8 x 4 pixels: left half red, right half blue.
Texture* halfAndHalf() {
    // The vector starts zeroed, so green (p[1]) stays 0 without being written below.
    std::vector<std::uint8_t> px(8 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rows are tightly packed, four bytes a pixel: x 5, y 2 starts at byte (2 * 8 + 5) * 4
            // = 84.
            std::uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    return Texture::createFromRGBA(8, 4, px.data(), "half");
}
}  // namespace

using SpriteRenderTest = RenderFixture;

TEST_F(SpriteRenderTest, SpriteDrawsWhereItsTransformSays) {
    Sprite* s = Sprite::createWithTexture(halfAndHalf());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    s->setPosition(100, 100);  // centre; covers x 96..104, y 98..102 (pixel rows 218..222)
    scene->addChild(s);
    Frame f = render();
    // Positions count y upwards and frame rows count down, so y 100 in a view 320 high is row 220.
    EXPECT_EQ(f.at(97, 220), RED);
    EXPECT_EQ(f.at(102, 220), BLUE);
    EXPECT_EQ(f.at(94, 220), BLACK);
    EXPECT_EQ(f.at(100, 224), BLACK);

    // A negative scale mirrors about the centre, so the same pixels are covered and only the
    // colours change sides.
    s->setScaleX(-1);
    f = render();
    EXPECT_EQ(f.at(97, 220), BLUE);
    EXPECT_EQ(f.at(102, 220), RED);

    // Scaled by 4 and turned a quarter clockwise: the red half now points up.
    s->setScaleX(4);
    s->setScaleY(4);
    s->setRotation(90);
    f = render();
    // The 32 x 16 picture now stands 16 wide and 32 tall: columns 92..108, rows 204..236. Column
    // 112 would be inside it without the turn, so the last check fails if rotation is ignored.
    EXPECT_EQ(f.at(100, 220 - 8), RED);
    EXPECT_EQ(f.at(100, 220 + 8), BLUE);
    EXPECT_EQ(f.at(100 + 12, 220), BLACK);
}

TEST_F(SpriteRenderTest, DesignUnitsScaleToTheFrameAndTintApplies) {
    auto& d = Director::getInstance();
    // The view is designed as 480 x 320, so this frame gives each unit two pixels a side.
    ASSERT_TRUE(d.createHeadlessView(960, 640));
    Sprite* s = Sprite::createWithTexture(halfAndHalf());
    // With the anchor in its lower left corner the whole sprite lies on screen at 0, 0.
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    s->setColor(Color3B(255, 0, 255));
    scene->addChild(s);
    Frame f = render();
    ASSERT_EQ(f.width, 960);
    // Twice the pixels at the bottom-left corner; the blue half keeps its blue under a magenta tint.
    EXPECT_EQ(f.at(1, 639), RED);
    // 8 x 4 units cover columns 0..15 and rows 632..639, so this is the sprite's top right pixel
    // and column 17 is just past it.
    EXPECT_EQ(f.at(15, 632), BLUE);
    EXPECT_EQ(f.at(17, 632), BLACK);
    // The tint multiplies channel by channel: red (255, 0, 0) times green (0, 255, 0) leaves
    // nothing.
    s->setColor(Color3B(0, 255, 0));
    EXPECT_EQ(render().at(1, 639), BLACK);
}

TEST_F(SpriteRenderTest, FramesAreIdenticalRunToRunAndScreenshotsAreWritten) {
    Sprite* s = Sprite::createWithTexture(halfAndHalf());
    s->setPosition(240, 160);
    // An odd angle, a fractional scale and half opacity bring resampling and blending into the
    // byte-for-byte comparison.
    s->setRotation(33);
    s->setScale(7.5f);
    s->setOpacity(128);
    scene->addChild(s);
    const Frame a = render();
    const Frame b = render();
    EXPECT_EQ(a.rgba, b.rgba);

    // The process id keeps test runs going on at the same time out of each other's files.
    const auto path = std::filesystem::temp_directory_path() /
                      ("haulix_render_test_shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Director::getInstance().saveScreenshot(path.string()));
    Texture* back = Texture::createFromFile(path.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixelsWide(), 480);
    EXPECT_EQ(back->getPixelsHigh(), 320);
    std::filesystem::remove(path);
}

TEST_F(SpriteRenderTest, SpriteCanShowAnotherSpritesImage) {
    Sprite* a = Sprite::createWithTexture(halfAndHalf());
    Sprite* b = Sprite::create();
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    // Taking the frame brings both the texture and its size, so the empty sprite goes from 0 x 0
    // to 8 x 4.
    b->setSpriteFrame(a->getSpriteFrame());
    EXPECT_EQ(b->getTexture(), a->getTexture());
    EXPECT_EQ(b->getContentSize(), Size(8, 4));
}

TEST_F(SpriteRenderTest, ContentSizeIsPixelsOverTheContentScaleFactor) {
    Director::getInstance().setContentScaleFactor(2.f);
    Sprite* s = Sprite::createWithTexture(halfAndHalf());
    EXPECT_EQ(s->getContentSize(), Size(4, 2));
    // The content size stays unscaled while the bounding box includes the scale: 4 units * 2 = 8.
    s->setScale(2.f);
    EXPECT_FLOAT_EQ(s->getBoundingBox().size.width, 8.f);
}

TEST_F(SpriteRenderTest, MissingImageGivesNoSprite) { EXPECT_EQ(Sprite::create("no-such-image.png"), nullptr); }

TEST_F(SpriteRenderTest, WindowViewDrawsTheSameScene) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL stack leaks inside the driver, which LeakSanitizer then reports against us.
    GTEST_SKIP() << "the GL window view is not checked under AddressSanitizer";
#endif
    auto& d = Director::getInstance();
    // The size has to be asked for before the window is made, as the pixel positions below count
    // on a 480 x 320 frame.
    d.setPreferredFrameSize(480, 320, false);
    if (!d.createWindowView("render test")) GTEST_SKIP() << "no window system for a real view here";
    EXPECT_NE(d.getWindow(), nullptr);
    EXPECT_EQ(d.getFrameSize(), Size(480, 320));
    Sprite* s = Sprite::createWithTexture(halfAndHalf());
    s->setScale(4);
    s->setPosition(100, 100);
    scene->addChild(s);
    d.renderFrame();
    const auto path = std::filesystem::temp_directory_path() /
                      ("haulix_window_shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(d.saveScreenshot(path.string()));
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    // IMG_Load picks the surface format from the file. Converting fixes the byte order to R, G, B,
    // A, which the lambda below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // Steps by pitch, since a surface row may be padded beyond width * 4 bytes. It reads through
    // the captured pointer, so it must not be called once rgba is freed.
    auto at = [rgba](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    };
    // Scaled by 4 the sprite covers columns 84..116, split at 100, so 88 is red, 112 blue and 60
    // outside.
    EXPECT_EQ(at(88, 220), RED);
    EXPECT_EQ(at(112, 220), BLUE);
    EXPECT_EQ(at(60, 220), BLACK);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

TEST(BlendModeFromGL, MapsTheParticleFilePairs) {
    struct Case {
        int src, dst;
        BlendMode mode;
    };
    // The source factor matters as much as the destination: 771 gives Alpha after 770 but
    // Premultiplied after 1. Two pairs share Additive, so a mode cannot be turned back into one
    // pair.
    const Case cases[] = {
        {770, 771, BlendMode::Alpha},       {770, 1, BlendMode::Additive}, {1, 1, BlendMode::Additive},
        {1, 771, BlendMode::Premultiplied}, {1, 0, BlendMode::None},       {774, 771, BlendMode::Alpha},
    };
    for (const Case& c : cases) EXPECT_EQ(blendModeFromGL(c.src, c.dst), c.mode) << c.src << "/" << c.dst;
}

TEST_F(SpriteRenderTest, AdditiveBlendAddsToWhatIsBehind) {
    Sprite* under = Sprite::createWithTexture(halfAndHalf());
    under->setPosition(100, 100);
    under->setScale(4);
    Sprite* over = Sprite::createWithTexture(halfAndHalf());
    over->setPosition(100, 100);
    over->setScale(4);
    // Comes after setScale, which sets both axes and would undo the mirroring.
    over->setScaleX(-4);  // blue over red, red over blue
    // Children added later draw on top, so the order of these two calls decides which sprite is
    // over the other.
    scene->addChild(under);
    scene->addChild(over);
    EXPECT_EQ(render().at(90, 220), BLUE);  // plain alpha: the top sprite wins
    over->setBlendMode(BlendMode::Additive);
    const Frame f = render();
    // Full red plus full blue, summed per channel, is magenta on both halves whichever colour is
    // on top.
    EXPECT_EQ(f.at(90, 220), 0xff00ff);
    EXPECT_EQ(f.at(110, 220), 0xff00ff);
}

// Pictures of levels left behind must not pile up: once a covered scene has gone, the textures
// only the cache still holds go too (past the budget, here none), and the running scene's stay.
TEST_F(SpriteRenderTest, PicturesOfACoveredSceneLeaveTheCache) {
    const auto dir = std::filesystem::temp_directory_path() / ("haulix_purge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"old.png", "new.png"}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    FileUtils::getInstance().setSearchPaths({dir.string()});
    auto& cache = TextureCache::getInstance();
    // The cache is shared by the whole process, so it is emptied for the counts below to start
    // from zero.
    cache.removeAllTextures();
    cache.setUnusedBudget(0);
    auto& d = Director::getInstance();

    scene->addChild(Sprite::create("old.png"));
    d.stepFrame();
    Scene* next = Scene::create();
    next->addChild(Sprite::create("new.png"));
    EXPECT_EQ(cache.textureCount(), 2u);
    d.pushScene(next);
    // Two frames are needed: the new scene's first one frees nothing, and after that one texture
    // goes each frame.
    d.stepFrame();
    d.stepFrame();
    EXPECT_EQ(cache.textureCount(), 1u);
    Texture* again = cache.addImage("new.png");
    // Comparing pointers shows the texture was kept all along; one dropped and loaded again would
    // not be the sprite's own.
    EXPECT_EQ(again, static_cast<Sprite*>(next->getChildren().front())->getTexture()) << "the one in use stays";
    // This reads the file again, so the directory has to stay until after this check.
    EXPECT_NE(cache.addImage("old.png"), nullptr) << "a dropped picture loads again";
    // The budget belongs to the shared cache and would otherwise carry over into later tests.
    cache.setUnusedBudget(TextureCache::kDefaultUnusedBudget);
    std::filesystem::remove_all(dir);
}
