// SPDX-License-Identifier: MIT
// A double's bits and back, without breaking the aliasing rules.
#pragma once

#include <stdint.h>
#include <string.h>

static inline uint64_t haulix_bits_of(double x) {
    uint64_t u;
    memcpy(&u, &x, sizeof u);
    return u;
}

static inline double haulix_from_bits(uint64_t u) {
    double x;
    memcpy(&x, &u, sizeof x);
    return x;
}
