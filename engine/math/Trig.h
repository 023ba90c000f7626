// SPDX-License-Identifier: MIT
// Sine and cosine that give the same bits on every machine and in the browser: a last bit in a
// body's rotation is, a few seconds later, another run. The game and Chipmunk call these by name;
// every other library keeps the C library's own.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

double haulix_sin(double x);
double haulix_cos(double x);
void haulix_sincos(double x, double* s, double* c);

#ifdef __cplusplus
}

inline float haulix_sin(float x) { return static_cast<float>(haulix_sin(static_cast<double>(x))); }
inline float haulix_cos(float x) { return static_cast<float>(haulix_cos(static_cast<double>(x))); }
#endif
