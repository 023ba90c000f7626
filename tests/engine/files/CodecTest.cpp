// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/files/Codec.h"

namespace {

// Checks Base64 decoding and gzip inflation from strings alone, with no files involved. This
// helper packs the plain bytes in one deflate call, so its buffer must hold the whole result: the
// 64 bytes on top of compressBound cover the gzip wrapper, which is larger than the zlib one. The
// round trip then inflates that output and compares it with the input.
std::string gzipped(const std::string& plain) {
    z_stream s{};
    // 15 + 16: write a gzip header, as particle tools do.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(compressBound(plain.size()) + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    s.avail_in = static_cast<uInt>(plain.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace

TEST(Codec, Base64) {
    EXPECT_EQ(engine::base64Decode("").value(), "");
    EXPECT_EQ(engine::base64Decode("YQ==").value(), "a");
    EXPECT_EQ(engine::base64Decode("YWI=").value(), "ab");
    EXPECT_EQ(engine::base64Decode("YWJj").value(), "abc");
    EXPECT_EQ(engine::base64Decode("YWI").value(), "ab");  // padding left off
    EXPECT_EQ(engine::base64Decode(" Y W\nJj ").value(), "abc");
    // Uses both non-alphanumeric symbols: 63, 62 and 60 give the bits 111111 111110 111100, so the
    // bytes are ff and ef.
    EXPECT_EQ(engine::base64Decode("/+8=").value(), "\xff\xef");
    EXPECT_FALSE(engine::base64Decode("YW*j"));
    // One symbol carries only 6 bits, too few for a byte.
    EXPECT_FALSE(engine::base64Decode("Y"));
    EXPECT_FALSE(engine::base64Decode("YQ==YQ=="));
}

TEST(Codec, GzipRoundTripAndDamage) {
    std::string plain(100000, '\0');
    // Runs through the values 0 to 250, so zero bytes and bytes above 127 are both covered.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>((i * 7) % 251);
    std::string packed = gzipped(plain);
    ASSERT_TRUE(engine::isGzip(packed));
    auto unpacked = engine::gzipInflate(packed);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(*unpacked, plain);

    EXPECT_FALSE(engine::gzipInflate(packed.substr(0, packed.size() / 2)));
    EXPECT_FALSE(engine::gzipInflate("not compressed at all"));
    EXPECT_FALSE(engine::gzipInflate(""));
    EXPECT_FALSE(engine::isGzip("\x89PNG"));
}
