// SPDX-License-Identifier: MIT
#pragma once
// An image uploaded for drawing. Its content size is its pixel size divided by the director's
// content scale factor, so a sprite scaled by k*f shows at k times its pixel size in design units.
//
// A picture read from a file lets go of its decoded pixels once the renderer holds its copy, and
// decodes the file again only if the renderer is lost or someone reads its pixels.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Texture : public Ref {
public:
    // Decodes an image file (PNG and what SDL_image reads); nullptr and one log line on failure.
    static Texture* createFromFile(const std::string& path);
    // Whether the file decodes as a picture; nothing of it is kept.
    static bool isReadableImage(const std::string& path);
    // The largest side, in pixels, of a picture made into a texture: the texture limit of many
    // phones. A larger one is refused, a PNG by its header before any pixel is decoded.
    static constexpr int kMaxSide = 4096;
    // The pixel size a PNG's header (IHDR) gives, false when the bytes do not start a PNG.
    static bool pngSize(const void* bytes, std::size_t length, std::uint32_t& width, std::uint32_t& height);
    // Why a picture of this size cannot be a texture here ("" when it can): above kMaxSide, or
    // above what the current renderer takes.
    static std::string sizeProblem(std::uint32_t width, std::uint32_t height);
    // Decodes an encoded image held in memory (e.g. a particle file's embedded image).
    static Texture* createFromEncodedImage(const void* bytes, std::size_t length, const std::string& name);
    // Straight RGBA8 pixels, top row first.
    static Texture* createFromRGBA(int width, int height, const void* pixels, const std::string& name);
    // Takes ownership of a surface of any format (converted to SDL_PIXELFORMAT_RGBA32).
    static Texture* createFromSurface(SDL_Surface* surface, const std::string& name);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const;
    const std::string& getName() const { return name_; }
    // Every pixel fully opaque: drawn untinted it needs no blending.
    bool isOpaque() const { return opaque_; }
    // Bytes of one RGBA copy of the picture.
    std::size_t byteSize() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }
    // Whether the decoded pixels are held (besides the renderer's copy).
    bool holdsPixels() const { return surface_ != nullptr; }

    // A big picture with transparent parts is cut into square cells, each known to be wholly
    // clear, wholly opaque or mixed (counting the texel around it, which smooth sampling reaches),
    // so the renderer can skip the clear ones and copy the opaque ones without blending.
    enum class Cover : std::uint8_t { Clear, Opaque, Mixed };
    static constexpr int kCellSize = 64;
    int cellColumns() const { return cellColumns_; }
    int cellRows() const { return cellRows_; }
    Cover cellCover(int column, int row) const {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cellColumns_) +
                      static_cast<std::size_t>(column)];
    }

    // Alpha of the decoded pixel (x, y), top row first; 0 outside the image. A picture whose
    // pixels are read keeps them from then on.
    int alphaAt(int x, int y) const;

    // Nearest-neighbour sampling always when false (pixel-exact tests, pixel art); when true the
    // renderer samples smoothly wherever the picture is scaled.
    void setLinearFilter(bool linear) { linearFilter_ = linear; }
    bool isLinearFilter() const { return linearFilter_; }

    // The SDL texture for the current renderer, made on first use (render backend only).
    SDL_Texture* sdlTexture() const;
    // Whether the current renderer has this picture already.
    bool isUploaded() const;
    // Render backend bookkeeping: the scale and blend mode last set on the SDL texture.
    mutable int sdlScaleMode = -1;
    mutable int sdlBlendMode = -1;

protected:
    Texture() = default;

private:
    friend class TextureCache;
    // Decodes and sorts the pixels (opacity, cells) without touching anything shared, so it can
    // run on another thread; nullptr and `error` set on failure. Not autoreleased.
    static Texture* decodeFile(const std::string& path, std::string& error);
    bool adoptSurface(SDL_Surface* surface);
    bool ensurePixels() const;
    void classifyCells();

    int width_ = 0;
    int height_ = 0;
    std::string name_;
    // The file the pixels can be decoded from again; empty for pictures made in memory.
    std::string source_;
    mutable SDL_Surface* surface_ = nullptr;
    mutable bool keepPixels_ = false;
    mutable SDL_Texture* texture_ = nullptr;
    mutable std::uint64_t textureGeneration_ = 0;
    bool linearFilter_ = true;
    bool opaque_ = false;
    int cellColumns_ = 0;
    int cellRows_ = 0;
    std::vector<Cover> cells_;
};

// Textures by asset name, loaded once through the asset search path. Pictures no screen uses any
// more stay, up to a budget of bytes, so that going to the next level or playing one again does
// not decode them anew; past the budget the least recently asked for go first.
class TextureCache {
public:
    static TextureCache& getInstance();
    // nullptr (and one log line naming the file) when the image cannot be found or decoded.
    Texture* addImage(const std::string& assetName);
    // Starts decoding these pictures on worker threads, so that a screen built next (the next
    // level, while a result shows) finds them ready; addImage waits for one still being decoded.
    void preload(const std::vector<std::string>& assetNames);
    // Hands one picture decoded ahead to the renderer, if one waits: the director calls it after
    // each drawn frame, so that the next screen's first frame does not upload them all at once.
    // Whether one was uploaded.
    bool uploadAhead();
    void removeAllTextures();
    // Drops the textures nothing but the cache holds beyond the budget, least recently asked for
    // first, so that the pictures of levels left behind do not pile up.
    void removeUnusedTextures();
    // The same one texture at a time, so that no frame frees them all (the director drops one a
    // frame once a covered scene has gone): beginTrim() takes the pictures unused by then, and
    // each trimOne() drops the least recently asked for while over the budget, false when done.
    // Pictures decoded ahead after beginTrim() are not among them: they are for the next screen.
    void beginTrim();
    bool trimOne();
    std::size_t textureCount() const;
    bool contains(const std::string& assetName) const;
    // Bytes (one RGBA copy each) of the pictures nothing but the cache holds.
    std::size_t unusedBytes() const;
    void setUnusedBudget(std::size_t bytes);
    std::size_t unusedBudget() const;
    static constexpr std::size_t kDefaultUnusedBudget = 24u << 20;
};

}  // namespace engine
