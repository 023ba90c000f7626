// SPDX-License-Identifier: MIT
#pragma once
// The SDL backend of Renderer: SDL_RenderGeometry for quads and triangle lists, design units
// mapped to pixels with the director's design-resolution policy. Nothing wholly outside the
// drawing area reaches SDL; an opaque picture drawn untinted is copied without blending; a
// picture drawn at its own pixel size is sampled nearest, a scaled one smoothly.

#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // `target` (owned) is the software surface of a headless view, nullptr for a window.
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The renderer of the current view (textures upload to it), or nullptr.
    static SdlRenderer* current();
    // Changes whenever a view is made, so textures know when their SDL copy has gone.
    static std::uint64_t currentGeneration();

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Surface* targetSurface() const { return target_; }
    std::uint64_t generation() const { return generation_; }

    // Pixel size of the drawing area.
    int outputWidth() const;
    int outputHeight() const;
    // Design point p lands on pixel (p.x * scale + offsetX, outputHeight - (p.y * scale + offsetY)).
    void setProjection(float scale, float offsetX, float offsetY);
    float projectionScale() const { return scale_; }
    // Nothing is drawn outside this pixel rectangle (top-left origin): the letterbox bars stay
    // black. A viewport covering the whole output clips nothing.
    void setViewport(int x, int y, int width, int height);
    // False: every picture sampled nearest (exact headless frames).
    void setLinearFiltering(bool linear) { linear_ = linear; }
    bool isLinearFiltering() const { return linear_; }
    // SDL's software renderer draws (headless, or a window without OpenGL).
    bool drawsInSoftware() const { return softwareCopy_; }
    // Off: everything drawn blended and smoothly sampled, nothing skipped (the look the
    // shortcuts must keep, for comparing frames).
    void setShortcuts(bool on) { shortcuts_ = on; }
    // The pixel format textures are best uploaded in, 0 for the pictures' own.
    std::uint32_t textureFormat() const { return textureFormat_; }
    // The largest texture side the SDL driver takes, 0 when it names no limit.
    int maxTextureSide() const { return maxTextureSide_; }
    // The SDL driver's name ("opengl", "software", ...).
    std::string driverName() const;

    // What the last frame sent to SDL, and what it skipped.
    struct FrameStats {
        int drawn = 0;
        int culled = 0;
        int opaque = 0;
        int nearest = 0;
        int hidden = 0;     // pieces left out under later opaque ones
        double pixels = 0;  // area covered by what was sent, in pixels (before clipping)
    };
    const FrameStats& lastFrameStats() const { return lastStats_; }

    // A pass over the frame that draws nothing but notes where opaque pictures will cover what
    // the frame draws before them; the next frame (the same draws, in the same order) then
    // leaves out what they hide.
    void beginOcclusionPass();
    bool wantsOcclusionPass() const { return shortcuts_; }
    void beginFrame();
    void endFrame();

    void drawQuad(const Texture* texture, const TexturedVertex corners[4], BlendMode blend) override;
    void drawTriangles(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;

    // The last drawn frame as a PNG.
    bool saveScreenshot(const std::string& path);
    // Straight RGBA8 of the last drawn frame, top row first.
    std::vector<std::uint8_t> readPixels(int& width, int& height);
    // Hands the triangles gathered so far to SDL (before a texture they may use goes away).
    void flushTriangles();

private:
    // An upright rectangle through SDL's scaled copy (software targets); false when it is not one.
    // `within`, when given, is the whole picture's rectangle in whole pixels, as SDL would cut
    // it: a piece of the picture lands on its share of it, so that pieces meet.
    struct Box {
        float minX, minY, maxX, maxY;
    };
    bool copyRectangle(const Texture* texture, const TexturedVertex corners[4], BlendMode blend, bool nearest,
                       const Box* whole = nullptr);
    // A picture cut into cells: runs of like cells along each row, clear ones skipped; false when
    // the quad is not upright or does not map the picture upright.
    bool drawCells(const Texture* texture, const TexturedVertex corners[4], BlendMode blend, bool nearest);
    void drawGeometry(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend, bool nearest);
    void applyClip();
    // Whether the pixel box of these points misses the area drawn to.
    bool outsideDrawingArea(const TexturedVertex* vertices, int count) const;
    // The part of a pixel box inside the area drawn to, 0..1.
    double visibleShare(float minX, float minY, float maxX, float maxY) const;
    // An upright piece of a picture: left out where later opaque draws cover it, else drawn.
    void drawPiece(const Texture* texture, const TexturedVertex q[4], BlendMode blend, bool nearest, const Box* whole);
    void issuePiece(const Texture* texture, const TexturedVertex q[4], BlendMode blend, bool nearest, const Box* whole);
    // In the occlusion pass: an opaque pixel rectangle drawn by the current draw.
    void noteCover(const TexturedVertex q[4]);
    // The blend an opaque picture, untinted, can do without.
    BlendMode effectiveBlend(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend);
    void setTextureState(const Texture* texture, SDL_Texture* tex, bool nearest, BlendMode blend);
    float pixelX(const Vec2& p) const { return p.x * scale_ + offsetX_; }
    float pixelY(const Vec2& p) const { return static_cast<float>(outputH_) - (p.y * scale_ + offsetY_); }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::uint64_t generation_ = 0;
    int maxTextureSide_ = 0;
    float scale_ = 1.f;
    float offsetX_ = 0.f;
    float offsetY_ = 0.f;
    bool linear_ = true;
    bool shortcuts_ = true;
    bool recording_ = false;
    bool coverPending_ = false;
    bool useCover_ = false;
    int sequence_ = 0;
    static constexpr int kCoverTile = 32;
    int coverColumns_ = 0;
    int coverRows_ = 0;
    // Per 32-pixel tile of the output: the last draw that covers all of it with opaque pixels.
    std::vector<int> cover_;
    bool softwareCopy_ = false;
    std::uint32_t textureFormat_ = 0;
    int outputW_ = 0;
    int outputH_ = 0;
    FrameStats stats_;
    FrameStats lastStats_;
    // Triangles of consecutive draws with one texture and one state, drawn as one on a GPU: each
    // draw call costs the driver far more than its vertices do.
    std::vector<SDL_Vertex> vertices_;
    const Texture* batchTexture_ = nullptr;
    SDL_Texture* batchTex_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    bool batchNearest_ = false;
    struct PixelRect {
        int x, y, w, h;
    };
    std::vector<PixelRect> clips_;
    Box pixelBox(const TexturedVertex q[4]) const;
    // The current clip, else the viewport, else the whole output.
    PixelRect drawingArea() const;
    PixelRect viewport_{0, 0, 0, 0};
    bool viewportClips_ = false;
};

}  // namespace engine
