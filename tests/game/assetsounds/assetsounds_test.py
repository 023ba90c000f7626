#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the generated sounds, particle files and the exhaust sprite sheet.

usage: assetsounds_test.py ASSET_DIR [SOURCE_DIR]
"""

import math
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave
import zlib

ASSETS = None
SOURCE = None

# name: (shortest s, longest s, loop kind). "continuous" loops run without a break,
# "gated" ones (the beeper) are silent for part of each cycle.
SOUNDS = {
    "truckStart.mp3": (1.2, 2.0, None),
    "truckIdle1.wav": (0.8, 1.5, "continuous"),
    "truckAcceleration3.mp3": (0.5, 1.5, "continuous"),
    "reverseAlarm.wav": (0.6, 2.0, "gated"),
    "woodenBoxFall.wav": (0.2, 1.5, None),
    "stoneFall.wav": (0.2, 1.5, None),
    "pumpkinFall1.wav": (0.2, 1.5, None),
    "containerFall.wav": (0.4, 2.5, None),
    "orangeDrop.wav": (0.1, 0.8, None),
    "gameOver.wav": (0.8, 3.0, None),
    "levelComplete.wav": (0.8, 3.0, None),
    "bridgeTNTExplosion.wav": (0.8, 3.5, None),
    "highlyExplosiveTNTExplosion.wav": (1.0, 4.0, None),
    "tntExplosion1.wav": (0.8, 3.5, None),
}

FULL_SCALE = 32768.0


def db(x):
    return 20.0 * math.log10(max(x, 1e-12))


def rms(xs):
    return math.sqrt(sum(x * x for x in xs) / max(1, len(xs)))


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = (w.getframerate(), w.getsampwidth(), w.getnchannels())
        frames = w.readframes(w.getnframes())
    n = len(frames) // 2
    return params, [v / FULL_SCALE for v in struct.unpack("<%dh" % n, frames)]


_decoded = {}


def samples(name):
    """Mono samples in -1..1 as the game's mixer would get them. MP3s are decoded with lame,
    which (like mpg123 under SDL_mixer) drops the encoder delay and padding its tag records."""
    if name not in _decoded:
        path = os.path.join(ASSETS, name)
        if name.endswith(".mp3"):
            with tempfile.TemporaryDirectory() as tmp:
                out = os.path.join(tmp, "decoded.wav")
                subprocess.run(["lame", "--quiet", "--decode", path, out], check=True)
                params, data = read_wav(out)
        else:
            params, data = read_wav(path)
        _decoded[name] = (params, data)
    return _decoded[name]


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))]


class SoundFiles(unittest.TestCase):
    def test_format_length_and_level(self):
        for name, (shortest, longest, loop) in SOUNDS.items():
            with self.subTest(name=name):
                path = os.path.join(ASSETS, name)
                self.assertTrue(os.path.isfile(path), "missing")
                if name.endswith(".wav"):
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(4), b"RIFF")
                    (rate, width, channels), _ = samples(name)
                    self.assertEqual((rate, width, channels), (44100, 2, 1))
                else:
                    with open(path, "rb") as f:
                        head = f.read(4096)
                    # A real MP3 (frame sync or ID3), with lame's info tag for gapless decoding.
                    self.assertTrue(head[:3] == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0))
                    self.assertTrue(b"LAME" in head, "no LAME info tag")
                (rate, _, _), data = samples(name)
                self.assertEqual(rate, 44100)
                seconds = len(data) / rate
                self.assertGreaterEqual(seconds, shortest)
                self.assertLessEqual(seconds, longest)
                # Levels are set by loudness, not peak: the mix test checks them.
                if not loop:
                    # One-shots must not stop on a click.
                    self.assertLess(abs(data[-1]), 0.01, "ends on a jump")

    def test_loops_join_without_a_jump(self):
        for name, (_, _, kind) in SOUNDS.items():
            if not kind:
                continue
            with self.subTest(name=name):
                _, x = samples(name)
                diffs = [abs(b - a) for a, b in zip(x, x[1:])]
                second = [abs(x[i + 1] - 2 * x[i] + x[i - 1]) for i in range(1, len(x) - 1)]
                # The step from the last sample to the first must look like any other step,
                # and the slope must carry on across the join.
                self.assertLessEqual(abs(x[0] - x[-1]), percentile(diffs, 0.99))
                self.assertLessEqual(abs((x[1] - x[0]) - (x[-1] - x[-2])), percentile(second, 0.99))
                if kind == "continuous":
                    # No fade at either end and no encoder padding: the ends are as loud as the rest.
                    edge = int(0.03 * 44100)
                    whole = rms(x)
                    self.assertGreater(rms(x[:edge]), 0.3 * whole, "quiet start")
                    self.assertGreater(rms(x[-edge:]), 0.3 * whole, "quiet end (padding?)")

    def test_reverse_alarm_is_a_beep_with_gaps(self):
        _, x = samples("reverseAlarm.wav")
        window = int(0.02 * 44100)
        levels = [rms(x[i:i + window]) for i in range(0, len(x) - window, window)]
        self.assertLess(min(levels), 0.01 * max(levels), "no silence between beeps")
        # The tone while it sounds: a beeper sits around 1-3 kHz.
        loud = max(range(len(levels)), key=lambda i: levels[i])
        chunk = x[loud * window:(loud + 1) * window]
        crossings = sum(1 for a, b in zip(chunk, chunk[1:]) if a < 0 <= b)
        self.assertTrue(800 <= crossings / 0.02 <= 3000, crossings / 0.02)

    def test_engine_revs_higher_than_idle(self):
        def zero_crossing_rate(name):
            _, x = samples(name)
            return sum(1 for a, b in zip(x, x[1:]) if a < 0 <= b) * 44100 / len(x)
        self.assertGreater(zero_crossing_rate("truckAcceleration3.mp3"),
                           1.2 * zero_crossing_rate("truckIdle1.wav"))

    def test_big_blast_is_bigger(self):
        def energy(name):
            _, x = samples(name)
            return sum(v * v for v in x)
        self.assertGreater(energy("highlyExplosiveTNTExplosion.wav"), energy("bridgeTNTExplosion.wav"))
        self.assertGreater(len(samples("highlyExplosiveTNTExplosion.wav")[1]),
                           len(samples("bridgeTNTExplosion.wav")[1]))

    def test_generator_is_repeatable(self):
        if SOURCE is None:
            self.skipTest("no source dir given")
        tool = os.path.join(SOURCE, "tools", "sounds", "make_sounds.py")
        names = ["truckIdle1.wav", "truckAcceleration3.mp3", "tntExplosion1.wav"]
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, tool, tmp] + names, check=True)
            for name in names:
                with self.subTest(name=name):
                    with open(os.path.join(tmp, name), "rb") as a, open(os.path.join(ASSETS, name), "rb") as b:
                        self.assertEqual(a.read(), b.read())


# ---------------------------------------------------------------------------- images

def read_png_rgba(path):
    """Minimal PNG reader for 8-bit RGBA, non-interlaced (what rsvg-convert writes)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    width = height = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def parse_numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


