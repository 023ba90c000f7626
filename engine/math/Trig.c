// SPDX-License-Identifier: MIT
/* Plain double arithmetic only, compiled without contraction into fused multiply-adds, so every
 * machine and the browser round each step the same. The argument is brought to within about pi/4
 * of a multiple of pi/2 as a sum of two doubles, then two short polynomials (within an ulp of the
 * true value) finish it. */
#include "engine/math/Trig.h"

#include "engine/math/Bits.h"

static int biased_exponent(double x) { return (int)((haulix_bits_of(x) >> 52) & 0x7ff); }

/* 2^k for a k that keeps the result a normal number. */
static double power_of_two(int k) { return haulix_from_bits((uint64_t)(k + 1023) << 52); }

/* Sine and cosine of x + y for |x + y| <= about pi/4, y a small tail of x. */
static const double S1 = -0x1.5555555555549p-3, S2 = 0x1.111111110f8a6p-7, S3 = -0x1.a01a019c161d5p-13,
                    S4 = 0x1.71de357b1fe7dp-19, S5 = -0x1.ae5e68a2b9cebp-26, S6 = 0x1.5d93a5acfd57cp-33;
static const double C1 = 0x1.555555555554cp-5, C2 = -0x1.6c16c16c15177p-10, C3 = 0x1.a01a019cb1590p-16,
                    C4 = -0x1.27e4f809c52adp-22, C5 = 0x1.1ee9ebdb4b1c4p-29, C6 = -0x1.8fae9be8838d4p-37;

