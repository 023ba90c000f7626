// SPDX-License-Identifier: MIT
// Pictures held once: decoded pixels let go after upload and decoded again when the renderer is
// lost; the cells of a big picture; the byte budget of the pictures no screen uses.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

// Writes a w x h PNG: clear above row `clearRows`, then opaque bands of red and blue, with a
// half-transparent green square in the middle of the opaque part.
void writePicture(const std::filesystem::path& file, int w, int h, int clearRows) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = row + x * 4;
            const bool square = std::abs(x - w / 2) < 20 && std::abs(y - (clearRows + h) / 2) < 20;
            const bool red = (x / 32) % 2 == 0;
            p[0] = square ? 0 : red ? 255 : 0;
            p[1] = square ? 255 : 0;
            p[2] = square ? 0 : red ? 0 : 255;
            p[3] = y < clearRows ? 0 : square ? 128 : 255;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

std::vector<std::string> gLogLines;
void captureLog(log::Level, const std::string& line) { gLogLines.push_back(line); }

class TextureLifeTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("haulix_textures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        FileUtils::getInstance().setSearchPaths({dir.string()});
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        TextureCache::getInstance().setUnusedBudget(TextureCache::kDefaultUnusedBudget);
        RenderFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    // The picture as a sprite, 1:1 and centred on the 480 x 320 view.
    Sprite* show(const std::string& name) {
        Sprite* s = Sprite::create(name);
        if (s) {
            s->setPosition(240, 160);
            scene->addChild(s);
        }
        return s;
    }
    static double meanDifference(const Frame& a, const Frame& b) {
        if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255.0;
        double sum = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        return sum / static_cast<double>(a.rgba.size());
    }
    std::filesystem::path dir;
};

TEST_F(TextureLifeTest, PixelsGoAfterUploadAndComeBackWhenTheRendererIsLost) {
    writePicture(dir / "ground.png", 320, 200, 80);
    Sprite* s = show("ground.png");
    ASSERT_NE(s, nullptr);
    Texture* t = s->getTexture();
    EXPECT_TRUE(t->holdsPixels());
    const Frame before = render();
    EXPECT_FALSE(t->holdsPixels()) << "the renderer has its copy; ours is dropped";
    EXPECT_EQ(before.at(240 - 150, 160 + 50), 0xff0000u);

    // A reset device: a new renderer, whose textures must all be made again from the file.
    auto& d = Director::getInstance();
    ASSERT_TRUE(d.recreateRenderer());
    const Frame after = render();
    EXPECT_EQ(meanDifference(before, after), 0.0) << "the picture is drawn again, not black";
    EXPECT_EQ(after.at(240 - 150, 160 + 50), 0xff0000u);

    // And a view made afresh.
    ASSERT_TRUE(d.createHeadlessView(480, 320));
    EXPECT_EQ(meanDifference(before, render()), 0.0);
}

TEST_F(TextureLifeTest, ReadPixelsStayAndDroppedOnesAreDecodedAgain) {
    writePicture(dir / "sign.png", 320, 200, 80);
    Sprite* s = show("sign.png");
    ASSERT_NE(s, nullptr);
    Texture* t = s->getTexture();
    render();
    ASSERT_FALSE(t->holdsPixels());
    EXPECT_EQ(t->alphaAt(10, 10), 0);
    EXPECT_EQ(t->alphaAt(10, 150), 255) << "read from the file again";
    EXPECT_EQ(t->alphaAt(160, 140), 128);
    render();
    EXPECT_TRUE(t->holdsPixels()) << "pixels somebody reads are kept";

    // Pictures made in memory cannot be read again, so they keep theirs.
    std::vector<std::uint8_t> px(4 * 4 * 4, 255);
    Texture* made = Texture::createFromRGBA(4, 4, px.data(), "made");
    Sprite* m = Sprite::createWithTexture(made);
    scene->addChild(m);
    render();
    EXPECT_TRUE(made->holdsPixels());
}

TEST_F(TextureLifeTest, CellsKnowClearOpaqueAndMixedWithTheirBorderTexel) {
    // 64-texel cells: rows 0 and 1 clear (the clear part ends at 128), row 2 opaque except where
    // the square is, and the cell rows either side of an edge see the texel across it.
    writePicture(dir / "cells.png", 320, 256, 128);
    Texture* t = TextureCache::getInstance().addImage("cells.png");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->cellColumns(), 5);
    ASSERT_EQ(t->cellRows(), 4);
    EXPECT_FALSE(t->isOpaque());
    EXPECT_EQ(t->cellCover(0, 0), Texture::Cover::Clear);
    EXPECT_EQ(t->cellCover(0, 1), Texture::Cover::Mixed) << "its bottom border texel is opaque";
    EXPECT_EQ(t->cellCover(0, 2), Texture::Cover::Mixed) << "its top border texel is clear";
    EXPECT_EQ(t->cellCover(0, 3), Texture::Cover::Opaque);
    EXPECT_EQ(t->cellCover(2, 3), Texture::Cover::Mixed) << "the half-transparent square";

    writePicture(dir / "small.png", 100, 100, 10);
    EXPECT_EQ(TextureCache::getInstance().addImage("small.png")->cellColumns(), 0);
}

