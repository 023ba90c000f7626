// SPDX-License-Identifier: MIT
#pragma once
// What a node needs to draw itself. Coordinates given to the renderer are world (design) units;
// the renderer maps design units to the window with the director's design-resolution policy.

#include "engine/core/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode {
    Alpha,          // src*a + dst*(1-a) (GL 770/771)
    Additive,       // src*a + dst       (GL 770/1)
    Premultiplied,  // src + dst*(1-a) (GL 1/771)
    None,           // opaque copy
};

// Maps a GL blend pair (e.g. 770/771) as written in particle files to the closest BlendMode.
BlendMode blendModeFromGL(int source, int destination);

struct TexturedVertex {
    Vec2 position;  // world (design) units
    Vec2 texCoord;  // 0..1 over the whole texture, v down (top row of the image is v = 0)
    Color4F color;  // multiplied with the texel
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // A quad: corners in order bottom-left, bottom-right, top-right, top-left.
    // `texture` may be nullptr for a flat-coloured quad.
    virtual void drawQuad(const Texture* texture, const TexturedVertex corners[4], BlendMode blend) = 0;
    // Triangle list (count multiple of 3).
    virtual void drawTriangles(const Texture* texture, const TexturedVertex* vertices, int count, BlendMode blend) = 0;
    // Limits drawing to an axis-aligned world rectangle (intersected with the current limit)
    // until the matching pop.
    virtual void pushClipRect(const Rect& worldRect) { (void)worldRect; }
    virtual void popClipRect() {}
};

}  // namespace engine
