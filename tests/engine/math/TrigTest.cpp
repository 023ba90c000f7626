// SPDX-License-Identifier: MIT
// The game's sine and cosine: within an ulp of the true value wherever an angle comes from, the
// usual answers at zeros, infinities and NaN, and over the sample the bits recorded for every
// build (the browser test checks its own against the same record).
#include "TrigSample.h"
#include "engine/math/Trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

namespace {

// How far from the true value, in units of the last place of the double nearest to it.
long double ulpsOff(double got, long double truth) {
    const double nearest = std::fabs(static_cast<double>(truth));
    const double ulp = std::nextafter(nearest, std::numeric_limits<double>::infinity()) - nearest;
    return std::fabs(static_cast<long double>(got) - truth) / ulp;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Trig, WithinAnUlpOverTheSample) {
    long double worstSin = 0, worstCos = 0;
    double worstSinAt = 0, worstCosAt = 0;
    for (std::uint64_t i = 0; i < 400000; ++i) {
        const double x = trig_sample_angle(i);
        const long double s = ulpsOff(haulix_sin(x), std::sin(static_cast<long double>(x)));
        const long double c = ulpsOff(haulix_cos(x), std::cos(static_cast<long double>(x)));
        if (s > worstSin) worstSin = s, worstSinAt = x;
        if (c > worstCos) worstCos = c, worstCosAt = x;
        double both[2];
        haulix_sincos(x, &both[0], &both[1]);
        ASSERT_TRUE(sameBits(both[0], haulix_sin(x)) && sameBits(both[1], haulix_cos(x))) << x;
    }
    EXPECT_LT(worstSin, 1.0L) << "at " << worstSinAt;
    EXPECT_LT(worstCos, 1.0L) << "at " << worstCosAt;
}

TEST(Trig, ZerosInfinitiesAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        double x, sine, cosine;
    };
    const Case cases[] = {{0.0, 0.0, 1.0}, {-0.0, -0.0, 1.0}, {tiny, tiny, 1.0}, {-0x1p-30, -0x1p-30, 1.0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(haulix_sin(c.x), c.sine)) << c.x;
        EXPECT_TRUE(sameBits(haulix_cos(c.x), c.cosine)) << c.x;
    }
    for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(haulix_sin(x))) << x;
        EXPECT_TRUE(std::isnan(haulix_cos(x))) << x;
    }
}

TEST(Trig, SampleGivesTheRecordedBits) {
    std::ifstream in(std::string(HAULIX_TEST_SOURCE_DIR) + "/tests/engine/math/trig-sample.txt");
    std::string recorded;
    ASSERT_TRUE(std::getline(in, recorded));
    char mine[17];
    std::snprintf(mine, sizeof mine, "%016llx",
                  static_cast<unsigned long long>(trig_sample_checksum(TRIG_SAMPLE_COUNT)));
    EXPECT_EQ(recorded, mine);
}

}  // namespace
