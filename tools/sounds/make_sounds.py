#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Synthesises the game's sound effects.

usage: make_sounds.py OUTPUT_DIR [NAME...]

Every sound is built here from fixed-seed noise and oscillators, written as a 32-bit
intermediate WAV, coloured by sox (reverb, compression), brought to its role's integrated
loudness (loudness.py; a limiter holds the sample peak at -1 dBFS), written as 44.1 kHz 16-bit
and, for the .mp3 names, encoded by lame. Runs are repeatable: the noise
seeds are fixed and sox runs with -R.

Loops are built circularly (every oscillator completes whole periods in the loop, every
event that runs past the end wraps round to the start, filters run until their state
wraps), so the last sample leads straight into the first.
"""

import collections
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add_at(buf, start, sig, gain=1.0, wrap=False):
    """Mixes sig into buf from sample `start`; with wrap, what runs past the end comes round."""
    n = len(buf)
    for i, v in enumerate(sig):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def white(count, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def one_pole_lowpass(sig, cutoff, passes=1):
    """cutoff may be a number or a function of the sample index."""
    out = list(sig)
    for _ in range(passes):
        y = 0.0
        for i, x in enumerate(out):
            fc = cutoff(i) if callable(cutoff) else cutoff
            a = 1.0 - math.exp(-TAU * fc / RATE)
            y += a * (x - y)
            out[i] = y
    return out


def biquad(sig, kind, freq, q, circular=False):
    """RBJ band-pass (constant peak gain), low-pass or high-pass. With circular the filter
    runs twice round the buffer and keeps the second pass, so a loop stays seamless."""
    w = TAU * freq / RATE
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    elif kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(sig)
    for _ in range(2 if circular else 1):
        for i, x in enumerate(sig):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
    return out


def envelope(count, attack, decay_tau, hold=0.0):
    """Linear attack, optional hold, exponential decay (time constant in seconds)."""
    out = [0.0] * count
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    for i in range(count):
        if i < a:
            out[i] = i / a
        elif i < a + h:
            out[i] = 1.0
        else:
            out[i] = math.exp(-(i - a - h) / (decay_tau * RATE))
    return out


def fade_tail(sig, seconds):
    """Brings the end down to zero so a one-shot never stops on a click."""
    n = min(len(sig), int(seconds * RATE))
    for k in range(n):
        sig[len(sig) - n + k] *= 0.5 * (1 + math.cos(math.pi * k / n))
    return sig


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def sweep_tone(seconds, f0, f1, shape="sine", curve=1.0):
    """Oscillator gliding from f0 to f1 (exponent `curve` shapes the glide)."""
    n = int(seconds * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = (i / n) ** curve
        f = f0 + (f1 - f0) * t
        ph += f / RATE
        out[i] = wave_shape(ph, shape)
    return out


def wave_shape(phase, shape):
    p = phase - math.floor(phase)
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "triangle":
        return 4 * abs(p - 0.5) - 1
    if shape == "soft_square":
        # Band-limited-ish square: odd harmonics 1, 3, 5, 7.
        return sum(math.sin(TAU * p * k) / k for k in (1, 3, 5, 7)) * 0.9
    if shape == "brass":
        return sum(math.sin(TAU * p * k) * (0.85 ** k) for k in range(1, 9)) * 0.5
    raise ValueError(shape)


def note(freq, seconds, shape, attack=0.01, release=0.08, vibrato=0.0):
    n = int(seconds * RATE)
    out = [0.0] * n
    ph = 0.0
    r = int(release * RATE)
    a = max(1, int(attack * RATE))
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(TAU * 5.5 * i / RATE))
        ph += f / RATE
        env = min(1.0, i / a)
        if i > n - r:
            env *= (n - i) / r
        out[i] = wave_shape(ph, shape) * env
    return out


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def rotate_to_quiet(loop):
    """Rotates a circular loop so it starts on the upward zero crossing with the least going on
    around it (quiet and gently sloped): restarting the loop, or an encoder starting from
    silence, then barely shows."""
    n = len(loop)
    win = int(0.003 * RATE)
    level = sum(abs(loop[i]) for i in range(-win, win))
    best, best_at = None, 0
    for i in range(n):
        if i:
            level += abs(loop[(i + win - 1) % n]) - abs(loop[(i - win - 1) % n])
        if loop[i - 1] < 0.0 <= loop[i]:
            score = level + 40.0 * win * (loop[i] - loop[i - 1])
            if best is None or score < best:
                best, best_at = score, i
    return loop[best_at:] + loop[:best_at]


# ---------------------------------------------------------------------------- engine pieces

def combustion_pulse(fundamental, length, seed, body=95.0, bright=700.0):
    """One cylinder firing: a knock of filtered noise over a decaying low resonance."""
    n = length
    rng = random.Random(seed)
    knock = white(n, seed)
    knock = one_pole_lowpass(biquad(knock, "bandpass", bright, 1.2), bright * 3.0, passes=2)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        boom = math.sin(TAU * body * t) * math.exp(-t * 38.0)
        thump = math.sin(TAU * fundamental * 0.5 * t) * math.exp(-t * 20.0)
        out[i] = 0.9 * boom + 0.35 * thump + 0.45 * knock[i] * math.exp(-t * 70.0)
    level = 0.85 + 0.3 * rng.random()
    out = [v * level for v in out]
    return fade_tail(out, length * 0.4 / RATE)


def engine_loop(seconds, firing_hz, cylinders, seed, body, bright, knock_gain, rumble_gain,
                whine_hz=None, whine_gain=0.0):
    """A steady running engine that loops exactly. The loop holds whole engine cycles and each
    firing starts on a whole sample, so the exhaust's pulses give clean lines at the firing rate
    and its harmonics; the cylinders differ a little, but the same way every cycle."""
    n = int(round(seconds * RATE))
    firings = int(round(firing_hz * seconds))
    if firings % cylinders or n % firings:
        raise ValueError("the loop must hold whole engine cycles of whole samples")
    period = n // firings
    rng = random.Random(seed)
    # Exhaust pressure: the firing rate's harmonics, lifted around the body's resonance.
    exhaust = [0.0] * n
    h = 1
    while h * firing_hz < 2500.0:
        f = h * firing_hz
        gain = h ** -0.8 * (1.0 + 1.5 * math.exp(-math.log(f / body) ** 2 / (2 * 0.4 ** 2)))
        gain /= 1.0 + (f / bright) ** 2  # a slow engine is dull, a busy one bright
        phase = rng.random()
        cycles = h * firings
        for i in range(n):
            exhaust[i] += gain * math.sin(TAU * (cycles * i / n + phase))
        h += 1
    top = max(abs(v) for v in exhaust)
    buf = [0.6 * v / top for v in exhaust]
    # The knock of each cylinder firing, one pulse per cylinder reused every cycle.
    pulse_len = min(int(0.09 * RATE), 3 * period)
    pulses = [combustion_pulse(firing_hz, pulse_len, seed * 1000 + c, body, bright) for c in range(cylinders)]
    levels = [0.8 + 0.4 * rng.random() for _ in range(cylinders)]
    for k in range(firings):
        c = k % cylinders
        add_at(buf, k * period, pulses[c], knock_gain * levels[c], wrap=True)
    # Mechanical rumble: noise low-passed circularly so the seam is continuous.
    rumble = biquad(white(n, seed + 7), "lowpass", 180.0, 0.7, circular=True)
    for i in range(n):
        buf[i] += rumble_gain * rumble[i]
    if whine_hz:
        cycles = round(whine_hz * seconds)  # whole cycles keep the loop seamless
        for i in range(n):
            buf[i] += whine_gain * math.sin(TAU * cycles * i / n)
    return rotate_to_quiet(buf)


# ---------------------------------------------------------------------------- the sounds

def truck_idle():
    # A slow six-cylinder diesel at 600 rpm: 30 firings a second, a deep body.
    return engine_loop(1.0, 30, 6, seed=11, body=90.0, bright=700.0, knock_gain=0.35, rumble_gain=0.35)


def truck_acceleration():
    # Revving hard at 1680 rpm: 84 firings a second, brighter, with a transmission whine.
    return engine_loop(1.0, 84, 6, seed=23, body=170.0, bright=1600.0, knock_gain=0.7, rumble_gain=0.4,
                       whine_hz=410.0, whine_gain=0.05)


def truck_start():
    total = int(1.6 * RATE)
    buf = [0.0] * total
    # Starter motor: a whirring whine chopped by compression strokes at ~9 Hz.
    crank_end = int(0.75 * RATE)
    whine = sweep_tone(0.75, 160.0, 190.0, "soft_square")
    grit = one_pole_lowpass(biquad(white(crank_end, 31), "bandpass", 2200.0, 0.8), 4000.0, passes=2)
    for i in range(crank_end):
        t = i / RATE
        chop = 0.55 + 0.45 * math.sin(TAU * 9.0 * t) ** 2
        release = min(1.0, (crank_end - i) / (0.06 * RATE))  # the starter lets go, not cut off
        buf[i] = (0.25 * whine[i] + 0.2 * grit[i]) * chop * min(1.0, t / 0.03) * release
    # Compression thumps while cranking.
    k = 0
    t = 0.02
    while t < 0.72:
        add_at(buf, int(t * RATE), combustion_pulse(18, int(0.07 * RATE), 300 + k, 60.0, 500.0), 0.45)
        t += 1 / 9.0
        k += 1
    # It catches: firings race up to ~42 Hz, then settle towards idle.
    t = 0.72
    rng = random.Random(37)
    while t < 1.5:
        u = (t - 0.72) / 0.78
        rate = 14 + 28 * math.sin(math.pi * min(1.0, u * 1.6) / 2) - 10 * max(0.0, u - 0.6)
        gain = 1.0 if u < 0.85 else (1.0 - (u - 0.85) / 0.15 * 0.6)
        add_at(buf, int(t * RATE), combustion_pulse(rate, int(0.08 * RATE), 400 + k, 80.0, 1000.0),
               gain * (0.8 + 0.4 * rng.random()))
        t += 1.0 / rate
        k += 1
    return fade_tail(buf, 0.12)


def reverse_alarm():
    # One soft beep a second: 1 kHz, a quarter second, rising and falling on raised-cosine
    # edges; a faint second harmonic instead of a square wave's shrill odd ones.
    n = RATE
    buf = [0.0] * n
    on = int(0.25 * RATE)
    rise, fall = int(0.03 * RATE), int(0.08 * RATE)
    for i in range(on):
        if i < rise:
            env = 0.5 - 0.5 * math.cos(math.pi * i / rise)
        elif i > on - fall:
            env = 0.5 - 0.5 * math.cos(math.pi * (on - i) / fall)
        else:
            env = 1.0
        p = 1000.0 * i / RATE
        buf[i] = env * (math.sin(TAU * p) + 0.12 * math.sin(TAU * 2 * p))
    return buf


def impact(seconds, seed, resonances, noise_decay, thump=None, noise_gain=1.0, bright=None):
    """A body hitting the ground: a noise burst exciting a few resonances, plus a low thump.
    resonances: (freq, q, gain); thump: (f0, f1, decay_tau, gain)."""
    n = int(seconds * RATE)
    burst = mul(white(n, seed), envelope(n, 0.0015, noise_decay))
    if bright:
        burst = one_pole_lowpass(burst, bright)
    buf = [v * 0.25 * noise_gain for v in burst]
    for freq, q, gain in resonances:
        ring = biquad(burst, "bandpass", freq, q)
        for i in range(n):
            buf[i] += gain * ring[i]
    if thump:
        f0, f1, tau, gain = thump
        tone = sweep_tone(min(seconds, tau * 6), f0, f1, "sine", curve=0.5)
        env = envelope(len(tone), 0.002, tau)
        add_at(buf, 0, fade_tail(mul(tone, env), 0.03), gain)
    return fade_tail(buf, 0.05)


def wooden_box_fall():
    hit = impact(0.6, 41, [(180, 6, 1.6), (420, 8, 1.2), (880, 10, 0.7), (1650, 12, 0.35)],
                 noise_decay=0.025, thump=(110, 70, 0.06, 0.8), bright=5000.0)
    # The crate bounces once, lighter.
    bounce = impact(0.3, 42, [(200, 6, 1.2), (460, 8, 0.8), (930, 10, 0.4)],
                    noise_decay=0.015, thump=(120, 80, 0.04, 0.4), bright=5000.0)
    add_at(hit, int(0.17 * RATE), bounce, 0.45)
    return hit


def stone_fall():
    n = int(0.8 * RATE)
    buf = impact(0.8, 51, [(90, 3, 1.4), (260, 4, 0.8)], noise_decay=0.05,
                 thump=(85, 40, 0.09, 1.1), bright=1800.0)
    # Gravel scatter: small grains ticking after the hit.
    rng = random.Random(52)
    grains = white(int(0.03 * RATE), 53)
    for k in range(26):
        t = 0.03 + 0.45 * (rng.random() ** 1.8)
        g = mul(grains, envelope(len(grains), 0.0005, 0.004))
        g = fade_tail(biquad(g, "bandpass", rng.uniform(1500, 4200), 3.0), 0.008)
        add_at(buf, int(t * RATE), g, 0.9 * (1 - t / 0.6) * rng.uniform(0.4, 1.0))
    return fade_tail(buf[:n], 0.08)


def pumpkin_fall():
    n = int(0.55 * RATE)
    buf = [0.0] * n
    # Hollow squash: a falling low note with a soft attack...
    tone = sweep_tone(0.35, 150.0, 55.0, "sine", curve=0.6)
    add_at(buf, 0, fade_tail(mul(tone, envelope(len(tone), 0.006, 0.08)), 0.05), 1.0)
    # ...and the wet splat, dull noise that swells a moment after the impact.
    wet = white(n, 61)
    wet = one_pole_lowpass(wet, lambda i: 1400.0 * math.exp(-i / (0.12 * RATE)) + 150.0, passes=2)
    splat_env = envelope(n, 0.02, 0.09)
    add_at(buf, int(0.005 * RATE), mul(wet, splat_env), 2.2)
    # A few squelchy blips from the pulp.
    rng = random.Random(62)
    for k in range(5):
        t = 0.04 + 0.18 * rng.random()
        blip = sweep_tone(0.05, rng.uniform(300, 500), rng.uniform(120, 200), "sine")
        add_at(buf, int(t * RATE), fade_tail(mul(blip, envelope(len(blip), 0.003, 0.012)), 0.01), 0.18)
    return fade_tail(buf, 0.06)


def container_fall():
    # Sheet steel: inharmonic partials with long decays and a dull boom under them.
    seconds = 1.6
    n = int(seconds * RATE)
    buf = [0.0] * n
    partials = [(143, 1.0, 0.55), (331, 0.8, 0.45), (587, 0.7, 0.38), (809, 0.55, 0.3),
                (1187, 0.45, 0.24), (1613, 0.3, 0.18), (2309, 0.22, 0.12), (3127, 0.12, 0.08)]
    for f, gain, tau in partials:
        for i in range(n):
            t = i / RATE
            # A little beating between two close modes makes it sound like a box, not a bell.
            buf[i] += gain * math.exp(-t / tau) * (math.sin(TAU * f * t) + 0.4 * math.sin(TAU * f * 1.011 * t + 1.0))
    hit = impact(0.3, 71, [(2500, 2, 0.6), (4200, 3, 0.4)], noise_decay=0.01,
                 thump=(70, 45, 0.08, 1.6))
    add_at(buf, 0, hit, 1.0)
    for i in range(min(n, int(0.004 * RATE))):
        buf[i] *= i / (0.004 * RATE)
    return fade_tail(buf, 0.15)


def orange_drop():
    n = int(0.3 * RATE)
    buf = [0.0] * n
    tone = sweep_tone(0.16, 230.0, 110.0, "sine", curve=0.5)
    add_at(buf, 0, fade_tail(mul(tone, envelope(len(tone), 0.002, 0.03)), 0.03), 1.0)
    tap = mul(white(int(0.03 * RATE), 81), envelope(int(0.03 * RATE), 0.0005, 0.004))
    add_at(buf, 0, one_pole_lowpass(tap, 2500.0), 0.5)
    return fade_tail(buf, 0.05)


def jingle(notes, shape, tail):
    """notes: (start s, midi, length s, gain)."""
    end = max(s + l for s, _, l, _ in notes) + tail
    buf = silence(end)
    for start, m, length, gain in notes:
        add_at(buf, int(start * RATE), note(midi(m), length, shape, release=min(0.15, length * 0.5),
                                            vibrato=0.004), gain)
    return fade_tail(buf, 0.1)


def game_over():
    # Falling minor line ending on a long, low note: "you lost".
    notes = [(0.00, 67, 0.22, 0.9), (0.24, 63, 0.22, 0.9), (0.48, 60, 0.22, 0.9),
             (0.72, 55, 0.75, 1.0), (0.72, 48, 0.75, 0.6)]
    return jingle(notes, "soft_square", 0.15)


def locked():
    # Two short, low notes down a step: "not yet", when a locked level is pressed.
    notes = [(0.00, 55, 0.07, 0.9), (0.09, 52, 0.12, 0.9)]
    return jingle(notes, "soft_square", 0.05)


def level_complete():
    # Rising major arpeggio and a held chord with the top note on top.
    notes = [(0.00, 72, 0.14, 0.8), (0.13, 76, 0.14, 0.8), (0.26, 79, 0.14, 0.8),
             (0.39, 84, 0.16, 0.9), (0.58, 79, 0.12, 0.7),
             (0.72, 84, 0.8, 0.9), (0.72, 76, 0.8, 0.55), (0.72, 72, 0.8, 0.55), (0.72, 60, 0.8, 0.5)]
    return jingle(notes, "brass", 0.2)


def blast(seconds, seed, boom_hz, boom_tau, roar_tau, bright, rumble_tau, rumble_gain, roll_hz, hold=0.0):
    """What every blast has: a crack, a low boom that sinks in pitch, a roar of noise that holds
    for `hold` and darkens as the fireball rolls out, and a low rumble that swells and fades."""
    n = int(seconds * RATE)
    roar = mul(white(n, seed), envelope(n, 0.003, roar_tau, hold))
    roar = one_pole_lowpass(roar, lambda i: bright * math.exp(-i / (0.2 * RATE)) + 150.0, passes=2)
    buf = [2.5 * v for v in roar]
    # The boom sinks in pitch; its octave carries it on small speakers. Kept moderate: a
    # sub-bass boom takes up the headroom while adding little to how loud the blast sounds.
    boom_len = int(min(seconds, boom_tau * 6) * RATE)
    boom = sweep_tone(boom_len / RATE, boom_hz, boom_hz * 0.6, "sine", curve=0.4)
    octave = sweep_tone(boom_len / RATE, 2 * boom_hz, 1.2 * boom_hz, "sine", curve=0.4)
    boom = [a + 0.5 * b for a, b in zip(boom, octave)]
    add_at(buf, 0, fade_tail(mul(boom, envelope(len(boom), 0.004, boom_tau, hold)), 0.1), 0.6)
    crack = mul(white(int(0.02 * RATE), seed + 1), envelope(int(0.02 * RATE), 0.0003, 0.003))
    add_at(buf, 0, crack, 0.9)
    rumble = biquad(biquad(white(n, seed + 3), "lowpass", 160.0, 0.7), "lowpass", 160.0, 0.7)
    swell = envelope(n, 0.08, rumble_tau)
    for i in range(n):
        t = i / RATE
        roll = 1.0 + 0.45 * math.sin(TAU * roll_hz * t + 0.7 * math.sin(TAU * 0.9 * t))
        buf[i] += rumble_gain * swell[i] * roll * rumble[i]
    return buf


def scatter(buf, seed, count, start, span, make_piece, gain):
    """Debris landing after a blast: the pieces thin out over the span and get quieter."""
    rng = random.Random(seed)
    for k in range(count):
        u = rng.random() ** 1.5
        size = rng.random()
        add_at(buf, int((start + span * u) * RATE), make_piece(rng, size, seed + 100 + k),
               gain * (0.4 + size) * (1.0 - 0.7 * u))


def splinter(rng, size, seed):
    # A dry crack: a click rung through a high resonance.
    click = mul(white(int(0.012 * RATE), seed), envelope(int(0.012 * RATE), 0.0002, 0.0015))
    return fade_tail(biquad(click, "bandpass", rng.uniform(1800, 5500), 4.0), 0.004)


def plank(rng, size, seed):
    f = rng.uniform(250, 600)
    return impact(0.15, seed, [(f, 7, 1.2), (f * 2.3, 9, 0.6)], noise_decay=0.01,
                  thump=(rng.uniform(110, 160), 70, 0.025, 0.5 * size), bright=5000.0)


def stone(rng, size, seed):
    return impact(0.15, seed, [(rng.uniform(80, 160), 3, 1.2), (rng.uniform(600, 1500), 5, 0.5)],
                  noise_decay=0.012, thump=(rng.uniform(70, 120), 45, 0.03, 0.8 * size), bright=3500.0)


def tnt_crate_explosion():
    # A crate of TNT: a punchy, short blast that bursts the box into splinters and planks.
    buf = blast(1.3, 91, boom_hz=85.0, boom_tau=0.14, roar_tau=0.16, bright=6000.0,
                rumble_tau=0.3, rumble_gain=1.2, roll_hz=3.0, hold=0.04)
    scatter(buf, 92, 45, 0.01, 0.35, splinter, 0.6)
    scatter(buf, 93, 7, 0.25, 0.6, plank, 0.45)
    return fade_tail(buf, 0.2)


def charge_explosion():
    # A charge in the ground: a sharp crack, a heavier boom, then earth and stones raining down.
    buf = blast(2.0, 111, boom_hz=68.0, boom_tau=0.22, roar_tau=0.24, bright=7000.0,
                rumble_tau=0.45, rumble_gain=1.4, roll_hz=2.2, hold=0.12)
    scatter(buf, 112, 18, 0.3, 1.0, stone, 0.4)
    scatter(buf, 113, 40, 0.35, 1.1, splinter, 0.15)  # grit ticking among the stones
    return fade_tail(buf, 0.25)


def highly_explosive_tnt_explosion():
    # The big one: two detonations a moment apart, the deepest boom, and thunder that rolls on.
    buf = blast(2.8, 101, boom_hz=48.0, boom_tau=0.35, roar_tau=0.35, bright=6500.0,
                rumble_tau=0.6, rumble_gain=1.4, roll_hz=1.6, hold=0.3)
    second = blast(1.2, 105, boom_hz=60.0, boom_tau=0.2, roar_tau=0.2, bright=5000.0,
                   rumble_tau=0.2, rumble_gain=0.5, roll_hz=2.0)
    add_at(buf, int(0.11 * RATE), second, 0.7)
    scatter(buf, 102, 8, 0.4, 1.2, stone, 0.35)
    return fade_tail(buf, 0.3)


# name: (builder, sox effects before the level is set, loops, role)
SOUNDS = {
    "truckStart.mp3": (truck_start, [], False, "engine"),
    "truckIdle1.wav": (truck_idle, [], True, "engine"),
    "truckAcceleration3.mp3": (truck_acceleration, [], True, "engine"),
    "reverseAlarm.wav": (reverse_alarm, [], True, "alarm"),
    "woodenBoxFall.wav": (wooden_box_fall, ["pad", "0", "0.15", "reverb", "20", "50", "30"], False, "fall"),
    "stoneFall.wav": (stone_fall, ["pad", "0", "0.15", "reverb", "15", "50", "30"], False, "fall"),
    "pumpkinFall1.wav": (pumpkin_fall, [], False, "fall"),
    "containerFall.wav": (container_fall, ["pad", "0", "0.2", "reverb", "25", "50", "50"], False, "fall"),
    "orangeDrop.wav": (orange_drop, [], False, "fall"),
    "gameOver.wav": (game_over, ["pad", "0", "0.3", "reverb", "30", "50", "60"], False, "jingle"),
    "levelComplete.wav": (level_complete, ["pad", "0", "0.3", "reverb", "30", "50", "60"], False, "jingle"),
    "locked.wav": (locked, [], False, "menu"),
    "bridgeTNTExplosion.wav": (tnt_crate_explosion, ["pad", "0", "0.3", "reverb", "35", "50", "70"],
                               False, "crate blast"),
    "highlyExplosiveTNTExplosion.wav": (highly_explosive_tnt_explosion,
                                        ["pad", "0", "0.4", "reverb", "50", "50", "100"], False,
                                        "big blast"),
    "tntExplosion1.wav": (charge_explosion, ["pad", "0", "0.3", "reverb", "40", "50", "80"], False,
                          "charge blast"),
}

# Integrated loudness each role is brought to. The blasts decide levels, so they stand above
# everything; a fall or a jingle reports an event over the engine, which runs all the time; the
# alarm only says the truck is backing and sits well under the engine; a menu's answer to a press
# is quiet.
TARGET_LUFS = {
    "big blast": -14.0,
    "charge blast": -15.5,
    "crate blast": -17.0,
    "fall": -20.0,
    "jingle": -20.0,
    "engine": -23.0,
    "alarm": -32.0,
    "menu": -24.0,
}

CEILING = 10 ** (-1.0 / 20)  # sample peak, -1 dBFS, so an MP3's decoded peaks stay clear of full scale


def sliding_min(values, reach):
    """The least value within `reach` samples either side of each one."""
    out = [0.0] * len(values)
    window = collections.deque()  # indices whose values rise from front to back
    for i in range(len(values) + reach):
        if i < len(values):
            while window and values[window[-1]] >= values[i]:
                window.pop()
            window.append(i)
        centre = i - reach
        if centre >= 0:
            while window[0] < centre - reach:
                window.popleft()
            out[centre] = values[window[0]]
    return out


def limit(samples, ceiling, lookahead=0.002, release=0.08):
    """Brings every peak under the ceiling with a gain that starts falling `lookahead` before it
    and recovers over `release`, so a blast's first crack is held down without a click."""
    n = len(samples)
    reach = max(1, int(lookahead * RATE))
    floor = sliding_min([min(1.0, ceiling / abs(v)) if v else 1.0 for v in samples], reach)
    coef = 1.0 - math.exp(-1.0 / (release * RATE))
    held = [0.0] * n
    g = floor[0]
    for i in range(n):
        g = min(floor[i], g + (1.0 - g) * coef)
        held[i] = g
    # Averaged over no more than the minimum's reach, the gain still holds every peak down.
    half = reach // 2
    prefix = [0.0]
    for v in held:
        prefix.append(prefix[-1] + v)
    out = [0.0] * n
    for i in range(n):
        lo, hi = max(0, i - half), min(n, i + half + 1)
        out[i] = samples[i] * (prefix[hi] - prefix[lo]) / (hi - lo)
    return out


