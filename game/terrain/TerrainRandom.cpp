// SPDX-License-Identifier: MIT
#include "game/terrain/TerrainRandom.h"

#include <algorithm>
#include <vector>

namespace terrain {

namespace {

// SHA-512's round constants, one added in each of the 80 rounds of compress. A single changed
// digit alters every digest, and with it the sequence each seed gives.
constexpr std::array<std::uint64_t, 80> kRoundConstants = {
    0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL, 0x3956c25bf348b538ULL,
    0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL, 0xd807aa98a3030242ULL, 0x12835b0145706fbeULL,
    0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL, 0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL,
    0xc19bf174cf692694ULL, 0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
    0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL, 0x983e5152ee66dfabULL,
    0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL, 0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL,
    0x06ca6351e003826fULL, 0x142929670a0e6e70ULL, 0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL,
    0x53380d139d95b3dfULL, 0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
    0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL, 0xd192e819d6ef5218ULL,
    0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL, 0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL,
    0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL, 0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL,
    0x682e6ff3d6b2b8a3ULL, 0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
    0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL, 0xca273eceea26619cULL,
    0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL, 0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL,
    0x113f9804bef90daeULL, 0x1b710b35131c471bULL, 0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL,
    0x431d67c49c100d4cULL, 0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};

// SHA-512's starting hash value. sha512 works on a copy, so every digest begins from the same
// state.
constexpr std::array<std::uint64_t, 8> kInitialHash = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL,
                                                       0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
                                                       0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL,
                                                       0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};

constexpr std::size_t kBlockBytes = 128;

// n must stay between 1 and 63, because a shift by 64 is undefined for a 64-bit value.
std::uint64_t rotr(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Folds one 128-byte block into the running hash h. The block is spread into 80 schedule words, 80
// rounds mix them into a copy of h, and the copy is added back. All sums wrap modulo 2^64, as
// SHA-512 requires.
void compress(std::array<std::uint64_t, 8>& h, const std::uint8_t* block) {
    std::array<std::uint64_t, 80> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Bytes are read big-endian on any machine: the first of the eight is shifted left seven
        // more times and ends in the top byte.
        for (std::size_t b = 0; b < 8; ++b) w[i] = (w[i] << 8) | block[8 * i + b];
    }
    for (std::size_t i = 16; i < 80; ++i) {
        const std::uint64_t s0 = rotr(w[i - 15], 1) ^ rotr(w[i - 15], 8) ^ (w[i - 15] >> 7);
        const std::uint64_t s1 = rotr(w[i - 2], 19) ^ rotr(w[i - 2], 61) ^ (w[i - 2] >> 6);
        // Each word needs the one 16 places back, so the schedule must be filled in rising order
        // after the first 16 words.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<std::uint64_t, 8> v = h;
    for (std::size_t i = 0; i < 80; ++i) {
        const std::uint64_t s1 = rotr(v[4], 14) ^ rotr(v[4], 18) ^ rotr(v[4], 41);
        const std::uint64_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const std::uint64_t t1 = v[7] + s1 + ch + kRoundConstants[i] + w[i];
        const std::uint64_t s0 = rotr(v[0], 28) ^ rotr(v[0], 34) ^ rotr(v[0], 39);
        const std::uint64_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const std::uint64_t t2 = s0 + maj;
        // The right side is built in full from the old values before it is assigned, so the eight
        // words move down one place without temporaries. Only places 0 and 4 receive newly mixed
        // values.
        v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    for (std::size_t i = 0; i < 8; ++i) h[i] += v[i];
}

}  // namespace

// Pads the message to whole blocks, folds each into the hash in order, then writes the eight words
// out big-endian.
std::array<std::uint8_t, 64> sha512(std::string_view bytes) {
    std::vector<std::uint8_t> message(bytes.begin(), bytes.end());
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    // The marker byte is added even when the text already fills its block, and zeros follow until
    // 16 bytes remain for the length. Three bytes of text become 4, then 112, then 128; 112 bytes
    // become 113, run on to 240 and end at 256.
    message.push_back(0x80);
    while (message.size() % kBlockBytes != kBlockBytes - 16) message.push_back(0);
    for (int i = 0; i < 8; ++i) message.push_back(0);  // the length's high 64 bits
    for (int i = 7; i >= 0; --i) message.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    std::array<std::uint64_t, 8> h = kInitialHash;
    for (std::size_t at = 0; at < message.size(); at += kBlockBytes) compress(h, message.data() + at);
    std::array<std::uint8_t, 64> out{};
    // The shift falls from 56 to 0 within each word, so out[0] is the top byte of h[0] and out[7]
    // its lowest.
    for (std::size_t i = 0; i < 64; ++i) out[i] = static_cast<std::uint8_t>(h[i / 8] >> (56 - 8 * (i % 8)));
    return out;
}

// Fills the state from one number, each word depending on the one before, with 32-bit wraparound
// as part of the recipe. Setting index_ to kStateWords makes the next word() refresh the state
// before handing anything out.
void SeededRandom::seedWith(std::uint32_t s) {
    state_[0] = s;
    for (std::size_t i = 1; i < kStateWords; ++i)
        state_[i] = 1812433253U * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    index_ = kStateWords;
}

SeededRandom::SeededRandom(std::string_view seed) {
    // The seed number: the text's bytes, then their digest, big-endian; as 32-bit words from
    // its low end, without leading zero bytes (at least one word).
    std::vector<std::uint8_t> number(seed.begin(), seed.end());
    const auto digest = sha512(seed);
    number.insert(number.end(), digest.begin(), digest.end());
    std::size_t lead = 0;
    while (lead < number.size() && number[lead] == 0) ++lead;
    const std::size_t significant = number.size() - lead;
    // Rounds up to whole words. The one-letter seed "a" gives 1 + 64 = 65 bytes, hence 17 words,
    // the last holding a single byte.
    const std::size_t words = significant == 0 ? 1 : (significant + 3) / 4;
    std::vector<std::uint32_t> key(words, 0);
    for (std::size_t i = 0; i < significant; ++i) {
        // Counts from the end of the number, so key[0] holds the digest's last four bytes, with
        // the very last byte lowest.
        const std::uint8_t byte = number[number.size() - 1 - i];
        key[i / 4] |= static_cast<std::uint32_t>(byte) << (8 * (i % 4));
    }
    constexpr std::uint32_t kArraySeed = 19650218U;
    seedWith(kArraySeed);
    std::size_t i = 1, j = 0;
    // Runs at least once over the whole state and at least once over the whole key, so a key
    // longer than 624 words is still used to its end. i and j wrap separately, since the two
    // lengths differ.
    for (std::size_t k = std::max(kStateWords, words); k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525U)) + key[j] +
                    static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= kStateWords) {
            // The next step uses i = 1 and reads state_[0] as its predecessor, so the last word is
            // copied there to keep the chain unbroken. i never returns to 0, which would make i -
            // 1 underflow.
            state_[0] = state_[kStateWords - 1];
            i = 1;
        }
        if (j >= words) j = 0;
    }
    // Carries on from the i the first pass stopped at; after the usual 624 steps that is 2, and
    // restarting at 1 would give another sequence.
    for (std::size_t k = kStateWords - 1; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941U)) -
                    static_cast<std::uint32_t>(i);
        ++i;
        if (i >= kStateWords) {
            state_[0] = state_[kStateWords - 1];
            i = 1;
        }
    }
    // Generation takes only the top bit of this word, and setting it rules out an all-zero state,
    // which would yield zeros for ever.
    state_[0] = 0x80000000U;  // non-zero initial state
}

