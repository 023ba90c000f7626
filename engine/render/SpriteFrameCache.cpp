// SPDX-License-Identifier: MIT
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace engine {

namespace {
// Reads sprite-sheet property lists into a map from name to frame. Loading settles the format and
// image name first, then fetches the texture, then turns each dictionary under "frames" into a
// SpriteFrame after frameFits has checked its numbers. The map holds a reference to each frame,
// and aliases are further keys to the same object. Bad frames are skipped one by one, while a bad
// format or a missing image fails the whole sheet.
std::string stringOf(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second.asString();
}
bool boolOf(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->second.asBool();
}
bool finite(float v) { return std::isfinite(v); }

// A frame must lie on its sheet: corrupt numbers would make sprites sample outside the image.
bool frameFits(const Rect& r, bool rotated, const Vec2& offset, const Size& original, const Texture& t) {
    // w and h are the area taken up on the sheet, so a rotated 40 x 20 frame is checked as 20 wide
    // and 40 high.
    const float w = rotated ? r.size.height : r.size.width;
    const float h = rotated ? r.size.width : r.size.height;
    if (!finite(r.origin.x) || !finite(r.origin.y) || !finite(w) || !finite(h) || !finite(offset.x) ||
        !finite(offset.y) || !finite(original.width) || !finite(original.height))
        return false;
    // Relies on the finite checks above: a NaN would make each of these comparisons false and slip
    // through.
    if (r.origin.x < 0 || r.origin.y < 0 || w <= 0 || h <= 0) return false;
    if (r.origin.x + w > static_cast<float>(t.getPixelsWide()) ||
        r.origin.y + h > static_cast<float>(t.getPixelsHigh()))
        return false;
    constexpr float kMaxSize = 16384.f;
    return original.width > 0 && original.height > 0 && original.width <= kMaxSize && original.height <= kMaxSize &&
           std::fabs(offset.x) <= kMaxSize && std::fabs(offset.y) <= kMaxSize;
}

std::string directoryOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Allocated once and not deleted, so no frames are released while static objects are being
    // destroyed at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const ValueMap root = FileUtils::getInstance().getValueMapFromFile(plist);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::Type::Dictionary) {
        log::error("Not a sprite sheet: " + plist);
        return false;
    }
    // Stays 0 when there is no metadata dictionary or no format entry, and the format check below
    // then refuses the sheet.
    int format = 0;
    std::string textureName;
    if (auto meta = root.find("metadata"); meta != root.end() && meta->second.getType() == Value::Type::Dictionary) {
        const ValueMap& m = meta->second.asValueMap();
        if (auto f = m.find("format"); f != m.end()) format = f->second.asInt();
        textureName = stringOf(m, "textureFileName");
        if (textureName.empty()) textureName = stringOf(m, "realTextureFileName");
    }
    if (textureName.empty()) {
        // "ui/menu.plist" becomes "ui/menu.png"; the directory is already part of the name, so it
        // needs no prefix.
        const auto dot = plist.find_last_of('.');
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    } else if (textureName.find('/') == std::string::npos) {
        // The image sits beside the plist.
        textureName = directoryOf(plist) + textureName;
    }
    // Checked before the image is requested, so an unsupported sheet does not load a texture.
    if (format != 2 && format != 3) {
        log::error("Unsupported sprite sheet format " + std::to_string(format) + " in " + plist);
        return false;
    }
    Texture* texture = TextureCache::getInstance().addImage(textureName);
    if (!texture) {
        log::error("Sprite sheet " + plist + " has no image " + textureName);
        return false;
    }

    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        if (value.getType() != Value::Type::Dictionary) continue;
        const ValueMap& d = value.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (format == 2) {
            rect = rectFromString(stringOf(d, "frame"));
            rotated = boolOf(d, "rotated");
            offset = pointFromString(stringOf(d, "offset"));
            original = sizeFromString(stringOf(d, "sourceSize"));
        } else {
            rect = rectFromString(stringOf(d, "textureRect"));
            rotated = boolOf(d, "textureRotated");
            offset = pointFromString(stringOf(d, "spriteOffset"));
            original = sizeFromString(stringOf(d, "spriteSourceSize"));
            const Size trimmed = sizeFromString(stringOf(d, "spriteSize"));
            // The origin still comes from textureRect; a positive spriteSize replaces only the
            // width and height.
            if (trimmed.width > 0 && trimmed.height > 0) rect.size = trimmed;
        }
        // Without a usable untrimmed size the frame counts as untrimmed and takes its own size. A
        // NaN passes this test and is refused by frameFits.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        if (!frameFits(rect, rotated, offset, original, *texture)) {
            log::warning("Sprite sheet " + plist + ": frame " + name + " does not fit its image; skipped");
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        if (!frame) continue;
        // A name loaded earlier is replaced. Sprites showing the old frame keep it through their
        // own reference.
        frames_[name] = frame;
        if (format == 3) {
            if (auto a = d.find("aliases"); a != d.end() && a->second.getType() == Value::Type::Array)
                for (const Value& alias : a->second.asValueVector()) frames_[alias.asString()] = frame;
        }
    }
    // True means the sheet and its image were usable; some frames may still have been skipped with
    // a warning.
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

// The pointer is borrowed from the cache: a caller that keeps it past removeSpriteFrames must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

}  // namespace engine
