#include "engine/render/Texture.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <map>
#include <set>

namespace engine {

namespace {
SDL_Surface* toRGBA(SDL_Surface* decoded) {
    if (!decoded)
        return nullptr;
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32)
        return decoded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    return converted;
}
} // namespace

Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
    surface = toRGBA(surface);
    if (!surface)
        return nullptr;
    auto* t = new Texture();
    t->surface_ = surface;
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->name_ = name;
    t->autorelease();
    return t;
}

Texture* Texture::createFromFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        log::error("Cannot decode image " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return createFromSurface(s, path);
}

Texture* Texture::createFromEncodedImage(const void* bytes, std::size_t length, const std::string& name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        log::error("Cannot decode image " + name + ": " + IMG_GetError());
        return nullptr;
    }
    return createFromSurface(s, name);
}

Texture* Texture::createFromRGBA(int width, int height, const void* pixels, const std::string& name) {
    if (width <= 0 || height <= 0 || !pixels)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
        SDL_memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                   src + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
    return createFromSurface(s, name);
}

Texture::~Texture() {
    // A texture of an older view went with its SDL renderer.
    if (texture_ && textureGeneration_ == SdlRenderer::currentGeneration())
        SDL_DestroyTexture(texture_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

int Texture::alphaAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return row[x * 4 + 3];
}

Size Texture::getContentSize() const {
    const float f = Director::getInstance().getContentScaleFactor();
    return {static_cast<float>(width_) / f, static_cast<float>(height_) / f};
}

SDL_Texture* Texture::sdlTexture() const {
    SdlRenderer* r = SdlRenderer::current();
    if (!r || !surface_)
        return nullptr;
    if (texture_ && textureGeneration_ == r->generation())
        return texture_;
    texture_ = SDL_CreateTextureFromSurface(r->sdl(), surface_);
    textureOwner_ = r->sdl();
    textureGeneration_ = r->generation();
    if (!texture_)
        log::error("Cannot upload texture " + name_ + ": " + SDL_GetError());
    return texture_;
}

// --- TextureCache ------------------------------------------------------------------------------

namespace {
struct CacheState {
    std::map<std::string, RefPtr<Texture>> textures;
    std::set<std::string> missing;
};
CacheState& cacheState() {
    static CacheState* state = new CacheState();
    return *state;
}
} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& assetName) {
    CacheState& s = cacheState();
    auto it = s.textures.find(assetName);
    if (it != s.textures.end())
        return it->second.get();
    const std::string path = FileUtils::getInstance().fullPathForFilename(assetName);
    Texture* t = path.empty() ? nullptr : Texture::createFromFile(path);
    if (!t) {
        // One line per missing name, not one per frame.
        if (s.missing.insert(assetName).second)
            log::error("Missing image: " + assetName);
        return nullptr;
    }
    s.textures[assetName] = t;
    return t;
}

void TextureCache::removeUnusedTextures() {
    auto& textures = cacheState().textures;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures.erase(it);
        else
            ++it;
    }
}

std::size_t TextureCache::textureCount() const {
    return cacheState().textures.size();
}

void TextureCache::removeAllTextures() {
    cacheState().textures.clear();
    cacheState().missing.clear();
}

} // namespace engine
