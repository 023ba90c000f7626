// SPDX-License-Identifier: MIT
#pragma once
// A textured quad. Its content size is the frame's untrimmed pixel size / content scale factor;
// a trimmed frame draws its pixels at the frame's offset. Node colour and opacity tint it.

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An image found through the asset search path; nullptr (one log line) when it is missing.
    static Sprite* create(const std::string& file);
    // No image: draws nothing until a texture or frame is set.
    static Sprite* create();
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the SpriteFrameCache; nullptr when no such frame was loaded.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Both update the content size to the new image.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const;
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Sprite() = default;

private:
    SpriteFrame* frame_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
