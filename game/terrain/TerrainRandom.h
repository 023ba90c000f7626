// SPDX-License-Identifier: MIT
#pragma once
// The random numbers the stock pieces' pictures were scattered with: a Mersenne Twister seeded
// from a text (the text's bytes followed by their SHA-512, read as one big-endian number), and
// 53-bit doubles from it. Seeded by the piece's name, a picture is the same on every build.

#include <array>
#include <cstdint>
#include <string_view>

namespace terrain {

class SeededRandom {
public:
    explicit SeededRandom(std::string_view seed);
    // [0, 1)
    double next();
    // a + (b - a) * next()
    double uniform(double a, double b) { return a + (b - a) * next(); }

private:
    static constexpr std::size_t kStateWords = 624;
    std::uint32_t word();
    void seedWith(std::uint32_t s);
    std::array<std::uint32_t, kStateWords> state_{};
    std::size_t index_ = kStateWords + 1;
};

std::array<std::uint8_t, 64> sha512(std::string_view bytes);

}  // namespace terrain
