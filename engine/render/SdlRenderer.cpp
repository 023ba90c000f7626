// SPDX-License-Identifier: MIT
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Draws quads and triangle lists through an SDL renderer, turning world units into pixels with y
// flipped. Textured upright rectangles become scaled copies under software rendering; other shapes
// join a batch of triangles that is sent when texture, blend or filter changes. An occlusion pass
// is optional: the caller issues the frame's draws once after beginOcclusionPass(), which only
// records the tiles that opaque pieces cover, then again after beginFrame(), where parts hidden by
// a later draw are left out. Both passes number the draws with sequence_, so they must issue the
// same draws in the same order.
SdlRenderer* g_current = nullptr;
// Raised by every construction and every destruction, so a renderer's number is not used again by
// the next one.
std::uint64_t g_generation = 0;

// Values outside 0..1 are held at the ends; 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// SDL has no ready-made mode for premultiplied colour, so it is composed: the source at full
// strength over the destination times one minus the source's alpha. A backend may refuse it, so
// callers check the result of setting it.
SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    case BlendMode::Premultiplied:
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}
// Compares exactly. A scaled copy takes one colour for the whole picture, and a piece cut from a
// quad keeps its corners' colours, so both need four equal ones.
bool evenlyTinted(const TexturedVertex c[4]) {
    for (int i = 1; i < 4; ++i)
        if (!(c[i].color.r == c[0].color.r && c[i].color.g == c[0].color.g && c[i].color.b == c[0].color.b &&
              c[i].color.a == c[0].color.a))
            return false;
    return true;
}
}  // namespace

// Takes ownership of both pointers; the destructor frees them. A non-null target means drawing
// into that surface instead of a window.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), generation_(++g_generation) {
    g_current = this;
    // Software rendering fills upright rectangles far faster through its scaled copy than as
    // triangles.
    softwareCopy_ = target_ != nullptr || driverName() == "software";
    // In a window SDL's software renderer scales and blends fastest in the window's own 32-bit
    // layout; pictures kept in RGBA were converted at every smoothly scaled copy. (The headless
    // target is RGBA itself.)
    if (!target_ && driverName() == "software") textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    if (SDL_RendererInfo info; renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Keeps the smaller of the limits the driver states: 16384 by 8192 gives 8192. A zero
        // states no limit and is passed over.
        const int sides[] = {info.max_texture_width, info.max_texture_height};
        for (const int side : sides)
            if (side > 0) maxTextureSide_ = maxTextureSide_ > 0 ? std::min(maxTextureSide_, side) : side;
    }
}

