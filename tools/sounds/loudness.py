#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Integrated loudness (LUFS) and sample peak of mono sounds.

usage: loudness.py FILE...   (16-bit WAV, or MP3 decoded with lame)

The meter is the broadcast one: K-weighting (a high shelf for the head, a high-pass that
ignores rumble), mean square over 400 ms blocks that overlap by 75 %, then an absolute gate at
-70 LUFS and a relative gate 10 LU under the level of what passed it. A sound shorter than one
block is measured as a single block, so a short drop still gets a reading.
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

# The analogue prototype of the weighting (a second-order high shelf and high-pass), taken
# through the bilinear transform with the corner prewarped, so any sample rate gets its own
# coefficients; at 48 kHz they are the published ones.
SHELF_HZ, SHELF_DB, SHELF_Q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
SHELF_MID = 0.4996667741545416  # the shelf's gain at its corner, as a power of its top gain
HIGHPASS_HZ, HIGHPASS_Q = 38.13547087602444, 0.5003270373238773

BLOCK_S = 0.4
STEP_S = 0.1
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def k_weighting(rate):
    """((b0, b1, b2), (a1, a2)) for the shelf and the high-pass, normalised to a0 = 1."""
    k = math.tan(math.pi * SHELF_HZ / rate)
    top = 10.0 ** (SHELF_DB / 20.0)
    mid = top ** SHELF_MID
    a0 = 1.0 + k / SHELF_Q + k * k
    shelf = (((top + mid * k / SHELF_Q + k * k) / a0, 2.0 * (k * k - top) / a0,
              (top - mid * k / SHELF_Q + k * k) / a0),
             (2.0 * (k * k - 1.0) / a0, (1.0 - k / SHELF_Q + k * k) / a0))
    k = math.tan(math.pi * HIGHPASS_HZ / rate)
    a0 = 1.0 + k / HIGHPASS_Q + k * k
    highpass = ((1.0, -2.0, 1.0), (2.0 * (k * k - 1.0) / a0, (1.0 - k / HIGHPASS_Q + k * k) / a0))
    return shelf, highpass


def _filter(x, stage):
    (b0, b1, b2), (a1, a2) = stage
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def _lufs(mean_square):
    return -0.691 + 10.0 * math.log10(mean_square) if mean_square > 0 else -math.inf


def integrated(samples, rate):
    """Integrated loudness of mono samples in -1..1; -inf for silence."""
    shelf, highpass = k_weighting(rate)
    y = _filter(_filter(samples, shelf), highpass)
    squares = [v * v for v in y]
    block, step = int(BLOCK_S * rate), int(STEP_S * rate)
    if len(squares) <= block:
        blocks = [sum(squares) / max(1, len(squares))]
    else:
        prefix = [0.0]
        for v in squares:
            prefix.append(prefix[-1] + v)
        blocks = [(prefix[s + block] - prefix[s]) / block for s in range(0, len(squares) - block + 1, step)]
    kept = [b for b in blocks if _lufs(b) > ABSOLUTE_GATE]
    if not kept:
        return -math.inf
    gate = _lufs(sum(kept) / len(kept)) + RELATIVE_GATE
    kept = [b for b in kept if _lufs(b) > gate]
    return _lufs(sum(kept) / len(kept))


def peak_db(samples):
    return 20.0 * math.log10(max(1e-12, max(abs(v) for v in samples)))


def read(path):
    """(rate, mono samples in -1..1) of a 16-bit WAV, or of an MP3 through lame's decoder."""
    if path.endswith(".mp3"):
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "decoded.wav")
            subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True)
            return read(wav)
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{path}: expected 16-bit mono")
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    n = len(frames) // 2
    return rate, [v / 32768.0 for v in struct.unpack("<%dh" % n, frames)]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    for path in argv[1:]:
        rate, x = read(path)
        print(f"{os.path.basename(path):34s} {integrated(x, rate):7.1f} LUFS {peak_db(x):6.1f} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
