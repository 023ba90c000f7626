// SPDX-License-Identifier: MIT
#pragma once
// What the editor tells the player (a refused edit, a check), in the player's language: the
// English text with printf's %d for its numbers, translated, then filled in. Each text is marked
// where it is written, say(text::marked("...")), for the translators' template.

#include "engine/text/Translate.h"

#include <cstdio>
#include <string>

namespace editor {

template <class... Numbers>
std::string say(const char* english, Numbers... numbers) {
    const char* format = engine::text::tr(english);
    if constexpr (sizeof...(numbers) == 0) {
        return format;
    } else {
        char out[256];
        std::snprintf(out, sizeof out, format, static_cast<int>(numbers)...);
        return out;
    }
}

}  // namespace editor