SdlRenderer::~SdlRenderer() {
    // A renderer made later has already taken this place and must keep it.
    if (g_current == this) g_current = nullptr;
    // Destroying the SDL renderer frees every texture made for it; textures notice through
    // the generation.
    ++g_generation;
    // The renderer goes before the surface it draws into.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

SdlRenderer* SdlRenderer::current() { return g_current; }
// Numbers start at 1, so 0 matches no renderer.
std::uint64_t SdlRenderer::currentGeneration() { return g_current ? g_current->generation_ : 0; }

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

// Asks SDL each time, while outputW_ and outputH_ hold the size as of the last refresh, such as
// beginFrame() or setProjection().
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

// A world x becomes x * scale + offsetX pixels; y is worked the same way and then taken from the
// output height, which is why the size is refreshed here. Triangles already in the batch are
// stored in pixels and do not move.
void SdlRenderer::setProjection(float scale, float offsetX, float offsetY) {
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
}

// Only stores the rectangle. SDL's clip changes at the next applyClip(), which beginFrame() and
// the clip calls run.
void SdlRenderer::setViewport(int x, int y, int width, int height) {
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    viewport_ = {x, y, std::max(0, width), std::max(0, height)};
    // A viewport that covers the whole output needs no clip.
    viewportClips_ = x > 0 || y > 0 || x + width < outputW_ || y + height < outputH_;
}

void SdlRenderer::beginOcclusionPass() {
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    clips_.clear();
    // While this is set, quads only note what they cover and nothing is drawn; beginFrame() ends
    // it.
    recording_ = true;
    coverPending_ = true;
    sequence_ = 0;
    // Rounded up so that a part tile at the edge has an entry: were a tile 32 pixels, a width of
    // 100 would need 4 columns.
    coverColumns_ = (outputW_ + kCoverTile - 1) / kCoverTile;
    coverRows_ = (outputH_ + kCoverTile - 1) / kCoverTile;
    // Draw numbers start at 1, so a tile left at -1 hides nothing.
    cover_.assign(static_cast<std::size_t>(coverColumns_) * static_cast<std::size_t>(coverRows_), -1);
}

void SdlRenderer::beginFrame() {
    flushTriangles();
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    recording_ = false;
    // The record serves just the frame that follows its pass. A frame begun without a new pass
    // draws everything.
    useCover_ = coverPending_ && shortcuts_;
    coverPending_ = false;
    // Restarted as in the occlusion pass, so the same draw gets the same number in both.
    sequence_ = 0;
    stats_ = {};
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The clip was lifted for the clear, so the viewport's has to return before the first draw.
    applyClip();
}

void SdlRenderer::endFrame() {
    useCover_ = false;
    // The counts are complete before the flush, since draws are counted when they are queued. This
    // copy outlasts the reset in beginFrame().
    lastStats_ = stats_;
    flushTriangles();
    SDL_RenderFlush(renderer_);
    // With a target surface there is no window to show; the picture stays in the surface.
    if (!target_) SDL_RenderPresent(renderer_);
}

SdlRenderer::Box SdlRenderer::pixelBox(const TexturedVertex q[4]) const {
    Box b{pixelX(q[0].position), pixelY(q[0].position), pixelX(q[0].position), pixelY(q[0].position)};
    for (int i = 1; i < 4; ++i) {
        b.minX = std::min(b.minX, pixelX(q[i].position)), b.maxX = std::max(b.maxX, pixelX(q[i].position));
        b.minY = std::min(b.minY, pixelY(q[i].position)), b.maxY = std::max(b.maxY, pixelY(q[i].position));
    }
    return b;
}

// The innermost clip is enough: pushClipRect() has already cut it to the outer ones and to the
// viewport.
SdlRenderer::PixelRect SdlRenderer::drawingArea() const {
    return !clips_.empty() ? clips_.back() : viewportClips_ ? viewport_ : PixelRect{0, 0, outputW_, outputH_};
}

// Tests the bounding box, so a slanted shape may pass although it misses the area. Touching an
// edge counts as outside: a quad ending at x = 0 covers no pixel.
bool SdlRenderer::outsideDrawingArea(const TexturedVertex* vertices, int count) const {
    if (!shortcuts_ || count <= 0) return false;
    float minX = pixelX(vertices[0].position), maxX = minX;
    float minY = pixelY(vertices[0].position), maxY = minY;
    for (int i = 1; i < count; ++i) {
        const float x = pixelX(vertices[i].position), y = pixelY(vertices[i].position);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const PixelRect area = drawingArea();
    // NaN compares false everywhere, so a broken quad is left to the checks that follow.
    return maxX <= static_cast<float>(area.x) || minX >= static_cast<float>(area.x + area.w) ||
           maxY <= static_cast<float>(area.y) || minY >= static_cast<float>(area.y + area.h);
}

// The part of a box that lies in the drawing area, from 0 to 1, for the pixel statistics. A box of
// 100 x 100 that hangs half over the left edge gives 50 * 100 / 10000 = 0.5. A box without area
// gives 0 instead of dividing by zero.
double SdlRenderer::visibleShare(float minX, float minY, float maxX, float maxY) const {
    const PixelRect area = drawingArea();
    const double w =
        std::max(0.f, std::min(maxX, static_cast<float>(area.x + area.w)) - std::max(minX, static_cast<float>(area.x)));
    const double h =
        std::max(0.f, std::min(maxY, static_cast<float>(area.y + area.h)) - std::max(minY, static_cast<float>(area.y)));
    const double whole = static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY);
    return whole > 0 ? w * h / whole : 0;
}

// With alpha 1 everywhere both blends reduce to the source colour, so a plain copy gives the same
// picture without reading the destination. It also lets the draw count as cover in the occlusion
// pass. A single vertex below full alpha keeps the blend asked for.
BlendMode SdlRenderer::effectiveBlend(const Texture* texture, const TexturedVertex* vertices, int count,
                                      BlendMode blend) {
    if (!shortcuts_ || !texture || !texture->isOpaque() ||
        (blend != BlendMode::Alpha && blend != BlendMode::Premultiplied))
        return blend;
    for (int i = 0; i < count; ++i)
        if (vertices[i].color.a < 1.f) return blend;
    ++stats_.opaque;
    return BlendMode::None;
}

void SdlRenderer::setTextureState(const Texture* texture, SDL_Texture* tex, bool nearest, BlendMode blend) {
    // Setting a texture's mode can cost a state change in the driver even when it is unchanged.
    const int scale = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    // The last mode set is remembered on the texture itself, so these modes must not be set
    // elsewhere without updating that record.
    if (texture->sdlScaleMode != scale) {
        SDL_SetTextureScaleMode(tex, static_cast<SDL_ScaleMode>(scale));
        texture->sdlScaleMode = scale;
    }
    const int mode = static_cast<int>(blend);
    if (texture->sdlBlendMode != mode) {
        // Not every backend has custom modes (the software one): plain blending is the fallback.
        if (SDL_SetTextureBlendMode(tex, sdlBlend(blend)) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // Records the mode asked for even when the fallback was set, so a refused mode is not
        // tried again at every draw.
        texture->sdlBlendMode = mode;
    }
}

// Tries the cheapest way first: drop the quad if out of view, split it by the texture's cells, cut
// it by the recorded cover, and only then send it whole.
void SdlRenderer::drawQuad(const Texture* texture, const TexturedVertex corners[4], BlendMode blend) {
    // Counted before any return, so a culled quad takes a number too and the two passes stay in
    // step.
    ++sequence_;
    if (outsideDrawingArea(corners, 4)) {
        ++stats_.culled;
        return;
    }
    blend = effectiveBlend(texture, corners, 4, blend);
    const TexturedVertex tris[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    // SDL turns an axis-aligned pair of triangles into a plain copy and then ignores a quarter-turned
    // texture mapping (a sprite rotated by 90 degrees): draw such quads one triangle at a time.
    const Vec2 edge = corners[1].position - corners[0].position;
    const Vec2 uvEdge = corners[1].texCoord - corners[0].texCoord;
    const bool axisAligned = std::fabs(edge.x) < 1e-3f || std::fabs(edge.y) < 1e-3f;
    // Compares the long axis of the bottom edge on screen and in the texture. An edge of (0, 50)
    // that maps to (1, 0) runs along y but along u, so the picture is turned.
    const bool turned = (std::fabs(edge.x) > std::fabs(edge.y)) != (std::fabs(uvEdge.x) > std::fabs(uvEdge.y));
    bool nearest = !linear_ || (texture && !texture->isLinearFilter());
    if (texture && !nearest && shortcuts_ && axisAligned && !turned) {
        // Drawn at its own pixel size (within a thousandth), a picture looks the same sampled nearest.
        const Vec2 side = corners[3].position - corners[0].position;
        const float texW = std::fabs(uvEdge.x) * static_cast<float>(texture->getPixelsWide());
        const float texH = std::fabs((corners[3].texCoord - corners[0].texCoord).y) *
                           static_cast<float>(texture->getPixelsHigh());
        // One component of each edge is practically zero here, so the sum is the edge's length
        // whichever way it runs: 32 units at scale 2 are 64 pixels, which match 64 texels.
        const float pixW = std::fabs(edge.x + edge.y) * scale_, pixH = std::fabs(side.x + side.y) * scale_;
        nearest = texW > 0.f && texH > 0.f && std::fabs(pixW - texW) <= 1e-3f * texW &&
                  std::fabs(pixH - texH) <= 1e-3f * texH;
    }
    if (nearest && linear_ && texture) ++stats_.nearest;
    // False means that nothing was drawn and the quad goes on to the next way.
    if (texture && shortcuts_ && !turned && texture->cellColumns() > 0 && drawCells(texture, corners, blend, nearest))
        return;
    // Exact zeros are asked for because drawPiece() rebuilds parts from the bounding box, which is
    // the quad itself only when it is upright.
    if (texture && shortcuts_ && !turned && evenlyTinted(corners) &&
        (corners[1].position - corners[0].position).y == 0.f && (corners[3].position - corners[0].position).x == 0.f) {
        drawPiece(texture, corners, blend, nearest, nullptr);
        return;
    }
    // What gets this far notes no cover, so it hides nothing in the frame; it can still be drawn
    // over.
    if (recording_) return;
    if (texture && axisAligned && turned) {
        drawGeometry(texture, tris, 3, blend, nearest);
        drawGeometry(texture, tris + 3, 3, blend, nearest);
        return;
    }
    // Quads the copy declines, such as unevenly tinted ones, go on as triangles.
    if (texture && axisAligned && softwareCopy_ && copyRectangle(texture, corners, blend, nearest)) return;
    drawGeometry(texture, tris, 6, blend, nearest);
}

void SdlRenderer::noteCover(const TexturedVertex q[4]) {
    const Box bounds = pixelBox(q);
    float minX = bounds.minX, maxX = bounds.maxX, minY = bounds.minY, maxY = bounds.maxY;
    const PixelRect area = drawingArea();
    // Pixels outside the clip are not painted, so they must not count as covered.
    minX = std::max(minX, static_cast<float>(area.x)), maxX = std::min(maxX, static_cast<float>(area.x + area.w));
    minY = std::max(minY, static_cast<float>(area.y)), maxY = std::min(maxY, static_cast<float>(area.y + area.h));
    // Written as a negation so that NaN returns here too, before the conversions to int.
    if (!(maxX > minX && maxY > minY)) return;
    const float t = static_cast<float>(kCoverTile);
    // Only tiles wholly inside count.
    const int x0 = std::max(0, static_cast<int>(std::ceil(minX / t))),
              x1 = std::min(coverColumns_, static_cast<int>(std::floor(maxX / t)));
    // Rounded inwards on both axes. Were a tile 32 pixels, a piece from 10 to 100 would cover
    // tiles 1 and 2 only: ceil(0.31) = 1 and floor(3.1) = 3, the end being excluded.
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY / t))),
              y1 = std::min(coverRows_, static_cast<int>(std::floor(maxY / t)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int& c = cover_[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverColumns_) +
                            static_cast<std::size_t>(x)];
            // A tile keeps the number of the last opaque draw over it, which hides every draw
            // numbered lower.
            c = std::max(c, sequence_);
        }
}

