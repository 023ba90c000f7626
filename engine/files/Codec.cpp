// SPDX-License-Identifier: MIT
#include "engine/files/Codec.h"

#include <zlib.h>

#include <cstdint>

namespace engine {

namespace {

// Turns base64 text into bytes and inflates compressed bytes, each reporting bad input as nullopt
// instead of partial output. The base64 side maps each character to a 6-bit value and packs four
// of them into three bytes, while the inflate side drives zlib through a fixed buffer until the
// stream ends. The two are independent, so a caller holding compressed base64 decodes first and
// inflates the result.
int base64Symbol(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;  // '-' and '_' from the URL-safe alphabet
    if (c == '/' || c == '_') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int symbol = base64Symbol(c);
        // Once a '=' has been seen only more '=' or whitespace may follow, so joined padded texts
        // are refused.
        if (symbol < 0 || padding) return std::nullopt;
        // "TWFu" gives 19, 22, 5, 46, which pack to 0x4D616E and come out as "Man".
        bits = (bits << 6) | static_cast<std::uint32_t>(symbol);
        if (++count == 4) {
            out.push_back(static_cast<char>((bits >> 16) & 0xff));
            out.push_back(static_cast<char>((bits >> 8) & 0xff));
            out.push_back(static_cast<char>(bits & 0xff));
            bits = 0;
            count = 0;
        }
    }
    // One leftover symbol holds 6 bits, too few for a byte. Two hold 12 bits, so the low 4 are
    // dropped: "TQ" gives 1232, and 1232 >> 4 is 77, 'M'. Three hold 18 bits and yield two bytes.
    if (count == 1) return std::nullopt;
    if (count == 2) {
        out.push_back(static_cast<char>((bits >> 4) & 0xff));
    } else if (count == 3) {
        out.push_back(static_cast<char>((bits >> 10) & 0xff));
        out.push_back(static_cast<char>((bits >> 2) & 0xff));
    }
    return out;
}

bool isGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::optional<std::string> gzipInflate(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    z_stream stream{};
    // 15 + 32: the largest window, and let zlib tell gzip from zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        // avail_out is the unused part of the buffer, so the difference is what this round
        // produced.
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Input used up without reaching the end of the stream: truncated.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;
        }
    }
    // Runs before the status check so that zlib's state is freed on failure too.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace engine
