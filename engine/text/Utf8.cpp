// SPDX-License-Identifier: MIT
#include "engine/text/Utf8.h"

namespace engine::text {

namespace {
// Counts and cuts UTF-8 text by the top two bits of a byte: 10 marks a continuation, anything else
// starts a character.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & kContinuationMask) != kContinuation; }
}  // namespace

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (startsCharacter(s[i]) || i == 0) ++n;
    return n;
}

std::string utf8Prefix(std::string_view s, std::size_t chars) {
    if (chars == 0) return {};
    std::size_t seen = 0;
    // A character ends where the next starts: in "äb" byte 2 starts the "b", so one character is
    // bytes 0 and 1.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (startsCharacter(s[i]) && ++seen == chars) return std::string(s.substr(0, i));
    return std::string(s);
}

}  // namespace engine::text
