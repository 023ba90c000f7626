// SPDX-License-Identifier: MIT
#include "engine/render/Texture.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <set>

namespace engine {

namespace {
// Decodes pictures into RGBA surfaces, uploads them to SDL when first drawn, and caches them by
// asset name. loadBounded limits the size, adoptSurface takes the pixels and sorts them into cells
// by alpha, and sdlTexture makes the SDL texture again whenever the renderer generation changes.
// TextureCache finds or decodes pictures, can decode ahead through futures, and drops the least
// recently used ones that nobody else holds. The cache state has no lock: a worker writes only to
// its own Decoding, and the maps belong to the calling thread.
SDL_Surface* toRGBA(SDL_Surface* decoded) {
    if (!decoded) return nullptr;
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // The input surface is used up on each path, even when the conversion fails, so callers must
    // not free it afterwards.
    SDL_FreeSurface(decoded);
    return converted;
}

// "" when both sides are within `limit`, else what is wrong.
std::string sideProblem(std::uint32_t width, std::uint32_t height, std::uint32_t limit) {
    if (width <= limit && height <= limit) return "";
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " + std::to_string(limit) +
           " a texture may have on a side";
}

// Decodes the picture `rw` holds (closing it), unless its header or its decoded size is above
// the fixed bound (the renderer's own is the main thread's to ask); nullptr and `error` set otherwise.
SDL_Surface* loadBounded(SDL_RWops* rw, std::string& error) {
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    // pngSize needs 24 bytes: width at byte 16 and height at byte 20, four bytes each. A shorter
    // read is not taken for a PNG and goes on to the decoder.
    std::uint8_t head[24] = {};
    const std::size_t got = SDL_RWread(rw, head, 1, sizeof head);
    std::uint32_t w = 0, h = 0;
    if (Texture::pngSize(head, got, w, h)) {
        // Refusing by the header avoids allocating memory for the pixels of a huge picture.
        error = sideProblem(w, h, Texture::kMaxSide);
        if (!error.empty()) {
            SDL_RWclose(rw);
            return nullptr;
        }
    }
    // The header read moved the position, and the decoder has to start from the first byte.
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        error = SDL_GetError();
        SDL_RWclose(rw);
        return nullptr;
    }
    // The 1 makes SDL_image close rw, on failure too, so nothing below may close it again.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        error = IMG_GetError();
        return nullptr;
    }
    // Formats other than PNG are only known once decoded.
    error = sideProblem(static_cast<std::uint32_t>(s->w), static_cast<std::uint32_t>(s->h), Texture::kMaxSide);
    if (!error.empty()) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool everyPixelOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may be larger than width * 4.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
}  // namespace

// Takes ownership of the surface. When it returns false, toRGBA has already freed it, so the
// caller has nothing to clean up.
bool Texture::adoptSurface(SDL_Surface* surface) {
    surface = toRGBA(surface);
    if (!surface) return false;
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    opaque_ = everyPixelOpaque(surface);
    // Small pictures gain nothing from cells: a quad costs more than the pixels it saves.
    if (!opaque_ && width_ * height_ >= 4 * kCellSize * kCellSize) classifyCells();
    return true;
}