static double near_sin(double x, double y) {
    const double z = x * x, w = z * z;
    const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    const double v = z * x;
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

static double near_cos(double x, double y) {
    const double z = x * x, w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z, one_less = 1.0 - hz;
    return one_less + (((1.0 - one_less) - hz) + (z * r - x * y));
}

/* pi/2 in pieces of 33 bits, each with the rest after it: n times a piece is exact for the n of
 * an argument below 2^20 pi/2, and the next piece is needed only when the first cancels. */
static const double two_over_pi = 0x1.45f306dc9c883p-1;
static const double pio2_1 = 0x1.921fb54400000p+0, pio2_1t = 0x1.0b4611a626331p-34;
static const double pio2_2 = 0x1.0b4611a600000p-34, pio2_2t = 0x1.3198a2e037073p-69;
static const double pio2_3 = 0x1.3198a2e000000p-69, pio2_3t = 0x1.b839a252049c1p-104;
static const double pio2_hi = 0x1.921fb54442d18p+0, pio2_lo = 0x1.1a62633145c07p-54;
static const double medium_limit = 0x1.921fb6p+20;

/* |x| below medium_limit: x - n pi/2 = *hi + *lo. */
static int reduce_medium(double x, double* hi, double* lo) {
    const double n_real = (double)(int64_t)(x * two_over_pi + (x < 0 ? -0.5 : 0.5));
    const int exponent = biased_exponent(x);
    double r = x - n_real * pio2_1;
    double w = n_real * pio2_1t;
    double y = r - w;
    if (exponent - biased_exponent(y) > 16) {
        double t = r;
        w = n_real * pio2_2;
        r = t - w;
        w = n_real * pio2_2t - ((t - r) - w);
        y = r - w;
        if (exponent - biased_exponent(y) > 49) {
            t = r;
            w = n_real * pio2_3;
            r = t - w;
            w = n_real * pio2_3t - ((t - r) - w);
            y = r - w;
        }
    }
    *hi = y;
    *lo = (r - y) - w;
    return (int)((int64_t)n_real & 3);
}

/* The bits of 2/pi after the point, 32 to a word: enough for the largest double's exponent
 * and the window taken below. */
static const uint32_t two_over_pi_bits[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
                                            0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C,
                                            0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41,
                                            0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
                                            0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D,
                                            0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08,
                                            0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D};

enum { WINDOW_WORDS = 6, PRODUCT_WORDS = WINDOW_WORDS + 2 };

/* 64 bits of a little-endian number of 32-bit words from bit `from` up. */
static uint64_t bits_at(const uint32_t* words, int count, int from) {
    uint64_t out = 0;
    for (int i = 0; i < 64; i += 32) {
        const int bit = from + i, word = bit >> 5, shift = bit & 31;
        uint64_t part = 0;
        if (word < count) part = words[word] >> shift;
        if (shift && word + 1 < count) part |= (uint64_t)words[word + 1] << (32 - shift);
        out |= (part & 0xFFFFFFFFu) << i;
    }
    return out;
}

/* a * b = product + error exactly, by halves of 26 bits (no fused multiply-add to lean on). */
static double product_error(double a, double b, double product) {
    const double split = 0x1p27 + 1.0;
    const double ta = a * split, a_hi = ta - (ta - a), a_lo = a - a_hi;
    const double tb = b * split, b_hi = tb - (tb - b), b_lo = b - b_hi;
    return ((a_hi * b_hi - product) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
}

/* Any finite x >= medium_limit: x times 2/pi in whole integers, taking from the bits of 2/pi
 * only those whose product with x is not a multiple of 4. */
static int reduce_large(double x, double* hi, double* lo) {
    const uint64_t u = haulix_bits_of(x);
    const uint64_t mantissa = (u & ((UINT64_C(1) << 52) - 1)) | (UINT64_C(1) << 52);
    const int exponent = biased_exponent(x) - 1075;     /* x = mantissa * 2^exponent */
    const int first = exponent >= 2 ? exponent - 2 : 0; /* index of the first bit taken */
    const int window_bits = 32 * WINDOW_WORDS;
    const int fraction_bits = first + window_bits - exponent;

    uint32_t window[WINDOW_WORDS];
    const int word = first >> 5, shift = first & 31;
    for (int i = 0; i < WINDOW_WORDS; ++i) {
        const int w = word + WINDOW_WORDS - 1 - i; /* little-endian from the MSB-first table */
        uint32_t v = two_over_pi_bits[w] << shift;
        if (shift) v |= two_over_pi_bits[w + 1] >> (32 - shift);
        window[i] = v;
    }

    uint32_t product[PRODUCT_WORDS] = {0};
    const uint64_t halves[2] = {mantissa & 0xFFFFFFFFu, mantissa >> 32};
    for (int j = 0; j < 2; ++j) {
        uint64_t carry = 0;
        for (int i = 0; i < WINDOW_WORDS; ++i) {
            const uint64_t t = halves[j] * window[i] + product[i + j] + carry;
            product[i + j] = (uint32_t)t;
            carry = t >> 32;
        }
        product[WINDOW_WORDS + j] = (uint32_t)carry;
    }

    int quadrant = (int)(bits_at(product, PRODUCT_WORDS, fraction_bits) & 3);
    uint64_t top = bits_at(product, PRODUCT_WORDS, fraction_bits - 64);
    uint64_t next = bits_at(product, PRODUCT_WORDS, fraction_bits - 128);
    double sign = 1.0;
    if (top >> 63) { /* past half a quadrant: the distance back from the next one */
        quadrant = (quadrant + 1) & 3;
        sign = -1.0;
        top = ~top;
        next = ~next + 1;
        if (next == 0) ++top;
    }
    if (top == 0 && next == 0) { /* no double comes this close to a multiple of pi/2 */
        *hi = *lo = 0.0;
        return quadrant;
    }
    int scale = -64;
    while (!(top >> 63)) {
        top = (top << 1) | (next >> 63);
        next <<= 1;
        --scale;
    }
    /* The fraction is (top + next 2^-64) 2^scale: 53 bits and the 53 after them. */
    const double f_hi = (double)(top >> 11) * power_of_two(scale + 11);
    const double f_lo = (double)(((top & 0x7FF) << 42) | (next >> 22)) * power_of_two(scale - 42);
    const double p = f_hi * pio2_hi;
    const double tail = product_error(f_hi, pio2_hi, p) + (f_hi * pio2_lo + f_lo * pio2_hi);
    const double r = p + tail;
    *hi = sign * r;
    *lo = sign * (tail - (r - p));
    return quadrant;
}

/* x = quadrant * pi/2 + *hi + *lo, |*hi| <= about pi/4. */
static int reduce(double x, double* hi, double* lo) {
    const double magnitude = x < 0 ? -x : x;
    if (magnitude <= 0x1.921fb54442d18p-1) {
        *hi = x;
        *lo = 0.0;
        return 0;
    }
    if (magnitude < medium_limit) return reduce_medium(x, hi, lo);
    const int quadrant = reduce_large(magnitude, hi, lo);
    if (x > 0) return quadrant;
    *hi = -*hi;
    *lo = -*lo;
    return (4 - quadrant) & 3;
}

static int is_finite(double x) { return biased_exponent(x) != 0x7ff; }

/* The sine of quadrant * pi/2 + hi + lo; a quadrant further on, its cosine. */
static double sine_at(int quadrant, double hi, double lo) {
    switch (quadrant & 3) {
    case 0: return near_sin(hi, lo);
    case 1: return near_cos(hi, lo);
    case 2: return -near_sin(hi, lo);
    default: return -near_cos(hi, lo);
    }
}

void haulix_sincos(double x, double* s, double* c) {
    if (!is_finite(x)) {
        *s = *c = x - x;
        return;
    }
    double hi, lo;
    const int quadrant = reduce(x, &hi, &lo);
    *s = sine_at(quadrant, hi, lo);
    *c = sine_at(quadrant + 1, hi, lo);
}

double haulix_sin(double x) {
    if (!is_finite(x)) return x - x;
    double hi, lo;
    const int quadrant = reduce(x, &hi, &lo);
    return sine_at(quadrant, hi, lo);
}

double haulix_cos(double x) {
    if (!is_finite(x)) return x - x;
    double hi, lo;
    const int quadrant = reduce(x, &hi, &lo);
    return sine_at(quadrant + 1, hi, lo);
}
