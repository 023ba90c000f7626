#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the mix of the generated sounds: each file's loudness against its role, the order of
the roles, no clipping, and the character the roles call for; and the loudness meter itself.

usage: soundmix_test.py ASSET_DIR SOURCE_DIR
"""

import math
import os
import sys
import unittest

ASSETS = None
loudness = None

# name: (role, quietest LUFS, loudest LUFS)
MIX = {
    "highlyExplosiveTNTExplosion.wav": ("big blast", -15.0, -13.0),
    "tntExplosion1.wav": ("charge blast", -16.5, -14.5),
    "bridgeTNTExplosion.wav": ("crate blast", -18.0, -16.0),
    "woodenBoxFall.wav": ("fall", -21.0, -19.0),
    "stoneFall.wav": ("fall", -21.0, -19.0),
    "pumpkinFall1.wav": ("fall", -21.0, -19.0),
    "containerFall.wav": ("fall", -21.0, -19.0),
    "orangeDrop.wav": ("fall", -21.0, -19.0),
    "gameOver.wav": ("jingle", -21.0, -19.0),
    "levelComplete.wav": ("jingle", -21.0, -19.0),
    "truckStart.mp3": ("engine", -24.0, -22.0),
    "truckIdle1.wav": ("engine", -24.0, -22.0),
    "truckAcceleration3.mp3": ("engine", -24.0, -22.0),
    "reverseAlarm.wav": ("alarm", -33.0, -31.0),
}

# Loudest first, with the least gap (LU) each tier keeps over the next.
TIERS = [(("big blast",), 1.0), (("charge blast",), 1.0), (("crate blast",), 2.0),
         (("fall", "jingle"), 2.0), (("engine",), 6.0), (("alarm",), None)]

RATE = 44100
_cache = {}


def sound(name):
    if name not in _cache:
        rate, x = loudness.read(os.path.join(ASSETS, name))
        assert rate == RATE, name
        _cache[name] = x
    return _cache[name]


def level(name):
    return loudness.integrated(sound(name), RATE)


def tone_db(x, freq):
    """Level of one frequency over the whole of x (Goertzel), in dB."""
    c = 2.0 * math.cos(2.0 * math.pi * freq / RATE)
    s1 = s2 = 0.0
    for v in x:
        s1, s2 = v + c * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - c * s1 * s2
    return 10.0 * math.log10(max(power, 1e-30) / len(x) ** 2)


def rms_db(x):
    return 10.0 * math.log10(max(1e-20, sum(v * v for v in x) / max(1, len(x))))


def windows_db(x, seconds):
    n = int(seconds * RATE)
    return [rms_db(x[i:i + n]) for i in range(0, len(x) - n + 1, n)]


class Mix(unittest.TestCase):
    def test_every_sound_sits_in_its_band_without_clipping(self):
        for name, (role, low, high) in MIX.items():
            with self.subTest(name=name, role=role):
                lufs = level(name)
                self.assertTrue(low <= lufs <= high, f"{lufs:.1f} LUFS, band {low}..{high}")
                # An MP3's decoded peaks wander above the -1 dBFS they were made at.
                self.assertLess(loudness.peak_db(sound(name)), -0.3, "clips")

    def test_roles_keep_their_order(self):
        by_role = {}
        for name, (role, _, _) in MIX.items():
            by_role.setdefault(role, []).append(level(name))
        for (louder, gap), (quieter, _) in zip(TIERS, TIERS[1:]):
            with self.subTest(louder=louder, quieter=quieter):
                softest = min(v for r in louder for v in by_role[r])
                loudest = max(v for r in quieter for v in by_role[r])
                self.assertGreaterEqual(softest - loudest, gap)


class Character(unittest.TestCase):
    BLASTS = ["highlyExplosiveTNTExplosion.wav", "tntExplosion1.wav", "bridgeTNTExplosion.wav"]

    def test_blasts_are_broadband_bursts_that_die_away(self):
        for name in self.BLASTS:
            with self.subTest(name=name):
                x = sound(name)
                head = x[:int(0.3 * RATE)]
                # A low boom and a hiss at once, not a thud or a hiss alone.
                boom = max(tone_db(head, f) for f in range(40, 130, 5))
                hiss = max(tone_db(head, f) for f in range(2000, 6000, 500))
                self.assertGreater(boom - hiss, 6.0, "no boom under the burst")
                self.assertGreater(hiss, boom - 45.0, "no burst over the boom")
                levels = windows_db(x, 0.25)
                top = max(range(len(levels)), key=lambda i: levels[i])
                self.assertLessEqual(top, 2, "loudest after the first half second")
                middle = levels[len(levels) * 3 // 5]
                self.assertLess(middle, levels[top] - 10.0, "no decay: squashed flat")
                self.assertLess(levels[-1], levels[top] - 30.0, "no tail that dies away")

    def test_bigger_blasts_are_longer_and_deeper(self):
        # Loudest first, so each should outlast and out-boom the next.
        lengths = [len(sound(n)) for n in self.BLASTS]
        self.assertEqual(lengths, sorted(lengths, reverse=True))

        def boom_hz(name):
            head = sound(name)[:int(0.5 * RATE)]
            return max(range(30, 120, 2), key=lambda f: tone_db(head, f))
        booms = [boom_hz(n) for n in self.BLASTS]
        self.assertEqual(booms, sorted(booms), booms)

    def test_engine_loops_have_a_fundamental_and_harmonics(self):
        # (file, firings a second): lines at the firing rate and its multiples stand well
        # clear of the spectrum between them.
        for name, firing in (("truckIdle1.wav", 30), ("truckAcceleration3.mp3", 84)):
            with self.subTest(name=name):
                x = sound(name)
                lines = [tone_db(x, h * firing) for h in range(1, 7)]
                gaps = [tone_db(x, (h + 0.5) * firing) for h in range(1, 7)]
                for h, (line, gap) in enumerate(zip(lines, gaps), start=1):
                    self.assertGreater(line - gap, 15.0, f"harmonic {h}")
                self.assertGreater(lines[0], max(lines) - 15.0, "weak fundamental")

    def test_alarm_is_a_rounded_beep_well_under_the_engine(self):
        x = sound("reverseAlarm.wav")
        env = [math.sqrt(max(0.0, v)) for v in [10 ** (d / 10) for d in windows_db(x, 0.002)]]
        top = max(env)
        rise = next(i for i, v in enumerate(env) if v > 0.9 * top) - next(i for i, v in enumerate(env) if v > 0.1 * top)
        self.assertGreaterEqual(rise * 0.002, 0.01, "switched on like a square wave")
        on = sum(1 for v in env if v > 0.1 * top) * 0.002
        self.assertLess(on, 0.4, "not a short beep")
        self.assertLess(min(env), 0.01 * top, "no silence between beeps")
        # A soft tone: the odd harmonics of a square wave are gone.
        beep = x[:int(0.25 * RATE)]
        fundamental = max(range(800, 3000, 50), key=lambda f: tone_db(beep, f))
        for k in (3, 5):
            self.assertLess(tone_db(beep, k * fundamental), tone_db(beep, fundamental) - 30.0, k)


class Meter(unittest.TestCase):
    def sine(self, freq, seconds, rate, amplitude=1.0):
        return [amplitude * math.sin(2.0 * math.pi * freq * i / rate) for i in range(int(seconds * rate))]

    def test_weighting_at_48k_is_the_published_one(self):
        shelf, highpass = loudness.k_weighting(48000)
        published = (((1.53512485958697, -2.69169618940638, 1.19839281085285),
                      (-1.69065929318241, 0.73248077421585)),
                     ((1.0, -2.0, 1.0), (-1.99004745483398, 0.99007225036621)))
        for got, want in zip((shelf, highpass), published):
            for g, w in zip(got[0] + got[1], want[0] + want[1]):
                self.assertAlmostEqual(g, w, places=8)

    def test_readings(self):
        full = self.sine(997, 2.0, RATE)
        cases = [
            # (what, signal, LUFS, tolerance); the blocks that straddle an edge pull a gated
            # reading down a little, but far less than the 5 LU or more of an ungated mean.
            ("full-scale 997 Hz", full, -3.01, 0.05),
            ("half amplitude", [0.5 * v for v in full], -9.03, 0.05),
            ("shorter than one block", self.sine(997, 0.2, RATE), -3.01, 0.05),
            ("silence around it is gated out", [0.0] * RATE + full + [0.0] * 2 * RATE, -3.01, 0.8),
            ("a tail 20 dB down is gated out", full + [0.1 * v for v in full], -3.01, 0.5),
        ]
        for what, signal, want, tolerance in cases:
            with self.subTest(what):
                self.assertAlmostEqual(loudness.integrated(signal, RATE), want, delta=tolerance)
        self.assertEqual(loudness.integrated([0.0] * RATE, RATE), -math.inf)
        # The shelf: the same level reads about 4 dB louder at 4 kHz than at 500 Hz.
        lift = loudness.integrated(self.sine(4000, 1.0, RATE), RATE) - \
            loudness.integrated(self.sine(500, 1.0, RATE), RATE)
        self.assertAlmostEqual(lift, 4.0, delta=0.3)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    ASSETS = sys.argv[1]
    sys.path.insert(0, os.path.join(sys.argv[2], "tools", "sounds"))
    import loudness  # noqa: E402,F811
    unittest.main(argv=[sys.argv[0], "-v"])
