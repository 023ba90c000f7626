// SPDX-License-Identifier: MIT
#include "TrigSample.h"

#include "engine/math/Bits.h"
#include "engine/math/Trig.h"

// Turns an index into a repeatable angle, evaluates sine and cosine there, and folds the result
// bits into one hash. The index picks one of four angle ranges in turn, and its mixed bits pick
// the value within that range.
static uint64_t mix(uint64_t i) { /* splitmix64 */
    uint64_t z = i * UINT64_C(0x9E3779B97F4A7C15) + UINT64_C(0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

double trig_sample_angle(uint64_t i) {
    const uint64_t r = mix(i);
    const double unit = (double)(r >> 11) * 0x1p-53; /* [0, 1), exact */
    switch (i % 4) {
    case 0: return unit * 16.0 - 8.0;      /* a body's angle */
    case 1: return unit * 0x1p13 - 0x1p12; /* a wheel that has turned a long way */
    case 2: { /* a few ulps from a multiple of pi/2 up to 2^22, where the reduction cancels most */
        const double quarter_turns = (double)(1 + r % 0x400000u);
        const double near = quarter_turns * 0x1.921fb54442d18p+0;
        const double signed_near = (r >> 63) ? -near : near;
        // Shifts the bit pattern by -32 to +32, which moves the value by that many neighbouring
        // doubles.
        return haulix_from_bits(haulix_bits_of(signed_near) + ((r >> 32) % 65) - 32);
    }
    default: { /* any finite double */
        // The remainder stays within 0 to 2046, so the exponent 2047, which marks infinities and
        // NaN, cannot occur.
        const uint64_t exponent = (r >> 52) % 0x7ff;
        return haulix_from_bits((r & UINT64_C(0x800FFFFFFFFFFFFF)) | (exponent << 52));
    }
    }
}

static uint64_t fnv1a(uint64_t hash, double value) {
    const uint64_t bits = haulix_bits_of(value);
    for (int byte = 0; byte < 8; ++byte) {
        // Bytes are taken by shifting, lowest first, so the hash doesn't depend on the machine's
        // byte order.
        hash ^= (bits >> (8 * byte)) & 0xFF;
        hash *= UINT64_C(0x100000001B3);
    }
    return hash;
}

uint64_t trig_sample_checksum(uint64_t count) {
    uint64_t hash = UINT64_C(0xCBF29CE484222325);
    for (uint64_t i = 0; i < count; ++i) {
        const double angle = trig_sample_angle(i);
        double s, c;
        haulix_sincos(angle, &s, &c);
        // The order is part of the checksum: separate sine, separate cosine, then the combined
        // pair.
        hash = fnv1a(fnv1a(fnv1a(fnv1a(hash, haulix_sin(angle)), haulix_cos(angle)), s), c);
    }
    return hash;
}