// Marks each cell by its alpha: Clear when all texels are fully transparent, Opaque when all are
// fully opaque, Mixed otherwise. The one-texel border around a cell counts as part of it.
void Texture::classifyCells() {
    const int cs = kCellSize;
    // Rounds up so that a partial cell at the edge is kept: if cells were 32 wide, a width of 100
    // would give (100 + 31) / 32 = 4 columns.
    cellColumns_ = (width_ + cs - 1) / cs;
    cellRows_ = (height_ + cs - 1) / cs;
    const std::size_t columns = static_cast<std::size_t>(cellColumns_);
    // Both flags start at 1 and are only ever ANDed, so one row that breaks the rule settles the
    // cell for good.
    std::vector<std::uint8_t> clear(columns * static_cast<std::size_t>(cellRows_), 1);
    std::vector<std::uint8_t> full(clear.size(), 1);
    for (int y = 0; y < height_; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        // A cell hears about the texels around it too, which smooth sampling reaches.
        const int cy = y / cs;
        // With 32-texel cells, row 32 belongs to cell row 1 and also counts for row 0, and row 31
        // also counts for row 1. The picture's outer edges have no neighbour to tell.
        const int rowLow = y % cs == 0 && y > 0 ? cy - 1 : cy;
        const int rowHigh = y % cs == cs - 1 ? std::min(cellRows_ - 1, cy + 1) : cy;
        for (std::size_t c = 0; c < columns; ++c) {
            const int x0 = std::max(0, static_cast<int>(c) * cs - 1);
            // With 32-texel cells, column 1 scans x from 31 up to and including 64, one texel
            // beyond each side.
            const int x1 = std::min(width_, static_cast<int>(c + 1) * cs + 1);
            std::uint8_t lo = 255, hi = 0;
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t a = row[x * 4 + 3];
                lo = std::min(lo, a);
                hi = std::max(hi, a);
            }
            for (int r = rowLow; r <= rowHigh; ++r) {
                clear[static_cast<std::size_t>(r) * columns + c] &= static_cast<std::uint8_t>(hi == 0);
                full[static_cast<std::size_t>(r) * columns + c] &= static_cast<std::uint8_t>(lo == 255);
            }
        }
    }
    cells_.resize(clear.size());
    for (std::size_t i = 0; i < clear.size(); ++i)
        cells_[i] = clear[i] ? Cover::Clear : full[i] ? Cover::Opaque : Cover::Mixed;
}

// Owns the surface from the call on, whether or not it succeeds. No source path is set, so the
// pixels stay in memory after upload.
Texture* Texture::createFromSurface(SDL_Surface* surface, const std::string& name) {
    auto* t = new Texture();
    if (!t->adoptSurface(surface)) {
        delete t;
        return nullptr;
    }
    t->name_ = name;
    t->autorelease();
    return t;
}