// Records cover during the occlusion pass, and otherwise draws the parts of an upright piece that
// no later draw covers. `whole` is the pixel box of the picture the piece was cut from, or null
// when the piece is the picture.
void SdlRenderer::drawPiece(const Texture* texture, const TexturedVertex q[4], BlendMode blend, bool nearest,
                            const Box* whole) {
    if (recording_) {
        // Only a draw that replaces what is below it can hide earlier draws.
        if (blend == BlendMode::None) noteCover(q);
        return;
    }
    const Box bounds = pixelBox(q);
    float minX = bounds.minX, maxX = bounds.maxX, minY = bounds.minY, maxY = bounds.maxY;
    const float t = static_cast<float>(kCoverTile);
    // Rounded outwards, unlike noteCover(): each tile the piece touches has to be asked. With
    // tiles of 32 pixels, 10 to 100 would touch tiles 0 to 3.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX / t))),
              x1 = std::min(coverColumns_, static_cast<int>(std::ceil(maxX / t)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY / t))),
              y1 = std::min(coverRows_, static_cast<int>(std::ceil(maxY / t)));
    // With no record for this frame, an empty piece or no tile in the grid, the piece goes out
    // uncut. The size test guards the index used in hidden().
    if (!useCover_ || !(maxX > minX && maxY > minY) || x1 <= x0 || y1 <= y0 ||
        cover_.size() != static_cast<std::size_t>(coverColumns_) * static_cast<std::size_t>(coverRows_)) {
        issuePiece(texture, q, blend, nearest, whole);
        return;
    }
    const auto hidden = [&](int x, int y) {
        // Strictly greater, so a draw is not hidden by its own record. The cells of one picture
        // share a number and do not hide each other either.
        return cover_[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverColumns_) +
                      static_cast<std::size_t>(x)] > sequence_;
    };
    bool any = false;
    // Looks for a single hidden tile first, so a piece with none is issued whole and no lists are
    // built.
    for (int y = y0; y < y1 && !any; ++y)
        for (int x = x0; x < x1 && !any; ++x) any = hidden(x, y);
    if (!any) {
        issuePiece(texture, q, blend, nearest, whole);
        return;
    }
    // The piece's corners, by side: pixel x (y) runs from the corner at minX (minY).
    int left = 0, top = 0;
    // A mirrored quad has its first corner on the right, so the sides are found by pixel position
    // and the texture coordinates are read from the corners found.
    for (int i = 1; i < 4; ++i) {
        if (pixelX(q[i].position) < pixelX(q[left].position)) left = i;
        if (pixelY(q[i].position) < pixelY(q[top].position)) top = i;
    }
    int right = 0, bottom = 0;
    for (int i = 1; i < 4; ++i) {
        if (pixelX(q[i].position) > pixelX(q[right].position)) right = i;
        if (pixelY(q[i].position) > pixelY(q[bottom].position)) bottom = i;
    }
    const float uLeft = q[left].texCoord.x, uRight = q[right].texCoord.x;
    const float vTop = q[top].texCoord.y, vBottom = q[bottom].texCoord.y;
    // Handed on with each part so that copyRectangle() rounds them all against the same box and
    // they meet.
    const Box box = whole ? *whole : Box{minX, minY, maxX, maxY};
    // Runs of visible tiles, one band of rows while the runs stay alike.
    std::vector<std::pair<int, int>> runs, previous;
    float bandTop = 0.f;
    // Issues the band gathered so far, one piece for each visible run, from bandTop down to
    // bandBottom.
    const auto flush = [&](float bandBottom) {
        for (const auto& [a, b] : previous) {
            // The outer tiles may reach past the piece, so the run is cut to its sides.
            const float px0 = std::max(minX, static_cast<float>(a) * t),
                        px1 = std::min(maxX, static_cast<float>(b) * t);
            const float py0 = bandTop, py1 = bandBottom;
            if (!(px1 > px0 && py1 > py0)) continue;
            TexturedVertex p[4];
            for (int i = 0; i < 4; ++i) {
                // Each corner stays on its own side, which keeps the corner order and any
                // mirroring.
                const bool atLeft = pixelX(q[i].position) <= minX, atTop = pixelY(q[i].position) <= minY;
                const float px = atLeft ? px0 : px1, py = atTop ? py0 : py1;
                // Texture coordinates follow the pixels in proportion: 25 pixels into a piece 100
                // wide with u from 0 to 1 gives 0.25.
                const float u = uLeft + (uRight - uLeft) * ((px - minX) / (maxX - minX));
                const float v = vTop + (vBottom - vTop) * ((py - minY) / (maxY - minY));
                // Turns pixels back into world units, since the drawing calls below apply the
                // projection again.
                p[i] = {{(px - offsetX_) / scale_, (static_cast<float>(outputH_) - py - offsetY_) / scale_},
                        {u, v},
                        q[i].color};
            }
            issuePiece(texture, p, blend, nearest, &box);
        }
    };
    // Runs one row past the last: that extra row has no runs and only flushes the final band.
    for (int y = y0; y <= y1; ++y) {
        runs.clear();
        if (y < y1) {
            for (int x = x0; x < x1;) {
                if (hidden(x, y)) {
                    ++x;
                    ++stats_.hidden;
                    continue;
                }
                int end = x + 1;
                while (end < x1 && !hidden(end, y)) ++end;
                // Half-open tile ranges: five tiles with the third hidden give (0, 2) and (3, 5).
                runs.emplace_back(x, end);
                x = end;
            }
        }
        // The first row only opens a band, at the piece's own top instead of the tile's edge.
        if (y == y0) {
            previous = runs;
            bandTop = minY;
            continue;
        }
        // Rows with the same runs stay in one band, so fewer and taller pieces are issued. Three
        // rows showing tiles 0 to 3 above one showing 0 and 1 make two pieces.
        if (y < y1 && runs == previous) continue;
        const float edge = y < y1 ? static_cast<float>(y) * t : maxY;
        flush(edge);
        previous = runs;
        bandTop = edge;
    }
}

