// SPDX-License-Identifier: MIT
#pragma once
// Text is UTF-8 throughout; a cut must fall between characters, or the label shows a broken one.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

// Characters (code points) in `s`; a stray continuation byte counts with the character before it.
std::size_t utf8Length(std::string_view s);

// The first `chars` characters of `s`, whole.
std::string utf8Prefix(std::string_view s, std::size_t chars);

}  // namespace engine::text
