# SPDX-License-Identifier: MIT
"""Writes the interface art as SVG files (backdrops, hills, buttons, icons, tiles).

Run it after changing a drawing; the SVGs it writes are committed and rasterised by the
build. Usage: python3 make_ui.py [output dir]"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

from draw import (OUT, Doc, rect, circle, ellipse, poly, path, line, group, smooth_d, wave, wave_y,
                  cloud, mountain, tree, pine, sun, crate, pumpkin, orange_fruit, stone, tnt, truck,
                  star, hazard_stripes, word, word_width, f)

IMAGES = {}


def image(name):
    def reg(fn):
        IMAGES[name] = fn
        return fn
    return reg


# ---- backdrops (1200 x 800, opaque) -------------------------------------------------------

def sky(d, top, bottom):
    d.add(rect(0, 0, d.w, d.h, d.vgrad(top, bottom)))


def range_of_peaks(d, base, peaks, body, shade, sw, snow=None, col=OUT, fill_below=True):
    if fill_below:
        d.add(rect(-10, base - 2, d.w + 20, d.h - base + 12, body))
    for cx, hw, top in peaks:
        d.add(mountain(cx, base, hw, top, body, shade, sw, snow, col))
    if fill_below:
        d.add(rect(-10, base - sw / 2, d.w + 20, d.h - base + 12, body))


def ground_band(d, base, terms, body, shade, sw, col=OUT):
    p = wave(d.w, base, terms, -20, d.w + 20)
    d.add(path(smooth_d(p, [(d.w + 20, d.h + 20), (-20, d.h + 20)]), body))
    sp = [(x, y + 26) for x, y in p]
    d.add(path(smooth_d(sp, [(d.w + 20, d.h + 20), (-20, d.h + 20)]), shade, extra='opacity="0.5"'))
    d.add(path(smooth_d(p), "none", sw, col))


@image("farBackGround")
def far_background(d):
    sky(d, "#9fd4f5", "#e4f4fd")
    d.add(cloud(260, 170, 120, 6, shade="#e2eef8"))
    d.add(cloud(930, 120, 90, 5, shade="#e2eef8"))
    range_of_peaks(d, 620, [(150, 260, 330), (430, 300, 260), (760, 280, 300), (1060, 260, 350),
                            (1250, 200, 420)], "#8fb3d9", "#7499c2", 5, "#f4f8fc", col="#4d6a8c")
    range_of_peaks(d, 700, [(300, 240, 480), (640, 220, 450), (980, 260, 470)], "#6f95c3", "#5a7fae", 5,
                   None, col="#3e5677")
    ground_band(d, 720, [(12, 2, 0.3), (8, 5, 1.0)], "#7fb8a4", "#5f9986", 5, "#3e5f57")


@image("sandBackground")
def sand_background(d):
    sky(d, "#f7c77a", "#fdebc4")
    d.add(sun(960, 180, 70, 6))
    for base, col, shade, amp in [(560, "#efc07a", "#d9a55c", 30), (640, "#e8ad5e", "#cf9447", 36),
                                  (720, "#dc9a48", "#c07f34", 26)]:
        ground_band(d, base, [(amp, 2, base / 100.0), (amp * 0.5, 3, base / 50.0)], col, shade, 5, "#7a4f22")
    # a few far cacti
    for x, y, s in [(180, 655, 60), (820, 700, 48)]:
        d.add(group([rect(x - 0.12 * s, y - s, 0.24 * s, s, "#6aa84f", 4, 0.12 * s),
                     path(f"M{x - 0.12 * s},{y - 0.5 * s} h{-0.25 * s} v{-0.3 * s}", "none", 0.2 * s, OUT),
                     path(f"M{x - 0.12 * s},{y - 0.5 * s} h{-0.25 * s} v{-0.3 * s}", "none", 0.12 * s,
                          "#6aa84f")]))


@image("backgroundCloudAndMountain")
def cloud_and_mountain(d):
    sky(d, "#7ec4f0", "#d7effc")
    range_of_peaks(d, 640, [(100, 260, 300), (380, 320, 200), (700, 300, 270), (1000, 300, 230),
                            (1280, 260, 320)], "#9a8fc4", "#7f74ab", 6, "#f8f6ff", col="#4a4270")
    for cx, cy, s in [(200, 150, 130), (620, 260, 110), (1000, 120, 140), (420, 420, 90), (1120, 380, 100)]:
        d.add(cloud(cx, cy, s, 6))
    ground_band(d, 700, [(14, 2, 0.5), (8, 4, 1.3)], "#86b872", "#6a9a58", 6, "#3f5e33")


@image("snowBackground")
def snow_background(d):
    sky(d, "#a9b9cc", "#e3e9f0")
    range_of_peaks(d, 600, [(120, 260, 260), (420, 280, 180), (760, 300, 230), (1080, 280, 200)],
                   "#8796ad", "#71819a", 6, "#ffffff", col="#3d4a5e")
    range_of_peaks(d, 690, [(260, 250, 380), (600, 230, 410), (960, 260, 360)], "#a4b3c8", "#8a9ab2", 6,
                   "#ffffff", col="#3d4a5e")
    ground_band(d, 700, [(14, 2, 0.2), (8, 3, 1.2)], "#f3f7fb", "#cfdbe8", 6, "#3d4a5e")
    rnd = random.Random(4)
    for _ in range(70):
        d.add(circle(rnd.uniform(0, 1200), rnd.uniform(0, 660), rnd.uniform(3, 7), "#ffffff",
                     extra='opacity="0.8"'))


@image("nearMountains")
def near_mountains(d):
    sky(d, "#f2a07b", "#ffd9a0")
    d.add(circle(860, 420, 90, "#ffe9a8", 0))
    d.add(circle(860, 420, 70, "#fff4cc", 0))
    range_of_peaks(d, 640, [(80, 280, 260), (420, 300, 210), (780, 320, 250), (1130, 300, 230)],
                   "#8a7a6a", "#6f6052", 7, None, col="#3a2c22")
    range_of_peaks(d, 760, [(250, 300, 380), (650, 280, 420), (1020, 300, 360)], "#6e8a4f", "#56703c", 7,
                   None, col="#2f3a20")
    ground_band(d, 720, [(20, 2, 0.8), (10, 5, 0.1)], "#5c7a3e", "#46602e", 7, "#2b2118")


@image("greenBackground")
def green_background(d):
    sky(d, "#6cc6f5", "#d6f1fd")
    d.add(sun(1040, 130, 60, 6))
    d.add(cloud(220, 140, 110, 6))
    d.add(cloud(760, 90, 80, 5))
    ground_band(d, 560, [(30, 1, 0.6), (16, 3, 2.0)], "#8fd46a", "#6fb54f", 6)
    ground_band(d, 660, [(24, 2, 1.5), (10, 4, 0.3)], "#6fc24a", "#56a33a", 6)
    for x in (90, 1110):
        d.add(tree(x, wave_y(1200, 660, [(24, 2, 1.5), (10, 4, 0.3)], x) + 16, 150, 6))
    # a few flowers near the edges; the lower middle stays calm
    rnd = random.Random(2)
    for _ in range(14):
        x = rnd.choice([rnd.uniform(20, 300), rnd.uniform(900, 1180)])
        y = rnd.uniform(720, 780)
        d.add(circle(x, y, 7, rnd.choice(["#ffffff", "#ffe14d", "#ff8fb1"]), 3))


@image("cloudBackground")
def cloud_background(d):
    sky(d, "#5fb4ee", "#c9e9fb")
    rnd = random.Random(9)
    spots = [(150, 120, 130), (520, 90, 110), (900, 150, 140), (1150, 80, 90), (320, 330, 120),
             (760, 360, 150), (1080, 420, 110), (120, 520, 120), (480, 580, 140), (900, 640, 130),
             (1180, 700, 100), (250, 740, 110), (640, 780, 90)]
    for cx, cy, s in spots:
        d.add(cloud(cx + rnd.uniform(-20, 20), cy, s, 6))


# ---- scrolling hills (1200 x 480, transparent above the line, edges repeat) ---------------

def hill_layer(d, base, terms, body, shade, sw, col=OUT):
    p = wave(d.w, base, terms, -40, d.w + 40)
    d.add(path(smooth_d(p, [(d.w + 40, d.h + 40), (-40, d.h + 40)]), body))
    sp = [(x, y + 34) for x, y in p]
    d.add(path(smooth_d(sp, [(d.w + 40, d.h + 40), (-40, d.h + 40)]), shade))
    hp = [(x, y + 10) for x, y in p]
    d.add(path(smooth_d(hp), "none", 6, "#ffffff", extra='opacity="0.25"'))
    d.add(path(smooth_d(p), "none", sw, col))


def wrapped(d, x, item_fn):
    """Draw an item at x and one image width either side, so it crosses the seam intact."""
    for dx in (-d.w, 0, d.w):
        d.add(item_fn(x + dx))


@image("greenHills")
def green_hills(d):
    hill_layer(d, 200, [(40, 1, 0.0), (25, 3, 1.0)], "#9bdc74", "#84c95f", 6)
    hill_layer(d, 300, [(50, 2, 0.8), (20, 5, 2.0)], "#6cc24a", "#57a83a", 6)


@image("sandRunningHills")
def sand_hills(d):
    hill_layer(d, 220, [(45, 2, 0.4), (20, 3, 1.8)], "#f0c987", "#e0b26c", 6)
    hill_layer(d, 320, [(40, 1, 2.1), (22, 4, 0.6)], "#e3a85a", "#cf9446", 6)
    terms = [(40, 1, 2.1), (22, 4, 0.6)]
    for x in (250, 880):
        y = wave_y(1200, 320, terms, x) + 20
        wrapped(d, x, lambda xx, y=y: group([
            rect(xx - 14, y - 90, 28, 92, "#6aa84f", 6, 14),
            path(f"M{f(xx - 14.0)},{f(y - 45)} h-22 v-28", "none", 26, OUT),
            path(f"M{f(xx - 14.0)},{f(y - 45)} h-22 v-28", "none", 14, "#6aa84f"),
            path(f"M{f(xx + 14.0)},{f(y - 55)} h20 v-22", "none", 26, OUT),
            path(f"M{f(xx + 14.0)},{f(y - 55)} h20 v-22", "none", 14, "#6aa84f"),
            rect(xx - 6, y - 84, 5, 60, "#9ad07a", 0, 2.5)]))


@image("runingHills1")
def running_hills(d):
    t1 = [(45, 1, 1.2), (25, 3, 0.2)]
    t2 = [(40, 2, 0.1), (18, 5, 1.7)]
    hill_layer(d, 190, t1, "#a6b86a", "#8fa357", 6)
    for x in (120, 520, 930):
        y = wave_y(1200, 190, t1, x) + 18
        wrapped(d, x, lambda xx, y=y: tree(xx, y, 110, 6, "#7cb342", "#5d8f2e"))
    hill_layer(d, 300, t2, "#8a9a4a", "#76853c", 6)
    for x in (330, 760):
        y = wave_y(1200, 300, t2, x) + 18
        wrapped(d, x, lambda xx, y=y: tree(xx, y, 140, 6, "#6aa83c", "#4e8a2a"))
    # brown earth showing at the foot
    p = wave(1200, 430, [(10, 3, 0.5), (6, 7, 1.1)], -40, 1240)
    d.add(path(smooth_d(p, [(1240, 520), (-40, 520)]), "#9c6b3c"))
    d.add(path(smooth_d(p), "none", 6, OUT))


@image("snowRunningHills")
def snow_hills(d):
    t1 = [(50, 1, 0.7), (20, 4, 1.9)]
    t2 = [(40, 2, 2.4), (16, 3, 0.4)]
    hill_layer(d, 200, t1, "#e6eef7", "#cad8e8", 6, "#3d4a5e")
    for x in (200, 640, 1010):
        y = wave_y(1200, 200, t1, x) + 16
        wrapped(d, x, lambda xx, y=y: pine(xx, y, 110, 5))
    hill_layer(d, 310, t2, "#ffffff", "#dde7f2", 6, "#3d4a5e")


@image("greenGround")
def green_ground(d):
    t = [(30, 1, 1.0), (14, 3, 0.3)]
    hill_layer(d, 180, t, "#7dcf55", "#68b944", 6)
    # field strips follow the hill shape; every term repeats over the width
    for i, (off, col) in enumerate([(70, "#a5d85a"), (130, "#6ab83f"), (190, "#b8e070"), (250, "#5aa534")]):
        p = wave(1200, 180 + off, [(a * (1 - 0.15 * i), k, ph) for a, k, ph in t], -40, 1240)
        d.add(path(smooth_d(p, [(1240, 520), (-40, 520)]), col))
        d.add(path(smooth_d(p), "none", 4, "#3f7a25", extra='opacity="0.6"'))
    p = wave(1200, 180, t, -40, 1240)
    d.add(path(smooth_d(p), "none", 6, OUT))
    for x in (300, 900):
        y = wave_y(1200, 180, t, x) + 16
        wrapped(d, x, lambda xx, y=y: tree(xx, y, 100, 6))


# ---- level screen --------------------------------------------------------------------------

@image("accelerate")
def accelerate(d):
    sw = 7
    # arm into the floor below the screen
    d.add(rect(62, 150, 26, 110, "#5d5d66", sw, 8))
    d.add(rect(30, 178, 90, 30, "#44444c", sw, 10))
    d.add(rect(28, 8, 94, 165, "#4cb84a", sw, 22))
    d.add(rect(86, 16, 28, 150, "#3a9a39", 0, 12))
    d.add(rect(28, 8, 94, 165, "none", sw, 22))
    for y in range(30, 160, 22):
        d.add(rect(42, y, 66, 9, "#2f7d33", 3, 4.5))
    d.add(rect(40, 16, 14, 60, "#ffffff", 0, 7, extra='opacity="0.35"'))
    pedal_mark(d, 75, 90, 1)


# A mark that tells the pedals apart without their colours: forward on the accelerator, back on
# the brake, which drives backwards.
def pedal_mark(d, cx, cy, direction):
    w, h = 30, 40
    tip, back = cx + direction * w / 2, cx - direction * w / 2
    d.add(poly([(back, cy - h / 2), (tip, cy), (back, cy + h / 2)], "#ffffff", 6))


@image("brake")
def brake(d):
    sw = 7
    d.add(rect(62, 140, 26, 120, "#5d5d66", sw, 8))
    d.add(rect(30, 178, 90, 30, "#44444c", sw, 10))
    d.add(rect(8, 30, 134, 128, "#e0403a", sw, 28))
    d.add(rect(96, 38, 38, 112, "#bd2f2b", 0, 18))
    d.add(rect(8, 30, 134, 128, "none", sw, 28))
    for y in range(56, 140, 24):
        d.add(rect(28, y, 94, 10, "#9e2521", 3, 5))
    d.add(rect(22, 40, 40, 12, "#ffffff", 0, 6, extra='opacity="0.35"'))
    pedal_mark(d, 75, 94, -1)


def gauge(d, cx, cy, r, sw, accent, red_zone):
    d.add(circle(cx, cy, r + 10, "#4a4f57", sw))
    d.add(path(f"M{f(cx - r)},{f(cy)} A{r},{r} 0 0 1 {f(cx + r)},{f(cy)} Z", "#f7f3e6", sw * 0.7))
    # coloured zone along the scale end
    a0, a1 = (math.pi * (1 - red_zone), math.pi) if red_zone else (0, 0)
    if red_zone:
        rr = r * 0.86
        x0, y0 = cx - math.cos(math.pi - red_zone * math.pi) * rr, cy - math.sin(math.pi - red_zone * math.pi) * rr
        d.add(path(f"M{f(x0)},{f(y0)} A{f(rr)},{f(rr)} 0 0 1 {f(cx + rr)},{f(cy)}", "none", r * 0.14,
                   "#e0403a"))
    for i in range(11):
        a = math.pi * i / 10  # 0 at 9 o'clock, pi at 3 o'clock
        ca, sa = -math.cos(a), -math.sin(a)
        long_tick = i % 2 == 0
        r1 = r * (0.68 if long_tick else 0.76)
        d.add(line([(cx + ca * r1, cy + sa * r1), (cx + ca * r * 0.9, cy + sa * r * 0.9)], OUT,
                   sw * (0.7 if long_tick else 0.45)))
    d.add(path(f"M{f(cx - r * 0.5)},{f(cy - r * 0.55)} A{f(r * 0.75)},{f(r * 0.75)} 0 0 1 {f(cx)},{f(cy - r * 0.75)}",
               "none", 5, "#ffffff", extra='opacity="0.6"'))
    d.add(circle(cx, cy + r * 0.38, r * 0.14, accent, sw * 0.6))


@image("truckSwitchBoard")
def switch_board(d):
    sw = 6
    d.add(rect(4, 12, 352, 164, "#3b3f47", sw, 30))
    d.add(rect(10, 120, 340, 50, "#2e3138", 0, 22))
    d.add(rect(4, 12, 352, 164, "none", sw, 30))
    d.add(rect(24, 20, 312, 8, "#ffffff", 0, 4, extra='opacity="0.15"'))
    gauge(d, 0.28 * 360, 90, 58, sw, "#f2a81d", 0.25)
    gauge(d, 0.72 * 360, 90, 58, sw, "#4cb84a", 0.0)
    for x in (22, 338):
        d.add(circle(x, 150, 6, "#9aa0a6", 3))
    d.add(circle(180, 140, 10, "#e0403a", 4))
    d.add(circle(180, 110, 7, "#ffd23f", 3))


@image("switchBoardPointer")
def pointer(d):
    px, py = 0.16 * 280, 20
    d.add(poly([(8, py - 5), (px, py - 9), (272, py - 1.5), (276, py), (272, py + 1.5), (px, py + 9), (8, py + 5)],
               "#e0403a", 4))
    d.add(poly([(px, py), (272, py), (px, py + 7)], "#b52a26"))
    d.add(circle(px, py, 16, "#4a4f57", 4))
    d.add(circle(px - 3, py - 3, 6, "#9aa0a6"))


def round_button(d, cx, cy, r, body, shade, pressed, sw):
    if pressed:
        body, shade = shade, darker(shade)
    d.add(circle(cx, cy + r * 0.06, r, darker(shade), sw))
    d.add(circle(cx, cy, r, body, sw))
    d.add(path(f"M{f(cx - r * 0.86)},{f(cy + r * 0.3)} A{f(r)},{f(r)} 0 0 0 {f(cx + r * 0.86)},{f(cy + r * 0.3)} "
               f"A{f(r * 1.6)},{f(r * 1.6)} 0 0 1 {f(cx - r * 0.86)},{f(cy + r * 0.3)}Z", shade))
    d.add(circle(cx, cy, r, "none", sw))
    if not pressed:
        d.add(ellipse(cx - r * 0.35, cy - r * 0.5, r * 0.32, r * 0.16, "#ffffff",
                      extra=f'opacity="0.55" transform="rotate(-30 {f(cx - r * 0.35)} {f(cy - r * 0.5)})"'))


def darker(col, k=0.78):
    c = col.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def pause_button(d, pressed):
    round_button(d, 64, 62, 56, "#3fa9e0", "#2d86b8", pressed, 6)
    for x in (46, 70):
        d.add(rect(x, 36, 14, 50, "#ffffff", 5, 5))


image("pauseButton")(lambda d: pause_button(d, False))
image("pauseButtonClicked")(lambda d: pause_button(d, True))


def board(d, plate):
    d.add(rect(0, 0, 960, 640, "#14100c", extra='opacity="0.55"'))
    # wide enough for a row of three buttons; the headline, the time (white) and the
    # buttons sit on dark planks, the coloured detail line on the pale plate
    x, y, w, h = 72, 60, 816, 520
    sw = 12
    d.add(rect(x + 8, y + 14, w, h, "#000000", 0, 40, extra='opacity="0.35"'))
    d.add(rect(x, y, w, h, "#7a4a26", sw, 40))
    for i in range(5):
        yy = y + h * i / 5
        d.add(rect(x + 24, yy + 14, w - 48, 9, "#94603a", 0, 4.5))
        if i:
            d.add(line([(x + 10, yy), (x + w - 10, yy)], "#4f2e15", 5))
    d.add(rect(x + 20, y + 20, w - 40, h - 40, "none", 6, 28, col="#4f2e15"))
    if plate:
        d.add(rect(262, 326, 436, 54, "#f4e6c8", 6, 14))
        d.add(rect(266, 356, 428, 20, "#e6d2a8", 0, 10))
        d.add(rect(262, 326, 436, 54, "none", 6, 14))
        for cx in (272, 688):
            d.add(circle(cx + (10 if cx < 480 else -10), 353, 5, "#b9c0c7", 3))
    d.add(rect(x, y, w, h, "none", sw, 40))
    for cx, cy in [(x + 30, y + 30), (x + w - 30, y + 30), (x + 30, y + h - 30), (x + w - 30, y + h - 30)]:
        d.add(circle(cx, cy, 13, "#b9c0c7", 5))
        d.add(circle(cx - 3, cy - 3, 4, "#ffffff", extra='opacity="0.7"'))


# the result screen's detail line sits on the plate; the pause board has no such line, and its
# button row would cover a plate
image("gameOverBackground")(lambda d: board(d, True))
image("pauseBackground")(lambda d: board(d, False))


def plain_button(d, w, h, body, shade, pressed, sw, r=None):
    if pressed:
        body, shade = shade, darker(shade)
    r = r if r is not None else h * 0.4
    d.add(rect(sw, sw + h * 0.06, w - 2 * sw, h - 2 * sw - h * 0.06, darker(shade), sw, r))
    top = sw + (h * 0.06 if pressed else 0)
    bh = h - 2 * sw - h * 0.1
    d.add(rect(sw, top, w - 2 * sw, bh, body, sw, r))
    d.add(rect(sw * 1.5, top + bh * 0.55, w - 3 * sw, bh * 0.4, shade, 0, r * 0.7))
    d.add(rect(sw, top, w - 2 * sw, bh, "none", sw, r))
    if not pressed:
        d.add(rect(sw + r * 0.6, top + bh * 0.14, (w - 2 * sw) * 0.5, bh * 0.14, "#ffffff", 0, bh * 0.07,
                   extra='opacity="0.5"'))


# a deep orange-brown, so the yellow caption stands out
image("button")(lambda d: plain_button(d, 140, 60, "#b8621f", "#96491a", False, 4))
image("buttonClicked")(lambda d: plain_button(d, 140, 60, "#b8621f", "#96491a", True, 4))


# ---- cargo counters (80 x 80) ---------------------------------------------------------------

def icon_stone(d):
    d.add(stone(40, 42, 32, 4))


def icon_pumpkin(d):
    d.add(pumpkin(40, 46, 28, 4))


def icon_box(d):
    d.add(crate(9, 9, 62, 4))


def icon_tnt(d):
    d.add(tnt(13, 22, 54, 50, 4))


def icon_orange(d):
    d.add(orange_fruit(40, 44, 28, 4))


def icon_he_tnt(d):
    # a yellow-striped drum with a warning flame: the strong stuff
    d.add(rect(14, 10, 52, 64, "#d8332a", 4, 10))
    d.add(rect(48, 14, 14, 56, "#a8241e", 0, 6))
    d.add(hazard_stripes(d, 12, 20, 56, 11, 3, n=4))
    d.add(hazard_stripes(d, 12, 56, 56, 11, 3, n=4))
    d.add(rect(14, 10, 52, 64, "none", 4, 10))
    d.add(poly([(40, 30), (50, 48), (30, 48)], "#f5c518", 3))
    d.add(rect(38.5, 35, 3, 7, OUT, 0, 1.5))
    d.add(circle(40, 45, 1.8, OUT))
    d.add(rect(20, 14, 6, 30, "#ffffff", 0, 3, extra='opacity="0.4"'))


def destroyed(draw_fn):
    def fn(d):
        d.add('<g opacity="0.7">')
        draw_fn(d)
        d.add("</g>")
        for a, b in [((12, 12), (68, 68)), ((68, 12), (12, 68))]:
            d.add(line([a, b], OUT, 16))
            d.add(line([a, b], "#e0302a", 9))
    return fn


for stem, fn in [("stone", icon_stone), ("pumpkin", icon_pumpkin), ("woodenBox", icon_box), ("tnt", icon_tnt),
                 ("orange", icon_orange), ("highlyExplosiveTNT", icon_he_tnt)]:
    image(stem + "Load")(fn)
    image(stem + "Destroyed")(destroyed(fn))


# ---- start screen ---------------------------------------------------------------------------

@image("logo")
def logo(d):
    d.add(rect(0, 0, 960, 640, d.vgrad("#fff6e0", "#ffe2a8")))
    d.add(circle(480, 250, 170, "#f2a81d", 14))
    d.add(circle(480, 250, 140, "#3fa9e0", 10))
    d.add(path("M340,262 A140,140 0 0 0 620,262 Z", "#6cc24a"))
    d.add(line([(341, 262), (619, 262)], OUT, 8))
    d.add(circle(480, 250, 140, "none", 10))
    # the load stands in the bed, its sides hiding the crates' feet
    d.add(crate(392, 184, 60, 7))
    d.add(crate(456, 200, 44, 6))
    d.add(truck(370, 300, 220, 8))
    d.add(ellipse(420, 140, 60, 22, "#ffffff", extra='opacity="0.4"'))
    hh = 70
    w1 = word_width("HAULIX", hh)
    g, _ = word("HAULIX", 480 - w1 / 2, 450, hh, "#f2a81d", shade="#d98a12")
    d.add(g)
    h2 = 40
    w2 = word_width("STUDIO", h2, gap=0.6)
    g, _ = word("STUDIO", 480 - w2 / 2, 548, h2, "#3fa9e0", gap=0.6, shade="#2d86b8")
    d.add(g)


@image("name")
def name_title(d):
    hh = 110
    w = word_width("HAULIX", hh, weight=0.28, gap=0.25)
    x0 = 450 - w / 2 + 90
    # a little truck running in front of the title
    d.add(crate(54, 53, 38, 5))
    d.add(truck(44, 128, 150, 6))
    g, _ = word("HAULIX", x0, 14, hh, "#f2a81d", weight=0.28, gap=0.25, shade="#d98a12", skew=0.12)
    d.add(g)


def play_button(d, pressed):
    round_button(d, 100, 96, 88, "#4cb84a", "#3a9a39", pressed, 9)
    d.add(poly([(78, 52), (140, 96), (78, 140)], "#ffffff", 9))


image("playButton")(lambda d: play_button(d, False))
image("playButtonClicked")(lambda d: play_button(d, True))


# ---- home screen ----------------------------------------------------------------------------

TILE_THEMES = {
    1: dict(sky=("#6cc6f5", "#d6f1fd"), hills=[("#9bdc74", "#84c95f"), ("#6cc24a", "#57a83a")], extra="trees"),
    2: dict(sky=("#f7c77a", "#fdebc4"), hills=[("#f0c987", "#e0b26c"), ("#e3a85a", "#cf9446")], extra="cactus"),
    3: dict(sky=("#8fd3f4", "#e0f4fc"), hills=[("#b8d66a", "#a1c057"), ("#8fbf4a", "#78a63b")], extra="pumpkins"),
    4: dict(sky=("#a9b9cc", "#e3e9f0"), hills=[("#e6eef7", "#cad8e8"), ("#ffffff", "#dde7f2")], extra="pines"),
    5: dict(sky=("#8cc8ee", "#dff1fb"), hills=[("#8a7a6a", "#6f6052"), ("#6e8a4f", "#56703c")], extra="crates",
            peaks=True),
    6: dict(sky=("#7ec4f0", "#d7effc"), hills=[("#a6b86a", "#8fa357"), ("#8a9a4a", "#76853c")], extra="tnt"),
    7: dict(sky=("#f5b068", "#fde0b4"), hills=[("#efc07a", "#d9a55c"), ("#dc9a48", "#c07f34")], extra="tnt_desert"),
    8: dict(sky=("#6cc6f5", "#d6f1fd"), hills=[("#8fd46a", "#6fb54f"), ("#5fb83e", "#4c9a30")], extra="oranges"),
    9: dict(sky=("#5fb4ee", "#c9e9fb"), hills=[], extra="clouds"),
    10: dict(sky=("#9fb7d6", "#e1ebf5"), hills=[("#8796ad", "#71819a"), ("#7a6a5a", "#5f5145")], extra="hazard",
             peaks=True),
}


def level_tile(n):
    def fn(d):
        th = TILE_THEMES[n]
        sw = 10
        W, H = 390, 430
        top, bottom = 92, 338
        d.add(rect(5, 5, W - 10, H - 10, "#6e4322", sw, 36))
        vx, vy, vw, vh = 22, top, W - 44, bottom - top
        cid = d.clip_rect(vx, vy, vw, vh, 14)
        items = [rect(vx, vy, vw, vh, d.vgrad(*th["sky"]))]
        if n == 9:
            for cx, cy, s in [(90, 140, 70), (270, 130, 80), (170, 230, 90), (320, 280, 70), (60, 300, 60)]:
                items.append(cloud(cx, cy, s, 6))
            items.append(truck(120, 268, 150, 6))
            items.append(crate(132, 202, 36, 5))
            items.append(path("M100,275 h200", "none", 10, "#8a5a2b"))
            items.append(line([(100, 270), (300, 270)], OUT, 6))
        else:
            if th.get("peaks"):
                for cx, hw, tp in [(90, 110, 150), (250, 130, 120), (380, 100, 170)]:
                    items.append(mountain(cx, 260, hw, tp, th["hills"][0][0], th["hills"][0][1], 6,
                                          "#ffffff" if n in (5, 10) else None))
                layers = [(th["hills"][1], 270, [(14, 1, 0.4), (8, 2, 1.4)])]
            else:
                layers = [(th["hills"][0], 220, [(22, 1, 0.6), (10, 2, 2.0)]),
                          (th["hills"][1], 270, [(16, 1, 2.4), (8, 3, 0.4)])]
            for (body, shade), base, terms in layers:
                p = wave(W, base, terms, 0, W)
                items.append(path(smooth_d(p, [(W, H), (0, H)]), body))
                items.append(path(smooth_d([(x, y + 24) for x, y in p], [(W, H), (0, H)]), shade))
                items.append(path(smooth_d(p), "none", 6))
            ex = th["extra"]
            if n in (1, 2, 7, 8):
                items.append(sun(320, 140, 22, 4))
            if ex == "trees":
                items += [tree(70, 268, 90, 6), tree(320, 262, 75, 6)]
                items.append(truck(130, 300, 140, 6))
                items.append(crate(140, 240, 34, 5))
            elif ex == "cactus":
                items.append(rect(300, 200, 22, 70, "#6aa84f", 6, 11))
                items.append(truck(80, 300, 150, 6))
                items.append(stone(120, 238, 20, 5))
            elif ex == "pumpkins":
                items += [pumpkin(x, y, 22, 5) for x, y in [(70, 290), (120, 300), (290, 295), (335, 285)]]
                items.append(truck(130, 300, 140, 6))
                items.append(pumpkin(165, 243, 16, 4))
            elif ex == "pines":
                items += [pine(70, 240, 90, 5), pine(320, 250, 80, 5)]
                items.append(truck(110, 300, 160, 6))
                items.append(crate(122, 233, 36, 5))
                rnd = random.Random(n)
                items += [circle(rnd.uniform(30, 360), rnd.uniform(100, 230), 4, "#ffffff") for _ in range(18)]
            elif ex == "crates":
                items.append(truck(100, 310, 170, 6))
                items += [crate(114, 237, 40, 5), crate(156, 246, 32, 5)]
                items.append(crate(300, 265, 40, 5))
            elif ex == "tnt":
                items.append(tree(320, 262, 70, 6))
                items.append(truck(60, 305, 160, 6))
                items.append(tnt(76, 225, 44, 42, 4))
                items.append(tnt(250, 250, 38, 34, 4))
            elif ex == "tnt_desert":
                items.append(truck(80, 305, 160, 6))
                items.append(tnt(94, 226, 44, 42, 4))
                items.append(rect(310, 200, 20, 70, "#6aa84f", 6, 10))
            elif ex == "oranges":
                items += [tree(60, 262, 95, 6, "#4fae3c", "#3a8a2c"), tree(330, 258, 80, 6, "#4fae3c", "#3a8a2c")]
                items += [orange_fruit(x, y, 7, 2.5) for x, y in [(50, 170), (78, 190), (322, 182), (340, 200)]]
                items.append(truck(120, 305, 150, 6))
                items += [orange_fruit(x, y, 12, 3) for x, y in [(140, 242), (164, 244), (152, 226)]]
            elif ex == "hazard":
                items.append(truck(90, 300, 160, 6))
                items.append(crate(104, 228, 38, 5))
                items.append(hazard_stripes(d, vx - 4, 300, vw + 8, 26, 5, n=9))
        d.add(group(items, extra=f'clip-path="url(#{cid})"'))
        d.add(rect(vx, vy, vw, vh, "none", 7, 14))
        # plain bands for the number (top) and the badge (bottom)
        d.add(rect(18, 14, W - 36, top - 24, "#4a2d17", 0, 24))
        d.add(rect(18, bottom + 10, W - 36, H - bottom - 26, "#4a2d17", 0, 24))
        d.add(rect(26, 20, W - 52, 10, "#ffffff", 0, 5, extra='opacity="0.12"'))
        d.add(rect(5, 5, W - 10, H - 10, "none", sw, 36))
    return fn


for _n in TILE_THEMES:
    image(f"level{_n}Button")(level_tile(_n))


@image("lock")
def lock(d):
    d.add(path("M32,66 V44 a28,28 0 0 1 56,0 V66", "none", 26, OUT))
    d.add(path("M32,66 V44 a28,28 0 0 1 56,0 V66", "none", 14, "#b9c0c7"))
    d.add(path("M28,50 a30,30 0 0 1 20,-26", "none", 4, "#ffffff", extra='opacity="0.6"'))
    d.add(rect(12, 62, 96, 72, "#f2b51d", 7, 16))
    d.add(rect(14, 104, 92, 26, "#d99512", 0, 12))
    d.add(rect(12, 62, 96, 72, "none", 7, 16))
    d.add(circle(60, 92, 11, OUT))
    d.add(rect(55, 92, 10, 24, OUT, 0, 4))
    d.add(rect(22, 70, 30, 9, "#ffffff", 0, 4.5, extra='opacity="0.5"'))


def play_badge(d, pressed):
    round_button(d, 80, 77, 70, "#4cb84a", "#3a9a39", pressed, 8)
    d.add(poly([(62, 44), (112, 77), (62, 110)], "#ffffff", 8))


image("play")(lambda d: play_badge(d, False))
image("playCl")(lambda d: play_badge(d, True))


def end_button(d, pressed):
    round_button(d, 40, 38, 33, "#e0403a", "#bd2f2b", pressed, 4)
    d.add(path("M28,26 A16,16 0 1 0 52,26", "none", 12, OUT))
    d.add(path("M28,26 A16,16 0 1 0 52,26", "none", 6, "#ffffff"))
    d.add(line([(40, 16), (40, 38)], OUT, 12))
    d.add(line([(40, 16), (40, 38)], "#ffffff", 6))


image("end")(lambda d: end_button(d, False))
image("endClicked")(lambda d: end_button(d, True))


def speaker(d, on):
    round_button(d, 40, 38, 33, "#3fa9e0" if on else "#8a96a3", "#2d86b8" if on else "#6c7783", False, 4)
    d.add(poly([(18, 32), (28, 32), (40, 21), (40, 55), (28, 44), (18, 44)], "#ffffff", 4))
    if on:
        d.add(path("M46,30 a10,10 0 0 1 0,16", "none", 4, "#ffffff"))
        d.add(path("M51,24 a17,17 0 0 1 0,28", "none", 4, "#ffffff"))
    else:
        for a, b in [((46, 30), (60, 46)), ((60, 30), (46, 46))]:
            d.add(line([a, b], OUT, 9))
            d.add(line([a, b], "#e0403a", 5))


image("soundEnable")(lambda d: speaker(d, True))
image("soundDisable")(lambda d: speaker(d, False))


def small(symbol, body, shade):
    def make(pressed):
        def fn(d):
            round_button(d, 28, 27, 23, body, shade, pressed, 3.5)
            symbol(d)
        return fn
    return make


def sym_star(d):
    d.add(star(28, 28, 15, "#ffd23f", 3))


def sym_people(d):
    for cx, r, col in [(36, 5.5, "#d9ecf7"), (22, 6.5, "#ffffff")]:
        d.add(circle(cx, 20, r, col, 2.5))
        d.add(path(f"M{cx - r * 1.7},{38} a{r * 1.7},{r * 1.6} 0 0 1 {r * 3.4},0 Z", col, 2.5))


def sym_dots(d):
    for x in (17, 28, 39):
        d.add(circle(x, 27, 4.5, "#ffffff", 2.5))


def sym_share(d):
    p = [(38, 16), (18, 27), (38, 38)]
    d.add(line(p, OUT, 7))
    d.add(line(p, "#ffffff", 3))
    for x, y in p:
        d.add(circle(x, y, 5.5, "#ffffff", 2.5))


def sym_question(d):
    pth = "M20,21 a8,8 0 1 1 11,7 q-3,2 -3,6 v2"
    d.add(path(pth, "none", 10, OUT))
    d.add(path(pth, "none", 5, "#ffffff"))
    d.add(circle(28, 42, 4, "#ffffff", 2.5))


def sym_pad(d):
    # A controller: its body, a d-pad on the left, two buttons on the right.
    d.add(rect(11, 18.5, 34, 18, "#ffffff", 2.5, r=8))
    d.add(rect(16, 25.5, 9, 3, OUT))
    d.add(rect(19, 22.5, 3, 9, OUT))
    d.add(circle(35, 24.5, 2.6, OUT))
    d.add(circle(39.5, 29.5, 2.6, OUT))


for stem, sym, body, shade in [("rate", sym_star, "#f5962a", "#d4741a"), ("fb", sym_people, "#3f7fd0", "#2e64a8"),
                               ("showButtons", sym_dots, "#8a6ad0", "#6c50ad"),
                               ("shareButton", sym_share, "#4cb84a", "#3a9a39"),
                               ("help", sym_question, "#3fa9e0", "#2d86b8"),
                               ("controls", sym_pad, "#2fb5a5", "#22908a")]:
    mk = small(sym, body, shade)
    image(stem)(mk(False))
    image(stem + "Clicked")(mk(True))


# ---- help screen ----------------------------------------------------------------------------

@image("truckHelp")
def truck_help(d):
    sky(d, "#bfe6fb", "#f3fbff")
    d.add(cloud(120, 90, 70, 5, shade="#e6f0f8"))
    d.add(cloud(840, 70, 60, 5, shade="#e6f0f8"))
    ground_band(d, 560, [(14, 1, 0.5), (8, 3, 1.0)], "#b9e39c", "#a2d184", 5)
    # the hill the truck climbs, at the bottom right
    hp = [(560, 640), (640, 590), (760, 545), (880, 520), (980, 515)]
    d.add(path(smooth_d(hp, [(980, 660), (560, 660)]), "#7fcc57", 6))
    d.add(path(smooth_d([(x, y + 22) for x, y in hp], [(980, 660), (560, 660)]), "#6ab847"))
    d.add(path(smooth_d(hp), "none", 6))
    bed = -0.78 * 0.42 * 260
    load = [truck(0, 0, 260, 8), crate(14, bed - 58, 58, 6), crate(76, bed - 40, 40, 5),
            pumpkin(140, bed - 19, 20, 5)]
    d.add(group(load, transform="translate(648,596) rotate(-15)"))
    d.add(tree(70, 600, 110, 6))


@image("back")
def back(d):
    back_button(d, False)


@image("backCl")
def back_cl(d):
    back_button(d, True)


def back_button(d, pressed):
    round_button(d, 75, 72, 64, "#f5962a", "#d4741a", pressed, 8)
    p = [(98, 72), (48, 72)]
    head = [(72, 46), (46, 72), (72, 98)]
    d.add(line(p, OUT, 26))
    d.add(line(head, OUT, 26))
    d.add(line(p, "#ffffff", 14))
    d.add(line(head, "#ffffff", 14))


# ---- rating popup ---------------------------------------------------------------------------

@image("rateMsgbox")
def rate_box(d):
    sw = 10
    d.add(rect(14, 68, 680, 446, "#000000", 0, 48, extra='opacity="0.25"'))
    d.add(rect(8, 60, 684, 450, "#3fa9e0", sw, 48))
    # the message is drawn in white: a deep blue field keeps it readable
    d.add(rect(34, 112, 632, 370, "#235b8f", 7, 28))
    d.add(rect(40, 400, 620, 76, "#1d4c78", 0, 24))
    d.add(rect(34, 112, 632, 370, "none", 7, 28))
    d.add(rect(8, 60, 684, 450, "none", sw, 48))
    d.add(rect(40, 72, 300, 14, "#ffffff", 0, 7, extra='opacity="0.35"'))
    for i, (cx, cy, r) in enumerate([(210, 72, 36), (280, 58, 44), (350, 52, 48), (420, 58, 44), (490, 72, 36)]):
        d.add(star(cx, cy, r, "#ffd23f", 7))


def bt(d, body, shade, pressed):
    plain_button(d, 290, 110, body, shade, pressed, 7, r=40)


image("btNormal")(lambda d: bt(d, "#7b93ad", "#62798f", False))
image("btClicked")(lambda d: bt(d, "#7b93ad", "#62798f", True))
image("btFocused")(lambda d: bt(d, "#4cb84a", "#3a9a39", False))
image("btFocusedClicked")(lambda d: bt(d, "#4cb84a", "#3a9a39", True))


# ---- install icon ---------------------------------------------------------------------------

@image("haulix")
def icon(d):
    d.add(circle(128, 128, 120, "#f2a81d", 10))
    d.add(circle(128, 128, 98, "#3fa9e0", 8))
    d.add(path("M30,140 A98,98 0 0 0 226,140 Z", "#6cc24a"))
    d.add(line([(31, 140), (225, 140)], OUT, 7))
    d.add(circle(128, 128, 98, "none", 8))
    d.add(crate(64, 86, 56, 7))
    d.add(truck(48, 178, 160, 7))
    d.add(ellipse(90, 60, 40, 14, "#ffffff", extra='opacity="0.4"'))


# ---- records: medals under the level numbers, the "new best" burst -----------------------

def medal(d, face, shade, ribbon, ribbon_shade):
    # Ribbon tails first, the disc over their knot.
    for x0, x1, col in [(34, 52, ribbon), (86, 68, ribbon_shade)]:
        d.add(poly([(x0, 6), (x0 + (18 if x1 > x0 else -18), 6), (x1 + (10 if x1 > x0 else -10), 70),
                    (x1 - (10 if x1 > x0 else -10), 70)], col, 6))
    d.add(rect(40, 4, 40, 14, ribbon_shade, 6, 4))
    d.add(circle(60, 97, 44, darker(shade), 7))
    d.add(circle(60, 94, 44, face, 7))
    d.add(path("M22,108 A44,44 0 0 0 98,108 A60,60 0 0 1 22,108Z", shade))
    d.add(circle(60, 94, 32, "none", 4, shade))
    d.add(star(60, 94, 24, "#ffffff", 5, shade))
    d.add(circle(60, 94, 44, "none", 7))
    d.add(ellipse(40, 70, 13, 6, "#ffffff", extra='opacity="0.6" transform="rotate(-35 40 70)"'))


image("medalGold")(lambda d: medal(d, "#f7c531", "#d99a12", "#e0403a", "#bd2f2b"))
image("medalSilver")(lambda d: medal(d, "#dfe4ea", "#a9b2bc", "#3f8fd8", "#2f6fb0"))
image("medalBronze")(lambda d: medal(d, "#e0965a", "#b0652c", "#4cb84a", "#3a9a39"))


@image("newBest")
def new_best(d):
    cx, cy = d.w / 2, d.h / 2
    p = []
    for i in range(32):
        a = i * math.pi / 16
        rx, ry = (d.w / 2 - 6, d.h / 2 - 6) if i % 2 == 0 else (d.w / 2 - 34, d.h / 2 - 20)
        p.append((cx + math.cos(a) * rx, cy + math.sin(a) * ry))
    d.add(poly([(x, y + 5) for x, y in p], darker("#f08a1c"), 6))
    d.add(poly(p, "#ffcf2e", 6))
    d.add(ellipse(cx, cy + 6, d.w / 2 - 44, d.h / 2 - 30, "#f08a1c", extra='opacity="0.45"'))
    d.add(poly(p, "none", 6))
    d.add(ellipse(cx - 60, cy - 26, 40, 10, "#ffffff", extra='opacity="0.55"'))


SIZES = {
    **{n: (1200, 800) for n in ["farBackGround", "sandBackground", "backgroundCloudAndMountain", "snowBackground",
                                "nearMountains", "greenBackground", "cloudBackground"]},
    **{n: (1200, 480) for n in ["greenHills", "sandRunningHills", "runingHills1", "snowRunningHills",
                                "greenGround"]},
    "accelerate": (150, 250), "brake": (150, 250), "truckSwitchBoard": (360, 180),
    "switchBoardPointer": (280, 40), "pauseButton": (128, 128), "pauseButtonClicked": (128, 128),
    "gameOverBackground": (960, 640), "pauseBackground": (960, 640), "button": (140, 60), "buttonClicked": (140, 60),
    "logo": (960, 640), "name": (900, 140), "playButton": (200, 200), "playButtonClicked": (200, 200),
    "lock": (120, 140), "play": (160, 160), "playCl": (160, 160),
    "end": (80, 80), "endClicked": (80, 80), "soundEnable": (80, 80), "soundDisable": (80, 80),
    "truckHelp": (960, 640), "back": (150, 150), "backCl": (150, 150), "rateMsgbox": (700, 520),
    "btNormal": (290, 110), "btClicked": (290, 110), "btFocused": (290, 110), "btFocusedClicked": (290, 110),
    "haulix": (256, 256),
    "medalGold": (120, 150), "medalSilver": (120, 150), "medalBronze": (120, 150), "newBest": (300, 130),
}
for _s in ["stone", "pumpkin", "woodenBox", "tnt", "orange", "highlyExplosiveTNT"]:
    SIZES[_s + "Load"] = SIZES[_s + "Destroyed"] = (80, 80)
for _n in TILE_THEMES:
    SIZES[f"level{_n}Button"] = (390, 430)
for _s in ["rate", "fb", "showButtons", "shareButton", "help", "controls"]:
    SIZES[_s] = SIZES[_s + "Clicked"] = (56, 56)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg")
    os.makedirs(out, exist_ok=True)
    for name, fn in IMAGES.items():
        d = Doc(*SIZES[name])
        fn(d)
        with open(os.path.join(out, name + ".svg"), "w") as fh:
            fh.write(d.text())
    print(f"{len(IMAGES)} images written to {out}")


if __name__ == "__main__":
    main()