std::uint32_t SeededRandom::word() {
    constexpr std::size_t kShift = 397;
    constexpr std::uint32_t kMatrix = 0x9908b0dfU, kUpper = 0x80000000U, kLower = 0x7fffffffU;
    if (index_ >= kStateWords) {
        for (std::size_t k = 0; k < kStateWords; ++k) {
            const std::uint32_t y = (state_[k] & kUpper) | (state_[(k + 1) % kStateWords] & kLower);
            // The refresh works in place and in rising order: from k = 227 on, the word 397 places
            // ahead wraps round to one already renewed in this loop. Working from a saved copy
            // would change the sequence.
            state_[k] = state_[(k + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1U) ? kMatrix : 0U);
        }
        index_ = 0;
    }
    std::uint32_t y = state_[index_++];
    // These four steps scramble only the returned value; state_ keeps the raw word, which the next
    // refresh depends on.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

double SeededRandom::next() {
    // Two words are drawn for each double, and the first drawn supplies the high bits, so swapping
    // the two changes every result.
    const std::uint32_t a = word() >> 5, b = word() >> 6;
    // a has 27 bits and b has 26; a * 2^26 + b is a whole number of at most 2^53 - 1, which a
    // double holds exactly. Dividing by 2^53 therefore stays below 1.
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}  // namespace terrain