void SdlRenderer::issuePiece(const Texture* texture, const TexturedVertex q[4], BlendMode blend, bool nearest,
                             const Box* whole) {
    // A part cut from a visible quad can itself lie outside the drawing area.
    if (outsideDrawingArea(q, 4)) return;
    if (softwareCopy_ && copyRectangle(texture, q, blend, nearest, whole)) return;
    const TexturedVertex tris[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    drawGeometry(texture, tris, 6, blend, nearest);
}

// Splits an upright quad by the texture's cells: clear runs are left out, opaque ones are copied
// and the rest is blended. Each return of false comes before anything is drawn, so the caller can
// still draw the quad whole.
bool SdlRenderer::drawCells(const Texture* texture, const TexturedVertex c[4], BlendMode blend, bool nearest) {
    // A copy without blending writes clear texels too, so leaving those cells out would change its
    // result.
    if (blend != BlendMode::Alpha && blend != BlendMode::Premultiplied) return false;
    const Vec2 uv0 = c[0].texCoord, uv1 = c[1].texCoord, uv3 = c[3].texCoord;
    const float du = uv1.x - uv0.x, dv = uv3.y - uv0.y;
    // The texture area must be an upright rectangle as well, and du and dv must not be near zero
    // because at() divides by them.
    if (std::fabs(uv1.y - uv0.y) > 1e-6f || std::fabs(uv3.x - uv0.x) > 1e-6f || std::fabs(du) < 1e-6f ||
        std::fabs(dv) < 1e-6f || std::fabs((c[2].texCoord - uv1).x) > 1e-6f ||
        std::fabs((c[2].texCoord - uv3).y) > 1e-6f)
        return false;
    if (!evenlyTinted(c)) return false;
    const float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    // The area in texels, sorted, so mirrored pictures take the same path.
    const float ua = std::min(uv0.x, uv1.x) * tw, ub = std::max(uv0.x, uv1.x) * tw;
    const float va = std::min(uv0.y, uv3.y) * th, vb = std::max(uv0.y, uv3.y) * th;
    const float cs = static_cast<float>(Texture::kCellSize);
    // Part cells count. Were a cell 16 texels, texels 10 to 40 would touch columns 0 to 2; the
    // clamp keeps coordinates beyond the texture inside the grid.
    const int col0 = std::clamp(static_cast<int>(std::floor(ua / cs)), 0, texture->cellColumns());
    const int col1 = std::clamp(static_cast<int>(std::ceil(ub / cs)), 0, texture->cellColumns());
    const int row0 = std::clamp(static_cast<int>(std::floor(va / cs)), 0, texture->cellRows());
    const int row1 = std::clamp(static_cast<int>(std::ceil(vb / cs)), 0, texture->cellRows());
    const Vec2 p0 = c[0].position, alongU = c[1].position - p0, alongV = c[3].position - p0;
    // Only an exactly upright quad: there the pieces' corners that meet another piece's side lie
    // exactly on it, so no pixel falls between them.
    if (alongU.y != 0.f || alongV.x != 0.f) return false;
    // One formula for every corner, so runs that meet share their edges exactly.
    const auto at = [&](float u, float v) {
        return p0 + alongU * ((u / tw - uv0.x) / du) + alongV * ((v / th - uv0.y) / dv);
    };
    // Only alpha matters: a colour tint leaves an opaque cell opaque.
    const bool untinted = c[0].color.a >= 1.f;
    const Box whole = pixelBox(c);
    for (int row = row0; row < row1; ++row) {
        const float v0 = std::max(va, static_cast<float>(row) * cs),
                    v1 = std::min(vb, static_cast<float>(row + 1) * cs);
        if (v1 <= v0) continue;
        for (int col = col0; col < col1;) {
            const Texture::Cover cover = texture->cellCover(col, row);
            int end = col + 1;
            while (end < col1 && texture->cellCover(end, row) == cover) ++end;
            const float u0 = std::max(ua, static_cast<float>(col) * cs),
                        u1 = std::min(ub, static_cast<float>(end) * cs);
            // Moved on before the checks below, so skipping a run cannot repeat it.
            col = end;
            if (cover == Texture::Cover::Clear || u1 <= u0) continue;
            TexturedVertex q[4];
            for (int i = 0; i < 4; ++i) {
                // A corner at the low side of the area takes the run's low side, otherwise its
                // high side. The thousandth of a texel absorbs rounding in the multiplication.
                const float u = c[i].texCoord.x * tw <= ua + 1e-3f ? u0 : u1;
                const float v = c[i].texCoord.y * th <= va + 1e-3f ? v0 : v1;
                q[i] = {at(u, v), {u / tw, v / th}, c[i].color};
            }
            if (outsideDrawingArea(q, 4)) {
                ++stats_.culled;
                continue;
            }
            // The solid inside of a picture with soft edges is copied and can hide what lies
            // below; only its mixed cells need blending.
            const BlendMode mode = cover == Texture::Cover::Opaque && untinted ? BlendMode::None : blend;
            if (mode == BlendMode::None) ++stats_.opaque;
            drawPiece(texture, q, mode, nearest, &whole);
        }
    }
    return true;
}

namespace {
// One axis of keepVisibleTexels: texels [start, start + count) drawn over [at, at + size), mirrored
// when `flipped`, cut to the texels that cover [0, limit).
bool visibleSpan(int& start, int& count, float& at, float& size, bool flipped, float limit) {
    // Ten texels drawn over 100 pixels from -35 with a limit of 50: each covers 10 pixels, first =
    // 3 and last = 9, so six texels remain, drawn from -5 over 60 pixels. The start moves by 3, or
    // by 10 - 9 = 1 when mirrored.
    const float perTexel = size / static_cast<float>(count);
    const float from = std::max(at, 0.f), to = std::min(at + size, limit);
    // Also false when NaN makes a comparison fail.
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
bool SdlRenderer::copyRectangle(const Texture* texture, const TexturedVertex c[4], BlendMode blend, bool nearest,
                                const Box* whole) {
    // False leaves the quad to the triangle path. True means it is dealt with, which includes the
    // cases below where there is nothing to draw.
    if (!evenlyTinted(c)) return false;
    const Vec2 side = c[2].position - c[1].position;
    if (std::fabs(side.x) >= 1e-3f && std::fabs(side.y) >= 1e-3f) return false;
    SDL_Texture* tex = texture->sdlTexture();
    if (!tex) return true;

    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    float minU = 1.f, maxU = 0.f, minV = 1.f, maxV = 0.f;
    int left = 0, top = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = pixelX(c[i].position);
        const float y = pixelY(c[i].position);
        // Reported as dealt with, so the triangle path is not tried for it.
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
    // The texture area in whole texels: u from 0.25 to 0.75 of 64 texels starts at 16 and is 32
    // wide.
    SDL_Rect src{static_cast<int>(std::lround(minU * tw)), static_cast<int>(std::lround(minV * th)),
                 static_cast<int>(std::lround((maxU - minU) * tw)), static_cast<int>(std::lround((maxV - minV) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    if (whole) {
        // SDL cuts a position and a size to whole pixels each on its own, so two pieces side by
        // side could leave a gap: the pieces share the whole picture's cut rectangle instead.
        const float x0 = std::trunc(whole->minX), w = std::trunc(whole->maxX - whole->minX);
        const float y0 = std::trunc(whole->minY), hh = std::trunc(whole->maxY - whole->minY);
        // A box from 10.6 to 110.9 is cut to start 10 and width 100. An edge halfway, at 60.75,
        // becomes 10 + 50 = 60 for the piece on either side of it.
        const auto mapX = [&](float x) { return x0 + std::round((x - whole->minX) / (whole->maxX - whole->minX) * w); };
        const auto mapY = [&](float y) {
            return y0 + std::round((y - whole->minY) / (whole->maxY - whole->minY) * hh);
        };
        minX = mapX(minX), maxX = mapX(maxX), minY = mapY(minY), maxY = mapY(maxY);
        // A piece that rounds to no pixels is left out; its neighbours share the edge it collapsed
        // to.
        if (maxX <= minX || maxY <= minY) return true;
    }
    SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
    int flip = SDL_FLIP_NONE;
    // The leftmost (topmost) corner carries the largest u (v) when the picture is mirrored.
    if (c[left].texCoord.x > 0.5f * (minU + maxU)) flip |= SDL_FLIP_HORIZONTAL;
    if (c[top].texCoord.y > 0.5f * (minV + maxV)) flip |= SDL_FLIP_VERTICAL;
    // The software renderer scales the whole destination into a surface of its own before it
    // clips: a backdrop stretched over a tall narrow frame (1 x 16384) made a 1.6 GB one. A copy far
    // larger than the frame is cut to the whole texels that reach it. Ordinary copies are left
    // as they are: a cut one samples its texels at a slightly different phase.
    const float outW = static_cast<float>(outputWidth()), outH = static_cast<float>(outputHeight());
    // The limit is four frames plus 1048576 pixels: for 1280 x 720 that is 4734976. Worked in
    // double because the destination's area can be huge.
    if (static_cast<double>(dst.w) * dst.h > 4.0 * outW * outH + double{1 << 20} &&
        !keepVisibleTexels(src, dst, flip, outW, outH))
        return true;

    // The copy goes to SDL at once, so triangles queued earlier have to go first or they would
    // land on top of it.
    flushTriangles();
    setTextureState(texture, tex, nearest, blend);
    const Uint8 r = toByte(c[0].color.r), g = toByte(c[0].color.g), b = toByte(c[0].color.b), a = toByte(c[0].color.a);
    const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
    if (tinted) {
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
    }
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.drawn;
    stats_.pixels += static_cast<double>(dst.w) * dst.h * visibleShare(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // Colour and alpha modulation stay with the texture, and an untinted copy does not set them,
    // so they are put back to neutral.
    if (tinted) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    return true;
}

void SdlRenderer::drawTriangles(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend) {
    ++sequence_;
    // Numbered like quads, but a triangle list notes no cover and is not cut by it.
    if (count < 3 || recording_) return;
    if (outsideDrawingArea(vertices, count)) {
        ++stats_.culled;
        return;
    }
    drawGeometry(texture, vertices, count, effectiveBlend(texture, vertices, count, blend),
                 !linear_ || (texture && !texture->isLinearFilter()));
}

void SdlRenderer::drawGeometry(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend,
                               bool nearest) {
    if (count < 3) return;
    SDL_Texture* tex = texture ? texture->sdlTexture() : nullptr;
    if (texture && !tex) return;
    // One SDL call takes one texture, blend and filter, so any difference sends the batch first.
    // Draws therefore keep their order.
    if (!vertices_.empty() &&
        (tex != batchTex_ || texture != batchTexture_ || blend != batchBlend_ || nearest != batchNearest_))
        flushTriangles();
    // Where this draw begins in the batch, so that it can be taken out again below.
    const std::size_t first = vertices_.size();
    vertices_.resize(first + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TexturedVertex& s = vertices[i];
        SDL_Vertex& d = vertices_[first + static_cast<std::size_t>(i)];
        d.position.x = pixelX(s.position);
        d.position.y = pixelY(s.position);
        d.color = {toByte(s.color.r), toByte(s.color.g), toByte(s.color.b), toByte(s.color.a)};
        // The software backend turns positions into ints and reads outside the texture for
        // coordinates past its edges; a frame from a damaged sheet (offset 1e30, NaN) must not
        // reach it. Nothing drawn 16 million pixels away can be seen anyway.
        constexpr float kFarthest = 16777216.f;
        // The negated comparisons catch NaN as well as far positions.
        if (!(std::fabs(d.position.x) < kFarthest) || !(std::fabs(d.position.y) < kFarthest) ||
            !std::isfinite(s.texCoord.x) || !std::isfinite(s.texCoord.y)) {
            // Drops this whole draw and keeps the earlier ones, whose batch state has not been
            // overwritten yet.
            vertices_.resize(first);
            return;
        }
        d.tex_coord.x = std::clamp(s.texCoord.x, 0.f, 1.f);
        d.tex_coord.y = std::clamp(s.texCoord.y, 0.f, 1.f);
    }
    batchTexture_ = texture;
    batchTex_ = tex;
    batchBlend_ = blend;
    batchNearest_ = nearest;
    ++stats_.drawn;
    double area = 0;
    const SDL_Vertex* drawn = vertices_.data() + first;
    float minX = drawn[0].position.x, maxX = minX, minY = drawn[0].position.y, maxY = minY;
    for (int i = 0; i + 2 < count; i += 3) {
        const SDL_FPoint a = drawn[i].position, b = drawn[i + 1].position, c = drawn[i + 2].position;
        // Half the cross product of two sides: (0, 0), (4, 0), (0, 3) gives 0.5 * 12 = 6 pixels.
        area += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        for (const SDL_FPoint& p : {a, b, c})
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
            maxY = std::max(maxY, p.y);
    }
    // An estimate: the visible share of the list's bounding box stands for all its triangles.
    stats_.pixels += area * visibleShare(minX, minY, maxX, maxY);
    // A list that is not whole triangles would shift every triangle after it, and SDL's software
    // renderer reads pairs of triangles across a whole list as rectangles to copy (see drawQuad):
    // there each draw keeps a list of its own.
    if (count % 3 != 0 || softwareCopy_) flushTriangles();
}

// Has to run before anything that changes SDL's state or draws past the batch. With nothing queued
// it costs one test, so callers need not check.
void SdlRenderer::flushTriangles() {
    if (vertices_.empty()) return;
    // Textured triangles blend by the texture's mode, flat ones by the renderer's draw mode, so
    // each case sets its own.
    if (batchTex_) {
        setTextureState(batchTexture_, batchTex_, batchNearest_, batchBlend_);
    } else if (SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batchBlend_)) != 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, batchTex_, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    vertices_.clear();
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    const int h = outputH_;
    const float x0 = worldRect.getMinX() * scale_ + offsetX_;
    const float x1 = worldRect.getMaxX() * scale_ + offsetX_;
    // Pixel y runs downwards, so the top comes from the rectangle's largest y: in 600 pixels at
    // scale 1 without offset, y from 100 to 200 becomes 400 to 500.
    const float y0 = static_cast<float>(h) - (worldRect.getMaxY() * scale_ + offsetY_);
    const float y1 = static_cast<float>(h) - (worldRect.getMinY() * scale_ + offsetY_);
    PixelRect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    // Worked from the rounded edges, not from a rounded width, so rectangles that share an edge
    // still meet.
    r.w = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
    if (!clips_.empty() || viewportClips_) {
        const PixelRect& o = clips_.empty() ? viewport_ : clips_.back();
        const int nx = std::max(r.x, o.x), ny = std::max(r.y, o.y);
        const int mx = std::min(r.x + r.w, o.x + o.w), my = std::min(r.y + r.h, o.y + o.h);
        // Rectangles that do not overlap give a size of zero, which is pushed all the same: each
        // pop must find its own entry.
        r = {nx, ny, std::max(0, mx - nx), std::max(0, my - ny)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClipRect() {
    // A pop without a push changes nothing.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // The queued triangles belong to the old clip and must be drawn under it.
    flushTriangles();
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
    // Brings queued triangles into the picture before it is read.
    flushTriangles();
    SDL_RenderFlush(renderer_);
    width = outputWidth();
    height = outputHeight();
    // Four bytes a pixel and rows without padding. On failure the result is empty, though width
    // and height are set.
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
    // The surface uses the vector's memory without copying it, so the vector has to outlive the
    // surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log::error("Cannot save the screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
