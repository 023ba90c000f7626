// SPDX-License-Identifier: MIT
// A checksum of the game's sine and cosine over many angles, made by every build alike: the
// desktop suite and the browser test each hold theirs against the one recorded in
// trig-sample.txt.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The i-th angle of the sample (exact integer arithmetic and scalings by powers of two only).
double trig_sample_angle(uint64_t i);
// FNV-1a over the bits of the sine and cosine of the first `count` angles.
uint64_t trig_sample_checksum(uint64_t count);

#define TRIG_SAMPLE_COUNT 4000000u

#ifdef __cplusplus
}
#endif
