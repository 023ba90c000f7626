// SPDX-License-Identifier: MIT
// Physics readings become whole numbers without undefined casts: a broken body reads NaN or
// infinity, and the result must still be negatable (a gauge takes its magnitude).
#include "engine/core/Whole.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(WholeTest, TruncatesLikeACastAndSaturatesTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double reading;
        int whole;
    };
    for (const Case c : {Case{3.9, 3}, Case{-3.9, -3}, Case{0.0, 0}, Case{2147483646.5, 2147483646},
                         Case{std::nan(""), 0}, Case{inf, INT_MAX}, Case{1e12, INT_MAX}, Case{-inf, INT_MIN + 1},
                         Case{-1e12, INT_MIN + 1}, Case{-2147483648.0, INT_MIN + 1}}) {
        EXPECT_EQ(engine::truncateToInt(c.reading), c.whole) << c.reading;
        EXPECT_GE(engine::truncateToInt(c.reading), -INT_MAX) << "negating it must stay defined";
    }
}
