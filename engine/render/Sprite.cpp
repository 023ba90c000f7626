// SPDX-License-Identifier: MIT
#include "engine/render/Sprite.h"

#include "engine/core/Director.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace engine {

// Shows one SpriteFrame as a tinted quad. The create functions that take an image run the matching
// init and autorelease the sprite, or delete it and return nullptr when the init fails. Files and
// textures are first wrapped in a frame, so setSpriteFrame(SpriteFrame*) is the single place that
// takes the reference and sets the content size. draw reads the frame again on each call to work
// out corners and texture coordinates.
Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// An unknown name gives a null frame, which initWithSpriteFrame refuses, so the result is nullptr.
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* t = TextureCache::getInstance().addImage(file);
    return t && initWithTexture(t);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    init();
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance().addImage(file)); }

// Wraps the texture in a new frame that covers all of it. A null texture, as after a failed load
// by file name, leaves the current image in place.
void Sprite::setTexture(Texture* texture) {
    if (!texture) return;
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old frame is released: if both are the same object, releasing first
    // could destroy it.
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    setContentSize(frame_->getOriginalSizeInPixels() * (1.f / Director::getInstance().getContentScaleFactor()));
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_) return;
    const Texture* tex = frame_->getTexture();
    const float f = Director::getInstance().getContentScaleFactor();
    const Rect& r = frame_->getRectInPixels();
    const Size orig = frame_->getOriginalSizeInPixels();
    const Vec2 off = frame_->getOffsetInPixels();
    // The trimmed rect inside the untrimmed content box (pixels, y up).
    const float x0 = (orig.width - r.size.width) * 0.5f + off.x;
    // With an untrimmed height of 100, a trimmed height of 60 and an offset of 5, y0 is 20 + 5 =
    // 25 and the quad spans 25 to 85.
    const float y0 = (orig.height - r.size.height) * 0.5f + off.y;
    Vec2 pos[4] = {{x0, y0},
                   {x0 + r.size.width, y0},
                   {x0 + r.size.width, y0 + r.size.height},
                   {x0, y0 + r.size.height}};

    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    Vec2 uv[4];
    if (!frame_->isRotated()) {
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.width) / tw;
        const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.height) / th;
        // Corners run bottom-left, bottom-right, top-right, top-left, as in pos. v grows down the
        // sheet, so the bottom corners take v1.
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
    } else {
        // Stored turned 90 degrees clockwise: the image's top edge runs down the sheet's right side.
        const float u0 = r.origin.x / tw, u1 = (r.origin.x + r.size.height) / tw;
        // Width and height trade places here: a 40 x 20 frame fills 20 pixels across and 40 down
        // on the sheet.
        const float v0 = r.origin.y / th, v1 = (r.origin.y + r.size.width) / th;
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v1};
        uv[3] = {u1, v0};
    }
    // The indices stand for corners of the upright image, so the same swaps serve rotated and
    // unrotated frames.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }

    const Color3B& c = getColor();
    const Color4F tint(c.r / 255.f, c.g / 255.f, c.b / 255.f, getOpacity() / 255.f);
    TexturedVertex v[4];
    // Pixels become content units before the node's transform applies, which matches how the
    // content size was set.
    for (int i = 0; i < 4; ++i) v[i] = {nodeToWorld.apply(pos[i] * (1.f / f)), uv[i], tint};
    renderer.drawQuad(tex, v, blend_);
}

}  // namespace engine