TEST_F(TextureLifeTest, ShortcutsDrawWhatPlainDrawingDraws) {
    writePicture(dir / "hill.png", 320, 256, 100);
    Sprite* s = show("hill.png");
    ASSERT_NE(s, nullptr);
    // Half off the left edge, drawn at its own size, then scaled, mirrored and turned.
    struct Case {
        float x, scale, rotation;
        bool flipped;
    };
    const Case cases[] = {{240, 1.f, 0.f, false},
                          {40, 1.f, 0.f, false},
                          {200, 1.37f, 0.f, true},
                          {240, 0.71f, 0.f, false},
                          {240, 1.2f, 17.f, false}};
    auto* r = Director::getInstance().getRenderer();
    for (const Case& c : cases) {
        s->setPositionX(c.x);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipped);
        r->setShortcuts(false);
        const Frame plain = render();
        r->setShortcuts(true);
        const Frame quick = render();
        // Scaled, the pieces pick their nearest texels on their own, a column here and there one
        // off; on these hard stripes that is the most it can cost.
        EXPECT_LE(meanDifference(plain, quick), c.scale == 1.f || c.rotation != 0.f ? 0.0 : 0.5)
            << "x " << c.x << " scale " << c.scale << " turned " << c.rotation;
        if (c.rotation == 0.f) {
            EXPECT_GT(r->lastFrameStats().opaque, 0) << "opaque cells copied without blending";
        }
    }

    // Wholly off screen: nothing sent.
    s->setRotation(0);
    s->setScale(1);
    s->setPositionX(-400);
    render();
    EXPECT_EQ(r->lastFrameStats().drawn, 0);
    EXPECT_GE(r->lastFrameStats().culled, 1);
}

TEST_F(TextureLifeTest, UnusedPicturesStayWithinTheBudgetLeastRecentlyUsedFirst) {
    // 64 x 64 pictures of 16 KiB each; room for two and a half of them once nobody uses them.
    auto& cache = TextureCache::getInstance();
    const std::size_t each = 64 * 64 * 4;
    cache.setUnusedBudget(each * 5 / 2);
    const char* names[] = {"a.png", "b.png", "c.png", "d.png", "e.png"};
    for (const char* name : names) writePicture(dir / name, 64, 64, 8);
    auto& d = Director::getInstance();
    for (const char* name : names) ASSERT_NE(show(name), nullptr);
    // "b" and "d" were asked for last.
    cache.addImage("b.png");
    cache.addImage("d.png");
    d.stepFrame();
    EXPECT_EQ(cache.unusedBytes(), 0u) << "all on screen";

    Scene* next = Scene::create();
    next->addChild(Sprite::create("e.png"));
    d.pushScene(next);
    d.stepFrame();
    EXPECT_EQ(cache.textureCount(), 5u) << "the new scene's first frame frees nothing";
    // Then one a frame.
    d.stepFrame();
    EXPECT_EQ(cache.textureCount(), 4u);
    EXPECT_FALSE(cache.contains("a.png")) << "the least recently asked for first";
    for (int frame = 0; frame < 5; ++frame) d.stepFrame();
    EXPECT_LE(cache.unusedBytes(), cache.unusedBudget());
    EXPECT_EQ(cache.unusedBytes(), 2 * each);
    EXPECT_TRUE(cache.contains("e.png")) << "in use";
    EXPECT_TRUE(cache.contains("b.png"));
    EXPECT_TRUE(cache.contains("d.png"));
    EXPECT_FALSE(cache.contains("a.png"));
    EXPECT_FALSE(cache.contains("c.png"));

    // A budget of nothing keeps nothing unused.
    cache.setUnusedBudget(0);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
}

// The next screen's pictures, decoded ahead while the last one's are still being dropped, are not
// dropped with them: the next screen would decode them again as it starts.
TEST_F(TextureLifeTest, PicturesDecodedAheadDuringATrimStay) {
    auto& cache = TextureCache::getInstance();
    cache.setUnusedBudget(0);
    for (const char* name : {"a.png", "b.png", "c.png", "ahead.png"}) writePicture(dir / name, 64, 64, 8);
    auto& d = Director::getInstance();
    for (const char* name : {"a.png", "b.png", "c.png"}) ASSERT_NE(show(name), nullptr);
    d.stepFrame();
    d.pushScene(Scene::create());
    d.stepFrame();
    ASSERT_TRUE(d.isTrimmingTextures());
    cache.preload({"ahead.png"});
    // Decoded and handed to the renderer, unused, before the trim goes on.
    for (int wait = 0; wait < 400 && !cache.uploadAhead(); ++wait) SDL_Delay(5);
    ASSERT_TRUE(cache.contains("ahead.png"));
    for (int frame = 0; frame < 10 && d.isTrimmingTextures(); ++frame) d.stepFrame();
    ASSERT_FALSE(d.isTrimmingTextures());
    EXPECT_TRUE(cache.contains("ahead.png")) << "over a budget of nothing, but for the next screen";
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_FALSE(cache.contains(name)) << name;
}

