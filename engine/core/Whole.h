// SPDX-License-Identifier: MIT
#pragma once
// Whole numbers from physics readings. A body that lost its shape or mass reads NaN or infinity,
// and a plain cast of those is undefined; such readings must never become a distance or a speed.

#include <cmath>
#include <limits>

namespace engine {

// Truncated towards zero like a cast; NaN gives 0 and values past the int range saturate.
inline int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min() + 1;  // so that negating it is defined
    return static_cast<int>(value);
}

}  // namespace engine
