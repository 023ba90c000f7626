// SPDX-License-Identifier: MIT
#include "engine/files/GeometryText.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// A tiny cursor over "{a,b}" nesting; every step fails soft so callers return zeros.
struct Cursor {
    // Parses brace-and-comma text into points, sizes and rects by moving a cursor forward one
    // expected token at a time. Each step returns false on a mismatch, so a chain of && stops at
    // the first error and the caller answers with its own empty result. The view is not copied, so
    // the text must outlive the cursor.
    std::string_view text;
    std::size_t at = 0;

    void skipSpaces() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
            ++at;
        }
    }
    bool expect(char c) {
        skipSpaces();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool number(float& out) {
        skipSpaces();
        std::size_t start = at;
        while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != '{' && text[at] != ' ' &&
               text[at] != '\t') {
            ++at;
        }
        if (at == start) return false;
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        std::string token(text.substr(start, at - start));
        char* end = nullptr;
        double value = std::strtod(token.c_str(), &end);
        // The whole token must be numeric: "12px" stops at 'p' and fails rather than reading as
        // 12.
        if (end != token.c_str() + token.size()) return false;
        out = static_cast<float>(value);
        return true;
    }
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return at == text.size();
    }
};

}  // namespace

std::optional<Vec2> readPoint(std::string_view text) {
    Cursor c{text};
    float x = 0, y = 0;
    // The end check refuses trailing text, so "{1,2}x" is malformed; x and y may be partly filled
    // by then and are discarded.
    if (!c.pair(x, y) || !c.atEnd()) return std::nullopt;
    return Vec2{x, y};
}

Vec2 pointFromString(std::string_view text) { return readPoint(text).value_or(Vec2{}); }

Size sizeFromString(std::string_view text) {
    Vec2 p = pointFromString(text);
    return {p.x, p.y};
}

Rect rectFromString(std::string_view text) {
    Cursor c{text};
    float x = 0, y = 0, w = 0, h = 0;
    if (!c.expect('{') || !c.pair(x, y) || !c.expect(',') || !c.pair(w, h) || !c.expect('}') || !c.atEnd()) {
        return {};
    }
    return {x, y, w, h};
}

}  // namespace engine