TEST_F(TextureLifeTest, PicturesDecodedAheadAreTheOnesAskedForLater) {
    auto& cache = TextureCache::getInstance();
    writePicture(dir / "next.png", 320, 200, 80);
    writePicture(dir / "spare.png", 320, 200, 80);
    std::filesystem::path broken = dir / "broken.png";
    {
        std::ofstream out(broken, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n not really";
    }
    cache.preload({"next.png", "spare.png", "broken.png", "absent.png"});
    Texture* next = cache.addImage("next.png");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPixelsWide(), 320);
    EXPECT_EQ(next->cellColumns(), 5) << "sorted on the worker too";
    EXPECT_EQ(cache.addImage("next.png"), next);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr) << "a bad file still fails where it is asked for";
    EXPECT_EQ(cache.addImage("absent.png"), nullptr);

    Sprite* s = Sprite::createWithTexture(next);
    s->setPosition(240, 160);
    scene->addChild(s);
    const Frame f = render();
    EXPECT_EQ(f.at(240 - 150, 160 + 50), 0xff0000u);

    // Never asked for: once decoded it joins the cache with the other unused pictures, and so
    // falls under the budget.
    for (int i = 0; i < 400 && !cache.contains("spare.png"); ++i) {
        cache.removeUnusedTextures();
        SDL_Delay(5);
    }
    EXPECT_TRUE(cache.contains("spare.png"));
    cache.setUnusedBudget(0);
    Director::getInstance().stepFrame();
    cache.removeUnusedTextures();
    EXPECT_FALSE(cache.contains("spare.png")) << "over a budget of nothing";
    EXPECT_TRUE(cache.contains("next.png")) << "on screen";
}

TEST_F(TextureLifeTest, PicturesDecodedAheadReachTheRendererOneAtATimeAndDrawTheSame) {
    auto& cache = TextureCache::getInstance();
    writePicture(dir / "first.png", 320, 200, 80);
    writePicture(dir / "second.png", 320, 200, 80);
    cache.preload({"first.png", "second.png", "absent.png"});
    int uploads = 0;
    for (int i = 0; i < 400 && uploads < 2; ++i) {
        const auto held = [&] { return int{cache.contains("first.png")} + int{cache.contains("second.png")}; };
        const int before = held();
        if (cache.uploadAhead()) {
            ++uploads;
            EXPECT_EQ(held(), before + 1) << "one picture a call";
        } else {
            SDL_Delay(5);
        }
    }
    ASSERT_EQ(uploads, 2);
    EXPECT_FALSE(cache.uploadAhead()) << "nothing left waiting";
    Texture* first = cache.addImage("first.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isUploaded());
    EXPECT_FALSE(first->holdsPixels()) << "the renderer's copy is the only one";

    Sprite* s = Sprite::createWithTexture(first);
    s->setPosition(240, 160);
    scene->addChild(s);
    EXPECT_EQ(render().at(240 - 150, 160 + 50), 0xff0000u);

    // A lost renderer: the picture is made again from its file when drawn.
    ASSERT_TRUE(Director::getInstance().recreateRenderer());
    EXPECT_FALSE(first->isUploaded());
    EXPECT_EQ(render().at(240 - 150, 160 + 50), 0xff0000u);
}

}  // namespace

// A picture above the side bound would draw nothing: it is missing, with one line naming it and
// why, and a sprite of it is not made. One at the bound is an ordinary picture.
TEST_F(TextureLifeTest, PicturesAboveTheSideBoundAreMissingAndNamed) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool usable;
    };
    const Case cases[] = {
        {"widest.png", Texture::kMaxSide, 1, true},
        {"tallest.png", 1, Texture::kMaxSide, true},
        {"wide.png", Texture::kMaxSide + 1, 1, false},
        {"tall.png", 2, Texture::kMaxSide + 904, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePicture(dir / c.name, c.width, c.height, 0);
        gLogLines.clear();
        log::setSink(&captureLog);
        Texture* t = TextureCache::getInstance().addImage(c.name);
        Sprite* sprite = Sprite::create(c.name);
        log::setSink(nullptr);
        EXPECT_EQ(t != nullptr, c.usable);
        EXPECT_EQ(sprite != nullptr, c.usable);
        EXPECT_EQ(Texture::isReadableImage((dir / c.name).string()), c.usable);
        if (c.usable) {
            EXPECT_TRUE(gLogLines.empty());
            continue;
        }
        ASSERT_EQ(gLogLines.size(), 1u) << "one line, not one per try";
        EXPECT_NE(gLogLines[0].find(std::string("Missing image: ") + c.name), std::string::npos) << gLogLines[0];
        EXPECT_NE(gLogLines[0].find(std::to_string(c.width) + " x " + std::to_string(c.height)), std::string::npos)
            << gLogLines[0];
    }
    gLogLines.clear();
    log::setSink(&captureLog);
    EXPECT_EQ(Sprite::create(""), nullptr);
    log::setSink(nullptr);
    ASSERT_EQ(gLogLines.size(), 1u);
    EXPECT_NE(gLogLines[0].find("Missing image: (no file named)"), std::string::npos) << gLogLines[0];
}