PARTICLE_FILES = ["millitryTruckSmoke.plist", "gilParticle.plist", "explosion1.plist", "explosion2.plist",
                  "explosiveBulbFire.plist", "snow.plist"]

NUMBER_KEYS = [
    "angle", "angleVariance", "blendFuncDestination", "blendFuncSource", "duration", "emitterType",
    "finishColorAlpha", "finishColorBlue", "finishColorGreen", "finishColorRed",
    "finishParticleSize", "gravityx", "gravityy", "maxParticles", "particleLifespan",
    "sourcePositionVariancex", "sourcePositionVariancey", "speed", "startColorAlpha", "startColorBlue",
    "startColorGreen", "startColorRed", "startParticleSize", "positionType"]


class ParticleFiles(unittest.TestCase):
    def load(self, name):
        with open(os.path.join(ASSETS, name), "rb") as f:
            return plistlib.load(f)

    def test_files_are_complete_and_name_real_textures(self):
        for name in PARTICLE_FILES:
            with self.subTest(name=name):
                p = self.load(name)
                for key in NUMBER_KEYS:
                    self.assertIsInstance(p.get(key), (int, float), key)
                self.assertIn(p["blendFuncSource"], (0, 1, 768, 769, 770, 771, 772, 773, 774, 775, 776))
                self.assertIn(p["blendFuncDestination"], (0, 1, 768, 769, 770, 771, 772, 773, 774, 775, 776))
                self.assertGreater(p["maxParticles"], 0)
                self.assertGreater(p["particleLifespan"], 0)
                texture = os.path.join(ASSETS, p["textureFileName"])
                self.assertTrue(os.path.isfile(texture), p["textureFileName"])
                width, height, _ = read_png_rgba(texture)
                self.assertGreater(width * height, 0)

    def test_duration_and_position_type(self):
        # (endless, position type); explosions burn out, the fuse and the snow never stop.
        expected = {"explosion1.plist": (False, 1), "explosion2.plist": (False, 1),
                    "explosiveBulbFire.plist": (True, 0), "snow.plist": (True, None),
                    "millitryTruckSmoke.plist": (None, 1), "gilParticle.plist": (None, 1)}
        for name, (endless, position_type) in expected.items():
            with self.subTest(name=name):
                p = self.load(name)
                if endless is True:
                    self.assertEqual(p["duration"], -1)
                elif endless is False:
                    self.assertTrue(0 < p["duration"] <= 1.0, p["duration"])
                if position_type is not None:
                    self.assertEqual(p["positionType"], position_type)

    def test_snow_covers_the_screen(self):
        p = self.load("snow.plist")
        self.assertEqual(p["emitterType"], 0)
        # Emitted from the centre of 480 x 320: the spawn box must reach past every edge.
        self.assertGreaterEqual(p["sourcePositionVariancex"], 240)
        self.assertGreaterEqual(p["sourcePositionVariancey"], 160)
        # Falling: the start velocity points down.
        self.assertLess(math.sin(math.radians(p["angle"])) * p["speed"], 0)


