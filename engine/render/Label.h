// SPDX-License-Identifier: MIT
#pragma once
// Text drawn with a TrueType font. Font size and dimensions are design units; the text is
// rasterised at size x content scale factor pixels so it stays sharp. With a width the text wraps
// at it (height 0 = as tall as the text needs). The font is found through the asset search path;
// a missing font is logged once and the label draws nothing.

#include "engine/core/Node.h"

#include <string>

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // Desktop stand-in for the platform's system font: the bundled Arial-metric face.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(0, 0),
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    // Why the font file at `path` cannot draw text ("" when it can): it is opened and made to
    // draw a line, as a label would; nothing of it is kept.
    static std::string fontProblem(const std::string& path);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setFontFile(const std::string& fontFile);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Width 0 = no wrapping; height 0 = as tall as the text.
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    // Rasterisations so far (the game sets the same text every frame; that must stay cheap).
    int getRenderCount() const { return renderCount_; }
    // True when the font was found.
    bool hasFont() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    Label() = default;

private:
    // Re-rasterises when text, font, size or width changed, then sets the content size.
    void layout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_;
    bool rasterDirty_ = true;
    Texture* texture_ = nullptr;
    Size textSize_;  // design units
    int renderCount_ = 0;
};

}  // namespace engine
