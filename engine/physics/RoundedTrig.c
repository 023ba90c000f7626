// SPDX-License-Identifier: MIT
/* Sine and cosine worked in quad precision and rounded once, so that every C library gives the
 * same last bit: the browser's and the desktop's round a few calls in a hundred differently,
 * and one last bit in a body's rotation is, a few seconds later, another run. Chipmunk turns
 * every body's angle into its rotation through these, so they replace the C library's. Built with
 * -fno-builtin: else the compiler may fold a sine and a cosine of one angle into a call of sincos. */
#include <math.h>

#ifdef __EMSCRIPTEN__
/* long double is quad precision there. */
typedef long double wide;
#define wide_sin sinl
#define wide_cos cosl
#else
#include <quadmath.h>
typedef __float128 wide;
#define wide_sin sinq
#define wide_cos cosq
#endif

double sin(double x) {
    return (double)wide_sin((wide)x);
}

double cos(double x) {
    return (double)wide_cos((wide)x);
}

void sincos(double x, double* s, double* c) {
    *s = (double)wide_sin((wide)x);
    *c = (double)wide_cos((wide)x);
}

float sinf(float x) {
    return (float)sin(x);
}

float cosf(float x) {
    return (float)cos(x);
}

void sincosf(float x, float* s, float* c) {
    *s = sinf(x);
    *c = cosf(x);
}

/* The squares of two floats are exact in double and their sum is rounded once. */
float hypotf(float x, float y) {
    return (float)sqrt((double)x * x + (double)y * y);
}
