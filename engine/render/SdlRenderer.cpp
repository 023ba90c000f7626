#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
SdlRenderer* g_current = nullptr;
std::uint64_t g_generation = 0;

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    case BlendMode::Premultiplied:
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD);
    case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), generation_(++g_generation) {
    g_current = this;
}

SdlRenderer::~SdlRenderer() {
    if (g_current == this) g_current = nullptr;
    // Destroying the SDL renderer frees every texture made for it; textures notice through
    // the generation.
    ++g_generation;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

SdlRenderer* SdlRenderer::current() { return g_current; }
std::uint64_t SdlRenderer::currentGeneration() { return g_current ? g_current->generation_ : 0; }

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::setProjection(float scale, float offsetX, float offsetY) {
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void SdlRenderer::setViewport(int x, int y, int width, int height) {
    viewport_ = {x, y, std::max(0, width), std::max(0, height)};
    viewportClips_ = x > 0 || y > 0 || x + width < outputWidth() || y + height < outputHeight();
}

void SdlRenderer::beginFrame() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    applyClip();
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(renderer_);
    if (!target_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawQuad(const Texture* texture, const TexturedVertex corners[4], BlendMode blend) {
    const TexturedVertex tris[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    // SDL turns an axis-aligned pair of triangles into a plain copy and then ignores a quarter-turned
    // texture mapping (a sprite rotated by 90 degrees): draw such quads one triangle at a time.
    const Vec2 edge = corners[1].position - corners[0].position;
    const Vec2 uvEdge = corners[1].texCoord - corners[0].texCoord;
    const bool axisAligned = std::fabs(edge.x) < 1e-3f || std::fabs(edge.y) < 1e-3f;
    const bool turned = (std::fabs(edge.x) > std::fabs(edge.y)) != (std::fabs(uvEdge.x) > std::fabs(uvEdge.y));
    if (texture && axisAligned && turned) {
        drawTriangles(texture, tris, 3, blend);
        drawTriangles(texture, tris + 3, 3, blend);
        return;
    }
    if (texture && axisAligned && target_ && copyRectangle(texture, corners, blend)) return;
    drawTriangles(texture, tris, 6, blend);
}

namespace {
// One axis of keepVisibleTexels: texels [start, start + count) drawn over [at, at + size), mirrored
// when `flipped`, cut to the texels that cover [0, limit).
bool visibleSpan(int& start, int& count, float& at, float& size, bool flipped, float limit) {
    const float perTexel = size / static_cast<float>(count);
    const float from = std::max(at, 0.f), to = std::min(at + size, limit);
    if (!(from < to) || !(perTexel > 0.f)) return false;
    const int first = std::clamp(static_cast<int>(std::floor((from - at) / perTexel)), 0, count);
    const int last = std::clamp(static_cast<int>(std::ceil((to - at) / perTexel)), first, count);
    if (last <= first) return false;
    start += flipped ? count - last : first;
    at += static_cast<float>(first) * perTexel;
    size = static_cast<float>(last - first) * perTexel;
    count = last - first;
    return true;
}

// Cuts a scaled copy to the whole texels that land inside width x height; false when none do.
bool keepVisibleTexels(SDL_Rect& src, SDL_FRect& dst, int flip, float width, float height) {
    return visibleSpan(src.x, src.w, dst.x, dst.w, (flip & SDL_FLIP_HORIZONTAL) != 0, width) &&
           visibleSpan(src.y, src.h, dst.y, dst.h, (flip & SDL_FLIP_VERTICAL) != 0, height);
}
}  // namespace

// SDL 2.26's software renderer reads past the texture when it shrinks a textured quad that reaches
// the target's edges (a backdrop stretched over a 3:2 frame crashes it); an upright, evenly tinted
// rectangle goes through its scaled copy instead, which clips correctly.
bool SdlRenderer::copyRectangle(const Texture* texture, const TexturedVertex c[4], BlendMode blend) {
    for (int i = 1; i < 4; ++i) {
        if (!(c[i].color.r == c[0].color.r && c[i].color.g == c[0].color.g && c[i].color.b == c[0].color.b &&
              c[i].color.a == c[0].color.a))
            return false;
    }
    const Vec2 side = c[2].position - c[1].position;
    if (std::fabs(side.x) >= 1e-3f && std::fabs(side.y) >= 1e-3f) return false;
    SDL_Texture* tex = texture->sdlTexture();
    if (!tex) return true;

    const int h = outputHeight();
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    float minU = 1.f, maxU = 0.f, minV = 1.f, maxV = 0.f;
    int left = 0, top = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = c[i].position.x * scale_ + offsetX_;
        const float y = static_cast<float>(h) - (c[i].position.y * scale_ + offsetY_);
        if (!std::isfinite(x) || !std::isfinite(y)) return true;
        if (x < minX) minX = x, left = i;
        if (y < minY) minY = y, top = i;
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minU = std::min(minU, c[i].texCoord.x);
        maxU = std::max(maxU, c[i].texCoord.x);
        minV = std::min(minV, c[i].texCoord.y);
        maxV = std::max(maxV, c[i].texCoord.y);
    }
    if (maxX - minX < 1e-3f || maxY - minY < 1e-3f) return true;
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    SDL_Rect src{static_cast<int>(std::lround(minU * tw)), static_cast<int>(std::lround(minV * th)),
                 static_cast<int>(std::lround((maxU - minU) * tw)), static_cast<int>(std::lround((maxV - minV) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
    int flip = SDL_FLIP_NONE;
    // The leftmost (topmost) corner carries the largest u (v) when the picture is mirrored.
    if (c[left].texCoord.x > 0.5f * (minU + maxU)) flip |= SDL_FLIP_HORIZONTAL;
    if (c[top].texCoord.y > 0.5f * (minV + maxV)) flip |= SDL_FLIP_VERTICAL;
    // The software renderer scales the whole destination into a surface of its own before it
    // clips: a backdrop stretched over a tall narrow frame (1 x 16384) made a 1.6 GB one. A copy far
    // larger than the frame is cut to the whole texels that reach it. Ordinary copies are left
    // as they are: a cut one samples its texels at a slightly different phase.
    const float outW = static_cast<float>(outputWidth()), outH = static_cast<float>(h);
    if (static_cast<double>(dst.w) * dst.h > 4.0 * outW * outH + double{1 << 20} &&
        !keepVisibleTexels(src, dst, flip, outW, outH))
        return true;

    SDL_SetTextureScaleMode(tex, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (SDL_SetTextureBlendMode(tex, sdlBlend(blend)) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, toByte(c[0].color.r), toByte(c[0].color.g), toByte(c[0].color.b));
    SDL_SetTextureAlphaMod(tex, toByte(c[0].color.a));
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlRenderer::drawTriangles(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend) {
    if (count < 3) return;
    SDL_Texture* tex = texture ? texture->sdlTexture() : nullptr;
    if (texture && !tex) return;
    const int h = outputHeight();
    std::vector<SDL_Vertex> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TexturedVertex& s = vertices[i];
        SDL_Vertex& d = v[static_cast<std::size_t>(i)];
        d.position.x = s.position.x * scale_ + offsetX_;
        d.position.y = static_cast<float>(h) - (s.position.y * scale_ + offsetY_);
        d.color = {toByte(s.color.r), toByte(s.color.g), toByte(s.color.b), toByte(s.color.a)};
        // The software backend turns positions into ints and reads outside the texture for
        // coordinates past its edges; a frame from a damaged sheet (offset 1e30, NaN) must not
        // reach it. Nothing drawn 16 million pixels away can be seen anyway.
        constexpr float kFarthest = 16777216.f;
        if (!(std::fabs(d.position.x) < kFarthest) || !(std::fabs(d.position.y) < kFarthest) ||
            !std::isfinite(s.texCoord.x) || !std::isfinite(s.texCoord.y))
            return;
        d.tex_coord.x = std::clamp(s.texCoord.x, 0.f, 1.f);
        d.tex_coord.y = std::clamp(s.texCoord.y, 0.f, 1.f);
    }
    const SDL_BlendMode mode = sdlBlend(blend);
    if (tex) {
        SDL_SetTextureScaleMode(tex, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // Not every backend has custom modes (the software one): plain blending is the fallback.
        if (SDL_SetTextureBlendMode(tex, mode) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), count, nullptr, 0);
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    const int h = outputHeight();
    const float x0 = worldRect.getMinX() * scale_ + offsetX_;
    const float x1 = worldRect.getMaxX() * scale_ + offsetX_;
    const float y0 = static_cast<float>(h) - (worldRect.getMaxY() * scale_ + offsetY_);
    const float y1 = static_cast<float>(h) - (worldRect.getMinY() * scale_ + offsetY_);
    PixelRect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
    if (!clips_.empty() || viewportClips_) {
        const PixelRect& o = clips_.empty() ? viewport_ : clips_.back();
        const int nx = std::max(r.x, o.x), ny = std::max(r.y, o.y);
        const int mx = std::min(r.x + r.w, o.x + o.w), my = std::min(r.y + r.h, o.y + o.h);
        r = {nx, ny, std::max(0, mx - nx), std::max(0, my - ny)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty() && !viewportClips_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& c = clips_.empty() ? viewport_ : clips_.back();
    // An empty SDL clip rect means "no clipping": keep one pixel off-screen instead.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

std::vector<std::uint8_t> SdlRenderer::readPixels(int& width, int& height) {
    SDL_RenderFlush(renderer_);
    width = outputWidth();
    height = outputHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
        log::error(std::string("Cannot read the frame: ") + SDL_GetError());
        pixels.clear();
    }
    return pixels;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = readPixels(w, h);
    if (pixels.empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log::error("Cannot save the screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