class Fonts(unittest.TestCase):
    def test_fonts_are_font_files_with_their_licences(self):
        for font, licence in (("FORTE.TTF", "FORTE.LICENSE.txt"), ("fonts/arial.ttf", "fonts/arial.LICENSE.txt")):
            with self.subTest(font=font):
                with open(os.path.join(ASSETS, font), "rb") as f:
                    self.assertIn(f.read(4), (b"\x00\x01\x00\x00", b"OTTO", b"true"))
                with open(os.path.join(ASSETS, licence), encoding="utf-8", errors="replace") as f:
                    self.assertIn("Open Font License", f.read())


class SmokeSheet(unittest.TestCase):
    def test_frames_match_the_image(self):
        with open(os.path.join(ASSETS, "millitryTruckSmokeCache.plist"), "rb") as f:
            sheet = plistlib.load(f)
        meta = sheet["metadata"]
        self.assertEqual(meta["format"], 2)
        width, height, rows = read_png_rgba(os.path.join(ASSETS, meta["textureFileName"]))
        self.assertEqual(parse_numbers(meta["size"]), [width, height])
        self.assertGreaterEqual(len(sheet["frames"]), 2)
        covered = set()
        for name, frame in sheet["frames"].items():
            with self.subTest(frame=name):
                x, y, w, h = parse_numbers(frame["frame"])
                if frame["rotated"]:
                    w, h = h, w
                self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height)
                sx, sy, sw, sh = parse_numbers(frame["sourceColorRect"])
                src_w, src_h = parse_numbers(frame["sourceSize"])
                ox, oy = parse_numbers(frame["offset"])
                self.assertEqual((sw, sh), (w, h) if not frame["rotated"] else (h, w))
                self.assertTrue(0 <= sx and 0 <= sy and sx + sw <= src_w and sy + sh <= src_h)
                # offset = trimmed centre - original centre, y up
                self.assertEqual(ox, sx + sw / 2 - src_w / 2)
                self.assertEqual(oy, -(sy + sh / 2 - src_h / 2))
                opaque = sum(1 for yy in range(int(y), int(y + h)) for xx in range(int(x), int(x + w))
                             if rows[yy][xx * 4 + 3] > 0)
                self.assertGreater(opaque, 0.3 * w * h, "frame shows little of the image")
                for yy in range(int(y), int(y + h)):
                    for xx in range(int(x), int(x + w)):
                        covered.add((xx, yy))
        stray = [(xx, yy) for yy in range(height) for xx in range(width)
                 if rows[yy][xx * 4 + 3] > 0 and (xx, yy) not in covered]
        self.assertEqual(stray[:5], [], "drawn pixels outside every frame")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    ASSETS = sys.argv[1]
    SOURCE = sys.argv[2] if len(sys.argv) > 2 else None
    if not shutil.which("lame"):
        print("lame is needed to decode the MP3s", file=sys.stderr)
        sys.exit(1)
    unittest.main(argv=[sys.argv[0], "-v"])
