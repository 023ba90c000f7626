#pragma once
// The SDL backend of Renderer: SDL_RenderGeometry for every quad and triangle list, design units
// mapped to pixels with the director's design-resolution policy.

#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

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
    void setLinearFiltering(bool linear) { linear_ = linear; }
    bool isLinearFiltering() const { return linear_; }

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

private:
    // An upright rectangle through SDL's scaled copy (software targets); false when it is not one.
    bool copyRectangle(const Texture* texture, const TexturedVertex corners[4], BlendMode blend);
    void applyClip();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::uint64_t generation_ = 0;
    float scale_ = 1.f;
    float offsetX_ = 0.f;
    float offsetY_ = 0.f;
    bool linear_ = true;
    struct PixelRect {
        int x, y, w, h;
    };
    std::vector<PixelRect> clips_;
    PixelRect viewport_{0, 0, 0, 0};
    bool viewportClips_ = false;
};

}  // namespace engine
