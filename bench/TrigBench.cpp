// SPDX-License-Identifier: MIT
// One sine and one cosine of an angle such as a body's, the game's own against the C library's.
#include "engine/math/Trig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Angles of a wheel that has turned for a while: most a few hundred radians from zero.
std::vector<double> angles() {
    std::vector<double> out(4096);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (double& a : out) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        a = static_cast<double>(state >> 11) * 0x1p-53 * 1000.0 - 500.0;
    }
    return out;
}

template <typename SinCos>
void sineAndCosine(benchmark::State& state, SinCos sinCos) {
    const std::vector<double> table = angles();
    std::size_t i = 0;
    for (auto _ : state) {
        double s, c;
        sinCos(table[i], s, c);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(c);
        i = (i + 1) % table.size();
    }
}

void gameSinCos(benchmark::State& state) {
    sineAndCosine(state, [](double a, double& s, double& c) { s = haulix_sin(a), c = haulix_cos(a); });
}
BENCHMARK(gameSinCos);

void gameSinCosTogether(benchmark::State& state) {
    sineAndCosine(state, [](double a, double& s, double& c) { haulix_sincos(a, &s, &c); });
}
BENCHMARK(gameSinCosTogether);

void libraryCSinCos(benchmark::State& state) {
    sineAndCosine(state, [](double a, double& s, double& c) { s = std::sin(a), c = std::cos(a); });
}
BENCHMARK(libraryCSinCos);

}  // namespace
