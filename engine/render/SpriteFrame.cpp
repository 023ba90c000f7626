// SPDX-License-Identifier: MIT
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace engine {

// Describes a region of a texture and keeps that texture alive for as long as the frame exists.
// Both factories end in the same creation call; a whole texture is simply an unrotated, untrimmed
// region with no offset.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    const float w = static_cast<float>(texture->getPixelsWide()), h = static_cast<float>(texture->getPixelsHigh());
    return create(texture, Rect(0, 0, w, h), false, Vec2(), Size(w, h));
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    // This reference is given back in the destructor, which skips it when init refused a null
    // texture.
    texture_->retain();
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace engine
