// SPDX-License-Identifier: MIT
#pragma once
// A rectangle of a texture, possibly rotated and trimmed in a sprite sheet. Rects and sizes are in
// pixels of the texture; a sprite shows the frame at pixel size / content scale factor.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture* texture);
    // `rect`: the frame's pixels in the texture, top-left origin, unrotated width/height;
    // `rotated`: stored 90 degrees clockwise (occupying rect.height x rect.width);
    // `offset`: trimmed centre minus untrimmed centre (pixels, y up); `originalSize`: untrimmed size.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_; }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    SpriteFrame() = default;

private:
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