def level_to(samples, target, loops):
    """Gain to the target loudness, then the limiter for what pokes over the ceiling. Limiting
    takes loudness away, more the harder it works, so the gain is found by the secant method."""
    def attempt(gain_db):
        out = [v * 10 ** (gain_db / 20) for v in samples]
        if max(abs(v) for v in out) > CEILING:
            if loops:
                raise ValueError("a loop would need limiting, which is not circular: lower its target")
            out = limit(out, CEILING)
        return out, loudness.integrated(out, RATE) - target

    g0 = target - loudness.integrated(samples, RATE)
    out, e0 = attempt(g0)
    g1 = g0 - e0
    for _ in range(12):
        if abs(e0) < 0.05:
            break
        out, e1 = attempt(g1)
        slope = (e1 - e0) / (g1 - g0) if g1 != g0 else 1.0
        g0, e0 = g1, e1
        g1 = g1 - e1 / max(0.05, slope)
    if abs(e0) > 0.3:
        raise ValueError(f"missed the target by {e0:.1f} LU: limiting cannot make it that loud")
    return out


def read_wav32(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 4 and w.getnchannels() == 1
        frames = w.readframes(w.getnframes())
    n = len(frames) // 4
    return [v / 2147483648.0 for v in struct.unpack("<%di" % n, frames)]


def write_wav32(path, samples, scale=None):
    """With no scale, the loudest sample lands at half scale (headroom for sox's effects)."""
    if scale is None:
        scale = 0.5 / max(1e-9, max(abs(v) for v in samples))
    full = 2147483647
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(4)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<i", max(-full, min(full, int(v * scale * full))))
                               for v in samples))


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def make(name, out_dir, work):
    builder, effects, loops, role = SOUNDS[name]
    raw = os.path.join(work, name + ".raw.wav")
    write_wav32(raw, builder())
    # -R: fixed dither seed; a loop gets no time-varying effect, only the linear gain.
    shaped = os.path.join(work, name + ".shaped.wav")
    cmd = ["sox", "-R", "-V1", raw, "-t", "wavpcm", "-b", "32", "-e", "signed-integer", "-c", "1", "-r", str(RATE),
           shaped]
    if effects and not loops:
        cmd += effects + ["reverse", "fade", "t", "0.05", "reverse"]
    else:
        cmd += ["vol", "1"]
    run(cmd)
    leveled = os.path.join(work, name + ".leveled.wav")
    write_wav32(leveled, level_to(read_wav32(shaped), TARGET_LUFS[role], loops), scale=1.0)
    stem, ext = os.path.splitext(name)
    wav = os.path.join(work, stem + ".wav") if ext == ".mp3" else os.path.join(out_dir, name)
    run(["sox", "-R", "-V1", leveled, "-b", "16", wav])
    if ext == ".mp3":
        # lame writes the encoder delay and padding into its info tag, which gapless decoders
        # (mpg123, so SDL_mixer) use to return exactly the samples encoded.
        run(["lame", "--quiet", "-q", "2", "-b", "128", "-m", "m", "--noreplaygain", wav,
             os.path.join(out_dir, name)])


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir = argv[1]
    names = argv[2:] or list(SOUNDS)
    for tool in ("sox", "lame"):
        if not shutil.which(tool):
            print(f"make_sounds: {tool} not found: install it (tools/setup.sh)", file=sys.stderr)
            return 1
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            make(name, out_dir, work)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
