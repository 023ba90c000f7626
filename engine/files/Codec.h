// SPDX-License-Identifier: MIT
#pragma once
// Byte decoders for data embedded in asset files (particle files carry gzip'd images as base64).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard base64; whitespace anywhere is skipped, padding is optional. Any other foreign
// character, or a dangling single symbol, gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

// True when the bytes start with the gzip magic (1f 8b).
bool isGzip(std::string_view bytes);

// Inflates a gzip or zlib stream; nullopt when the stream is damaged or truncated.
std::optional<std::string> gzipInflate(std::string_view bytes);

}  // namespace engine
