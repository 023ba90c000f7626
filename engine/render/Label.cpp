// SPDX-License-Identifier: MIT
#include "engine/render/Label.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace engine {

namespace {
// Fonts by (file, pixel size), open for the life of the program.
TTF_Font* openFont(const std::string& file, int pixels) {
    // Neither container is ever deleted, so exit runs no destructor that would close a font. The
    // cache keeps ownership of what it returns: callers must not close the font.
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    static auto* missing = new std::set<std::string>();
    const auto key = std::make_pair(file, pixels);
    if (auto it = fonts->find(key); it != fonts->end()) return it->second;
    // A file that failed once is refused at every size, with no second search and no second log
    // line.
    if (missing->count(file)) return nullptr;
    // SDL_ttf starts at the first need. A failed start does not mark the file as missing, so the
    // next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        missing->insert(file);
        log::error("Missing font: " + file);
        return nullptr;
    }
    (*fonts)[key] = font;
    return font;
}
}  // namespace

// Works past openFont() and its cache: the file is opened afresh and closed here, and a bad one is
// not added to the missing set.
std::string Label::fontProblem(const std::string& path) {
    // A size labels use, and a line with letters, digits and the marks the screens show.
    constexpr int kProbePixels = 24;
    static const char* const kProbeText = "Best 0:12.5 GO! Level 10";
    if (!TTF_WasInit() && TTF_Init() != 0) return std::string("SDL_ttf does not start: ") + TTF_GetError();
    TTF_Font* font = TTF_OpenFont(path.c_str(), kProbePixels);
    if (!font) return std::string("not a font SDL_ttf opens (") + TTF_GetError() + ")";
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, kProbeText, SDL_Color{255, 255, 255, 255});
    // The message is put together before the surface and the font are freed, while TTF_GetError()
    // still speaks of the drawing.
    const std::string problem = line ? "" : std::string("a font that draws no text (") + TTF_GetError() + ")";
    if (line) SDL_FreeSurface(line);
    TTF_CloseFont(font);
    return problem;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

// The font name is ignored, so every name gives the same face.
Label* Label::createWithSystemFont(const std::string& text, const std::string&, float fontSize, const Size& dimensions,
                                   TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(text, "fonts/arial.ttf", fontSize, dimensions, hAlign, vAlign);
}

// Fills the fields directly instead of through the setters, so the text is rasterised once, by the
// layout() at the end.
bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    rasterDirty_ = true;
    layout();
    return true;
}

// Gives back the one reference layout() took on the current texture.
Label::~Label() {
    if (texture_) texture_->release();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rasterDirty_ = true;
    layout();
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile == fontFile_) return;
    fontFile_ = fontFile;
    rasterDirty_ = true;
    layout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    rasterDirty_ = true;
    layout();
}

// Only the width decides where lines wrap. A new height just changes the content size, which
// layout() sets from the raster already made.
void Label::setDimensions(float width, float height) {
    if (width != dimensions_.width) rasterDirty_ = true;
    dimensions_ = Size(width, height);
    layout();
}

void Label::setAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }

// The vertical alignment only moves the finished picture in draw(), so changing it alone needs no
// new raster.
void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    // Wrapped lines are aligned when rasterised.
    if (hAlign != hAlign_) rasterDirty_ = true;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    layout();
}

bool Label::hasFont() const {
    const float f = Director::getInstance().getTextScaleFactor();
    // Rounds the size as layout() does, so both ask for the same cache entry: size 12 at factor 2
    // is 24 pixels. The call opens the font if no label has yet.
    return openFont(fontFile_, std::max(1, static_cast<int>(std::lround(fontSize_ * f)))) != nullptr;
}

void Label::layout() {
    const float f = Director::getInstance().getTextScaleFactor();
    if (rasterDirty_) {
        // Cleared before the attempt, so a missing font or a failed raster is not tried again
        // until a setter marks the label dirty.
        rasterDirty_ = false;
        if (texture_) texture_->release();
        texture_ = nullptr;
        textSize_ = Size();
        TTF_Font* font = openFont(fontFile_, std::max(1, static_cast<int>(std::lround(fontSize_ * f))));
        if (font && !text_.empty()) {
            ++renderCount_;
            // The wrap width in pixels: 150 units at factor 2 give 300. Zero tells SDL_ttf to
            // break at newlines only, so a tiny width is held at 1 to keep it from meaning that.
            const int wrap = dimensions_.width > 0 ? std::max(1, static_cast<int>(dimensions_.width * f)) : 0;
            // The alignment is a setting of the font, which labels of the same file and size
            // share, so it is set before each raster.
            TTF_SetFontWrappedAlign(font, hAlign_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                                          : hAlign_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                             : TTF_WRAPPED_ALIGN_LEFT);
            // White glyphs: colour comes from the tint when drawing.
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                            static_cast<Uint32>(wrap));
            if (s) {
                texture_ = Texture::createFromSurface(s, "label:" + text_);
                if (texture_) {
                    texture_->retain();
                    // Back from pixels to design units: 300 pixels at factor 2 are 150 units wide.
                    textSize_ = Size(static_cast<float>(texture_->getPixelsWide()) / f,
                                     static_cast<float>(texture_->getPixelsHigh()) / f);
                }
            } else {
                log::warning(std::string("Cannot draw text: ") + TTF_GetError());
            }
        }
    }
    // A dimension above zero replaces the measured one, so the box can be larger or smaller than
    // the text; draw() places the text within it.
    Size size = textSize_;
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    if (size != getContentSize()) setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    const Size box = getContentSize();
    // The text's bottom-left corner in the box, with y upwards: BOTTOM stays at 0. Text 150 wide
    // centred in a box of 200 starts at 25. Text larger than its box gets a negative offset and
    // sticks out.
    float x = 0, y = 0;
    if (hAlign_ == TextHAlignment::CENTER)
        x = (box.width - textSize_.width) * 0.5f;
    else if (hAlign_ == TextHAlignment::RIGHT)
        x = box.width - textSize_.width;
    if (vAlign_ == TextVAlignment::TOP)
        y = box.height - textSize_.height;
    else if (vAlign_ == TextVAlignment::CENTER)
        y = (box.height - textSize_.height) * 0.5f;
    const Color3B& c = getColor();
    // The node's colour and the text colour multiply, each scaled to 0..1: opacity 128 with text
    // alpha 255 gives about 0.5.
    const Color4F tint(c.r / 255.f * textColor_.r / 255.f, c.g / 255.f * textColor_.g / 255.f,
                       c.b / 255.f * textColor_.b / 255.f, getOpacity() / 255.f * textColor_.a / 255.f);
    const Vec2 p[4] = {{x, y},
                       {x + textSize_.width, y},
                       {x + textSize_.width, y + textSize_.height},
                       {x, y + textSize_.height}};
    // The image's top row is v = 0, so the two bottom corners take v = 1.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    TexturedVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {nodeToWorld.apply(p[i]), uv[i], tint};
    renderer.drawQuad(texture_, v, BlendMode::Alpha);
}

}  // namespace engine