bool Texture::pngSize(const void* bytes, std::size_t length, std::uint32_t& width, std::uint32_t& height) {
    static const std::uint8_t kSignature[12] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    if (length < 24 || SDL_memcmp(b, kSignature, sizeof kSignature) != 0 || SDL_memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    const auto bigEndian = [b](std::size_t at) {
        // The bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640, whatever the byte order of the machine.
        return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

std::string Texture::sizeProblem(std::uint32_t width, std::uint32_t height) {
    std::uint32_t limit = kMaxSide;
    // Without a current renderer, or when it reports no positive limit, the fixed bound alone
    // applies.
    if (const SdlRenderer* r = SdlRenderer::current(); r && r->maxTextureSide() > 0)
        limit = std::min(limit, static_cast<std::uint32_t>(r->maxTextureSide()));
    return sideProblem(width, height, limit);
}

// Also runs on preload's workers, so it asks nothing of the renderer and reports through `error`
// instead of logging. The texture comes back without autorelease; the caller must do that or
// delete it.
Texture* Texture::decodeFile(const std::string& path, std::string& error) {
    SDL_Surface* s = loadBounded(SDL_RWFromFile(path.c_str(), "rb"), error);
    if (!s) {
        error = "Cannot decode image " + path + ": " + error;
        return nullptr;
    }
    auto* t = new Texture();
    if (!t->adoptSurface(s)) {
        error = "Cannot convert image " + path + ": " + SDL_GetError();
        delete t;
        return nullptr;
    }
    t->name_ = path;
    // The path lets ensurePixels decode the file again, which is what allows sdlTexture to free
    // the pixels after an upload.
    t->source_ = path;
    return t;
}

Texture* Texture::createFromFile(const std::string& path) {
    std::string error;
    Texture* t = decodeFile(path, error);
    if (!t) {
        log::error(error);
        return nullptr;
    }
    t->autorelease();
    return t;
}

// Does a full decode and throws the result away, so it costs as much as loading. The reason for a
// failure is not logged.
bool Texture::isReadableImage(const std::string& path) {
    std::string error;
    SDL_Surface* s = loadBounded(SDL_RWFromFile(path.c_str(), "rb"), error);
    if (s) SDL_FreeSurface(s);
    return s != nullptr;
}

Texture* Texture::createFromEncodedImage(const void* bytes, std::size_t length, const std::string& name) {
    std::string error;
    // Decoding finishes inside this call, so the caller's bytes need not outlive it.
    SDL_Surface* s = loadBounded(SDL_RWFromConstMem(bytes, static_cast<int>(length)), error);
    if (!s) {
        log::error("Cannot decode image " + name + ": " + error);
        return nullptr;
    }
    return createFromSurface(s, name);
}

Texture* Texture::createFromRGBA(int width, int height, const void* pixels, const std::string& name) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    // Copied row by row because the source is tightly packed while the surface's rows are pitch
    // bytes apart.
    for (int y = 0; y < height; ++y)
        SDL_memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, src + static_cast<std::size_t>(y) * width * 4,
                   static_cast<std::size_t>(width) * 4);
    return createFromSurface(s, name);
}

Texture::~Texture() {
    // A texture of an older view went with its SDL renderer.
    if (texture_ && textureGeneration_ == SdlRenderer::currentGeneration()) {
        // Triangles still queued may use this texture, so they are flushed before it is destroyed.
        if (SdlRenderer* r = SdlRenderer::current()) r->flushTriangles();
        SDL_DestroyTexture(texture_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::ensurePixels() const {
    if (surface_) return true;
    if (source_.empty()) return false;
    std::string error;
    // toRGBA passes a null surface through, so a failed decode reaches the check below with its
    // reason in `error`.
    SDL_Surface* s = toRGBA(loadBounded(SDL_RWFromFile(source_.c_str(), "rb"), error));
    if (!s || s->w != width_ || s->h != height_) {
        // The file changed or went since it was first read: draw nothing rather than the wrong thing.
        log::error("Cannot decode image " + source_ + " again: " + (s ? "its size changed" : error));
        if (s) SDL_FreeSurface(s);
        return false;
    }
    surface_ = s;
    return true;
}

int Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // From now on sdlTexture keeps the pixels; otherwise a lookup after an upload would have to
    // decode the file again. Points outside the picture return before this and count as
    // transparent.
    keepPixels_ = true;
    if (!ensurePixels()) return 0;
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return row[x * 4 + 3];
}

Size Texture::getContentSize() const {
    const float f = Director::getInstance().getContentScaleFactor();
    return {static_cast<float>(width_) / f, static_cast<float>(height_) / f};
}

// Uploads on first use and returns the same SDL texture until the renderer generation changes. A
// failed upload leaves texture_ null, so the next call tries again.
SDL_Texture* Texture::sdlTexture() const {
    SdlRenderer* r = SdlRenderer::current();
    if (!r) return nullptr;
    if (texture_ && textureGeneration_ == r->generation()) return texture_;
    // Only forgotten, not destroyed: a handle from an older generation went with its renderer.
    texture_ = nullptr;
    textureGeneration_ = r->generation();
    // The remembered scale and blend modes described the previous SDL texture and do not hold for
    // a new one.
    sdlScaleMode = -1;
    sdlBlendMode = -1;
    if (!ensurePixels()) return nullptr;
    SDL_Surface* upload = surface_;
    if (const Uint32 format = r->textureFormat(); format != 0 && format != surface_->format->format)
        upload = SDL_ConvertSurfaceFormat(surface_, format, 0);
    // If the conversion to the renderer's format failed, the RGBA surface is uploaded instead.
    texture_ = SDL_CreateTextureFromSurface(r->sdl(), upload ? upload : surface_);
    if (upload && upload != surface_) SDL_FreeSurface(upload);
    if (!texture_) {
        log::error("Cannot upload texture " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    // Only pictures with a file can give up their pixels, since the others could not be uploaded
    // again for a later renderer.
    if (!keepPixels_ && !source_.empty()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return texture_;
}

bool Texture::isUploaded() const {
    const SdlRenderer* r = SdlRenderer::current();
    return r && texture_ && textureGeneration_ == r->generation();
}

// --- TextureCache ------------------------------------------------------------------------------

namespace {
struct Entry {
    RefPtr<Texture> texture;
    std::uint64_t lastUse = 0;
};
// Kept behind a unique_ptr so that its address stays fixed while the worker writes `error` through
// a plain pointer.
struct Decoding {
    std::future<Texture*> texture;
    std::string error;  // written by the worker before the future is ready
};
// A preloaded name sits in `decoding` until its result is collected, then moves to `textures` if
// it succeeded. `missing` stops repeated log lines and preloads, but addImage still tries such a
// name again.
struct CacheState {
    std::map<std::string, Entry> textures;
    std::map<std::string, std::unique_ptr<Decoding>> decoding;
    std::set<std::string> missing;
    std::set<std::string> ahead;  // preloaded, not yet handed to the renderer
    std::uint64_t uses = 0;
    std::uint64_t trimmable = 0;  // the last use a trim may drop
    std::size_t budget = TextureCache::kDefaultUnusedBudget;
};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser build has no threads (starting one aborts the program): a picture asked for ahead is
// decoded on the main thread, one per drawn frame (uploadAhead), or when a screen asks for it.
constexpr std::launch kDecodeAhead = std::launch::deferred;
#else
constexpr std::launch kDecodeAhead = std::launch::async;
#endif

CacheState& cacheState() {
    static CacheState* state = new CacheState();
    return *state;
}
// A count of 1 is the cache's own reference. A texture still waiting for its autorelease counts as
// used.
bool unused(const Entry& e) { return e.texture->getReferenceCount() == 1; }
}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// The picture a worker decoded (waiting for it if need be), autoreleased; nullptr if it failed,
// with why in `error` when given, else logged.
Texture* finishDecoding(CacheState& s, std::map<std::string, std::unique_ptr<Decoding>>::iterator it,
                        std::string* error = nullptr) {
    // Blocks until a worker is done, or runs a deferred decode right here. A future gives its
    // result once, so the entry has to be erased afterwards.
    Texture* t = it->second->texture.get();
    if (t)
        t->autorelease();
    else if (error)
        *error = it->second->error;
    else
        log::error(it->second->error);
    // Erased last because the error text lives in this entry.
    s.decoding.erase(it);
    return t;
}

// Pictures decoded ahead that nobody asked for yet join the cache (and its budget).
void collectDecoded(CacheState& s) {
    for (auto it = s.decoding.begin(); it != s.decoding.end();) {
        if (it->second->texture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // Copied, and the next iterator taken, before finishDecoding erases this entry. Deferred
        // decodes do not report ready, so the loop above passes over them.
        const std::string name = it->first;
        auto next = std::next(it);
        if (Texture* t = finishDecoding(s, it)) s.textures[name] = Entry{t, ++s.uses};
        it = next;
    }
}

// Returns a pointer the cache owns; a caller that keeps it must retain it, or a later trim may
// free it. Each hit refreshes the use number that trimming goes by.
Texture* TextureCache::addImage(const std::string& assetName) {
    CacheState& s = cacheState();
    auto it = s.textures.find(assetName);
    if (it != s.textures.end()) {
        it->second.lastUse = ++s.uses;
        return it->second.texture.get();
    }
    Texture* t = nullptr;
    std::string why;
    if (auto pending = s.decoding.find(assetName); pending != s.decoding.end()) {
        // Finishes the decode already under way instead of starting a second one for the same
        // picture.
        t = finishDecoding(s, pending, &why);
    } else if (const std::string path = FileUtils::getInstance().fullPathForFilename(assetName); !path.empty()) {
        t = Texture::decodeFile(path, why);
        if (t) t->autorelease();
    }
    // A picture the renderer cannot take would draw nothing: it counts as missing.
    if (t)
        why = Texture::sizeProblem(static_cast<std::uint32_t>(t->getPixelsWide()),
                                   static_cast<std::uint32_t>(t->getPixelsHigh()));
    if (!t || !why.empty()) {
        // One line per missing name, saying why, not one per frame.
        if (s.missing.insert(assetName).second)
            log::error("Missing image: " + (assetName.empty() ? std::string("(no file named)") : assetName) +
                       (why.empty() ? "" : " (" + why + ")"));
        return nullptr;
    }
    s.textures[assetName] = Entry{t, ++s.uses};
    return t;
}

// Starts one decode for each name that is not loaded, pending or known to be missing. A name with
// no path is passed over silently; addImage logs it if it is asked for.
void TextureCache::preload(const std::vector<std::string>& assetNames) {
    CacheState& s = cacheState();
    for (const std::string& name : assetNames) {
        if (s.textures.count(name) || s.decoding.count(name) || s.missing.count(name)) continue;
        const std::string path = FileUtils::getInstance().fullPathForFilename(name);
        if (path.empty()) continue;
        auto job = std::make_unique<Decoding>();
        Decoding* d = job.get();
        d->texture = std::async(kDecodeAhead, [d, path] {
#ifdef __linux__
            // Decoding ahead must never take a core from the frames still being drawn; a
            // picture asked for before it is ready is waited for anyway.
            const sched_param idle{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
            auto decoded = Texture::decodeFile(path, d->error);
            // SDL keeps a failed decode's error text per thread and frees it only on its own threads.
            SDL_TLSCleanup();
            return decoded;
        });
        // Only the owning pointer moves into the map; the Decoding stays where the worker's
        // pointer expects it.
        s.decoding[name] = std::move(job);
        s.ahead.insert(name);
    }
}

// Sends at most one texture to the renderer per call, so a caller can spread uploads over frames.
// False means nothing was ready to upload, though some decodes may still be running.
bool TextureCache::uploadAhead() {
    CacheState& s = cacheState();
    for (auto it = s.ahead.begin(); it != s.ahead.end();) {
        if (auto pending = s.decoding.find(*it); pending != s.decoding.end()) {
            // A deferred decode (no threads) runs here, in its turn.
            if (pending->second->texture.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
                // Still being decoded: the name stays in `ahead` for a later call.
                ++it;
                continue;
            }
            if (Texture* t = finishDecoding(s, pending)) s.textures[*it] = Entry{t, ++s.uses};
        }
        auto found = s.textures.find(*it);
        // Dropped whatever the outcome, so a failed decode or upload is not tried again from here.
        it = s.ahead.erase(it);
        if (found != s.textures.end() && !found->second.texture->isUploaded()) {
            found->second.texture->sdlTexture();
            return true;
        }
    }
    return false;
}

void TextureCache::removeUnusedTextures() {
    beginTrim();
    while (trimOne()) {
    }
}

void TextureCache::beginTrim() {
    CacheState& s = cacheState();
    collectDecoded(s);
    // Later uses get higher numbers and survive this trim: if uses is 40 here, a texture used as
    // number 41 is kept.
    s.trimmable = s.uses;
}

// Drops the least recently used unused texture while the total is over budget. With a budget of 80
// and unused sizes 30, 50 and 40, oldest first, the total goes from 120 to 90 to 40 and the third
// one stays.
bool TextureCache::trimOne() {
    CacheState& s = cacheState();
    if (unusedBytes() <= s.budget) return false;
    auto oldest = s.textures.end();
    for (auto it = s.textures.begin(); it != s.textures.end(); ++it)
        if (unused(it->second) && it->second.lastUse <= s.trimmable &&
            (oldest == s.textures.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == s.textures.end()) return false;
    s.textures.erase(oldest);
    return true;
}

std::size_t TextureCache::unusedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : cacheState().textures)
        if (unused(entry)) bytes += entry.texture->byteSize();
    return bytes;
}

void TextureCache::setUnusedBudget(std::size_t bytes) { cacheState().budget = bytes; }

std::size_t TextureCache::unusedBudget() const { return cacheState().budget; }

// A picture still being decoded ahead does not count yet.
bool TextureCache::contains(const std::string& assetName) const { return cacheState().textures.count(assetName) > 0; }

std::size_t TextureCache::textureCount() const { return cacheState().textures.size(); }

void TextureCache::removeAllTextures() {
    // A finished decode belongs to nobody until it is collected, so its texture is deleted here,
    // after waiting for the worker if need be. Deferred jobs have not run, and calling get would
    // decode them for nothing.
    for (auto& [name, job] : cacheState().decoding)
        if (job->texture.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) delete job->texture.get();
    cacheState().decoding.clear();
    cacheState().textures.clear();
    // Forgetting the missing names lets them be preloaded, and logged, again.
    cacheState().missing.clear();
    cacheState().ahead.clear();
}

}  // namespace engine
