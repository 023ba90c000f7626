#pragma once
// An image uploaded for drawing. Its content size is its pixel size divided by the director's
// content scale factor, so a sprite scaled by k*f shows at k times its pixel size in design units.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Texture : public Ref {
public:
    // Decodes an image file (PNG and what SDL_image reads); nullptr and one log line on failure.
    static Texture* createFromFile(const std::string& path);
    // Decodes an encoded image held in memory (e.g. a particle file's embedded image).
    static Texture* createFromEncodedImage(const void* bytes, std::size_t length, const std::string& name);
    // Straight RGBA8 pixels, top row first.
    static Texture* createFromRGBA(int width, int height, const void* pixels, const std::string& name);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const;
    const std::string& getName() const { return name_; }
    // Alpha of the decoded pixel (x, y), top row first; 0 outside the image.
    int alphaAt(int x, int y) const;

    // The SDL texture for the current renderer, created on first use (render backend only).
    SDL_Texture* sdlTexture() const;

protected:
    Texture() = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    SDL_Surface* surface_ = nullptr;
    mutable SDL_Texture* texture_ = nullptr;
    mutable void* textureOwner_ = nullptr;
    mutable unsigned long long textureGeneration_ = 0;
    bool linearFilter_ = true;

public:
    // Nearest-neighbour sampling when false (pixel-exact tests, pixel art).
    void setLinearFilter(bool linear) { linearFilter_ = linear; }
    // Takes ownership of an RGBA32 surface (SDL_PIXELFORMAT_RGBA32).
    static Texture* createFromSurface(SDL_Surface* surface, const std::string& name);
};

// Textures by asset name, loaded once through the asset search path.
class TextureCache {
public:
    static TextureCache& getInstance();
    // nullptr (and one log line naming the file) when the image cannot be found or decoded.
    Texture* addImage(const std::string& assetName);
    void removeAllTextures();
    // Drops the textures nothing but the cache holds (the director does so once a covered scene
    // has gone, so that the pictures of levels left behind do not pile up).
    void removeUnusedTextures();
    std::size_t textureCount() const;
};

}  // namespace engine
