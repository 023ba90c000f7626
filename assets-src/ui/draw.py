# SPDX-License-Identifier: MIT
"""Shared drawing helpers for the interface art: one cartoon style (thick dark outline,
flat colour, one darker shade, a soft highlight)."""
import math

OUT = "#2b2118"


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def pts(points):
    return " ".join(f"{f(float(x))},{f(float(y))}" for x, y in points)


class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, stem):
        self._n += 1
        return f"{stem}{self._n}"

    def add(self, s):
        self.body.append(s)

    def vgrad(self, top, bottom, y1=0.0, y2=1.0):
        gid = self.uid("g")
        self.defs.append(
            f'<linearGradient id="{gid}" x1="0" y1="{y1}" x2="0" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient>')
        return f"url(#{gid})"

    def clip_rect(self, x, y, w, h, r=0):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}"><rect x="{f(x)}" y="{f(y)}" width="{f(w)}" '
                         f'height="{f(h)}" rx="{f(r)}"/></clipPath>')
        return cid

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{defs}' + "\n".join(self.body) + "\n</svg>\n")


def stroke(sw, col=OUT):
    return f'stroke="{col}" stroke-width="{f(float(sw))}" stroke-linejoin="round" stroke-linecap="round"'


def rect(x, y, w, h, fill, sw=0, r=0, col=OUT, extra=""):
    s = stroke(sw, col) if sw else ""
    return (f'<rect x="{f(float(x))}" y="{f(float(y))}" width="{f(float(w))}" height="{f(float(h))}" '
            f'rx="{f(float(r))}" fill="{fill}" {s} {extra}/>')


def circle(cx, cy, r, fill, sw=0, col=OUT, extra=""):
    s = stroke(sw, col) if sw else ""
    return f'<circle cx="{f(float(cx))}" cy="{f(float(cy))}" r="{f(float(r))}" fill="{fill}" {s} {extra}/>'


def ellipse(cx, cy, rx, ry, fill, sw=0, col=OUT, extra=""):
    s = stroke(sw, col) if sw else ""
    return (f'<ellipse cx="{f(float(cx))}" cy="{f(float(cy))}" rx="{f(float(rx))}" ry="{f(float(ry))}" '
            f'fill="{fill}" {s} {extra}/>')


def poly(points, fill, sw=0, col=OUT, extra=""):
    s = stroke(sw, col) if sw else ""
    return f'<polygon points="{pts(points)}" fill="{fill}" {s} {extra}/>'


def path(d, fill, sw=0, col=OUT, extra=""):
    s = stroke(sw, col) if sw else ""
    return f'<path d="{d}" fill="{fill}" {s} {extra}/>'


def line(points, col, sw, extra=""):
    return f'<polyline points="{pts(points)}" fill="none" {stroke(sw, col)} {extra}/>'


def group(items, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {extra}>" + "".join(items) + "</g>"


def smooth_d(points, close_to=None):
    """A path through the points, smoothed with quadratic joints at each vertex midpoint."""
    d = f"M{f(float(points[0][0]))},{f(float(points[0][1]))} "
    for i in range(1, len(points) - 1):
        x, y = points[i]
        nx, ny = points[i + 1]
        d += f"Q{f(float(x))},{f(float(y))} {f((x + nx) / 2.0)},{f((y + ny) / 2.0)} "
    d += f"L{f(float(points[-1][0]))},{f(float(points[-1][1]))} "
    if close_to:
        for x, y in close_to:
            d += f"L{f(float(x))},{f(float(y))} "
        d += "Z"
    return d


def wave(width, base, terms, x0=0.0, x1=None, step=8.0):
    """y(x) = base + sum(a sin(2 pi k x / width + p)); integer k makes the line repeat every
    `width`, which is what lets scrolling copies join without a seam."""
    x1 = width if x1 is None else x1
    out = []
    x = x0
    while x <= x1 + 1e-6:
        y = base + sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in terms)
        out.append((x, y))
        x += step
    return out


def wave_y(width, base, terms, x):
    return base + sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in terms)


def cloud(cx, cy, s, sw, body="#ffffff", shade="#d9e6f2", col=OUT):
    """A fluffy cloud of overlapping puffs: outline pass, shade pass, light pass."""
    puffs = [(-0.55, 0.1, 0.38), (-0.2, -0.18, 0.5), (0.25, -0.1, 0.45), (0.6, 0.12, 0.34),
             (0.05, 0.18, 0.42)]
    base = [(-0.75, 0.15), (0.8, 0.15)]
    items = []
    for dx, dy, r in puffs:
        items.append(circle(cx + dx * s, cy + dy * s, r * s, col, sw, col))
    items.append(rect(cx + base[0][0] * s, cy, (base[1][0] - base[0][0]) * s, 0.32 * s, col, sw,
                      0.16 * s, col))
    for dx, dy, r in puffs:
        items.append(circle(cx + dx * s, cy + dy * s, r * s, shade))
    items.append(rect(cx + base[0][0] * s, cy, (base[1][0] - base[0][0]) * s, 0.32 * s, shade,
                      0, 0.16 * s))
    for dx, dy, r in puffs:
        items.append(circle(cx + dx * s, cy + (dy - 0.08) * s, r * s * 0.9, body))
    items.append(ellipse(cx - 0.25 * s, cy - 0.36 * s, 0.18 * s, 0.08 * s, "#ffffff",
                         extra='opacity="0.8"'))
    return group(items)


def mountain(cx, base, hw, top, body, shade, sw, snow=None, col=OUT):
    """One peak with a darker right flank and an optional snow cap."""
    apex = (cx, top)
    items = [poly([(cx - hw, base), apex, (cx + hw, base)], body, sw, col)]
    items.append(poly([apex, (cx + hw - sw / 2, base - sw / 2), (cx + hw * 0.15, base - sw / 2)], shade))
    if snow:
        t = 0.33
        h = base - top
        lx, rx = cx - hw * t, cx + hw * t
        y = top + h * t
        zz = [(lx, y)]
        n = 4
        for i in range(1, n * 2):
            zx = lx + (rx - lx) * i / (n * 2)
            zy = y + (h * 0.07 if i % 2 else -h * 0.02)
            zz.append((zx, zy))
        zz.append((rx, y))
        items.append(poly([apex] + zz[::-1][::-1], snow, sw * 0.7, col))
        items.append(poly([apex, (rx, y), (cx + hw * t * 0.3, y + h * 0.04)], "#dbe6f0"))
    # restroke the outline of the flanks above the shade
    items.append(line([(cx - hw, base), apex, (cx + hw, base)], col, sw))
    return group(items)


def tree(x, y, s, sw, leaf="#5cb83a", leaf_dark="#3f8f2a", trunk="#8a5a2b"):
    """A round cartoon tree standing on (x, y)."""
    return group([
        rect(x - 0.09 * s, y - 0.55 * s, 0.18 * s, 0.56 * s, trunk, sw, 0.05 * s),
        circle(x, y - 0.85 * s, 0.42 * s, leaf_dark, sw),
        circle(x - 0.05 * s, y - 0.9 * s, 0.34 * s, leaf),
        ellipse(x - 0.16 * s, y - 1.05 * s, 0.12 * s, 0.07 * s, "#ffffff", extra='opacity="0.45"'),
    ])


def pine(x, y, s, sw, leaf="#2f7d4a", snow="#ffffff", trunk="#7a4e26"):
    items = [rect(x - 0.07 * s, y - 0.3 * s, 0.14 * s, 0.31 * s, trunk, sw, 0.03 * s)]
    for i, (w, yy) in enumerate([(0.45, 0.3), (0.36, 0.62), (0.26, 0.9)]):
        tip = y - (yy + 0.45) * s
        items.append(poly([(x - w * s, y - yy * s), (x, tip), (x + w * s, y - yy * s)], leaf, sw))
        if snow:
            items.append(poly([(x - w * 0.45 * s, tip + 0.25 * s), (x, tip + sw * 0.4),
                               (x + w * 0.45 * s, tip + 0.25 * s), (x, tip + 0.18 * s)], snow))
    return group(items)


def sun(cx, cy, r, sw):
    rays = []
    for i in range(12):
        a = i * math.pi / 6
        rays.append(line([(cx + math.cos(a) * r * 1.25, cy + math.sin(a) * r * 1.25),
                          (cx + math.cos(a) * r * 1.55, cy + math.sin(a) * r * 1.55)], "#ffd23f", sw * 1.3))
    return group(rays + [circle(cx, cy, r, "#ffd23f", sw, "#e0a020"),
                         circle(cx - r * 0.1, cy - r * 0.1, r * 0.78, "#ffe36b"),
                         ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.14, "#ffffff",
                                 extra='opacity="0.7"')])


# ---- cargo and truck -------------------------------------------------------------------

def crate(x, y, s, sw):
    """A wooden crate, top-left corner at (x, y), side s."""
    return group([
        rect(x, y, s, s, "#c98a44", sw, s * 0.08),
        rect(x + s * 0.1, y + s * 0.1, s * 0.8, s * 0.8, "#a86c30", 0, s * 0.04),
        line([(x + s * 0.12, y + s * 0.12), (x + s * 0.88, y + s * 0.88)], "#c98a44", s * 0.16),
        line([(x + s * 0.12, y + s * 0.12), (x + s * 0.88, y + s * 0.88)], OUT, sw * 0.5),
        rect(x + s * 0.1, y + s * 0.1, s * 0.8, s * 0.8, "none", sw * 0.6, s * 0.04),
        rect(x + s * 0.06, y + s * 0.05, s * 0.5, s * 0.05, "#e8b575", 0, s * 0.02),
    ])


def pumpkin(cx, cy, r, sw):
    return group([
        path(f"M{f(cx)},{f(cy - r * 0.85)} q{f(r * 0.05)},{f(-r * 0.35)} {f(r * 0.3)},{f(-r * 0.45)}",
             "none", sw * 1.8, "#4f7a22"),
        ellipse(cx - r * 0.45, cy, r * 0.55, r * 0.85, "#e8731c", sw),
        ellipse(cx + r * 0.45, cy, r * 0.55, r * 0.85, "#d2601a", sw),
        ellipse(cx, cy, r * 0.5, r * 0.9, "#f4892a", sw),
        ellipse(cx - r * 0.12, cy - r * 0.45, r * 0.12, r * 0.25, "#ffffff", extra='opacity="0.45"'),
    ])


def orange_fruit(cx, cy, r, sw):
    return group([
        circle(cx, cy, r, "#f08a1c", sw),
        path(f"M{f(cx + r * 0.2)},{f(cy + r * 0.85)} a{f(r)},{f(r)} 0 0 0 {f(r * 0.65)},{f(-r * 0.95)} "
             f"a{f(r * 1.1)},{f(r * 1.1)} 0 0 1 {f(-r * 0.65)},{f(r * 0.95)}z", "#d46c10"),
        circle(cx, cy, r, "none", sw),
        ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14, "#ffffff", extra='opacity="0.6"'),
        ellipse(cx + r * 0.28, cy - r * 1.0, r * 0.35, r * 0.16, "#5cb83a", sw * 0.7,
                extra=f'transform="rotate(-25 {f(cx + r * 0.28)} {f(cy - r * 1.0)})"'),
    ])


def stone(cx, cy, r, sw):
    outline = [(cx - r, cy + r * 0.45), (cx - r * 0.85, cy - r * 0.35), (cx - r * 0.3, cy - r * 0.8),
               (cx + r * 0.45, cy - r * 0.7), (cx + r, cy - r * 0.05), (cx + r * 0.8, cy + r * 0.6),
               (cx - r * 0.2, cy + r * 0.75)]
    return group([
        path(smooth_d(outline + [outline[0]]) + "Z", "#9aa0a6", sw),
        path(f"M{f(cx + r * 0.95)},{f(cy)} L{f(cx + r * 0.8)},{f(cy + r * 0.55)} "
             f"L{f(cx - r * 0.15)},{f(cy + r * 0.7)} L{f(cx + r * 0.3)},{f(cy + r * 0.2)}Z", "#767c83"),
        poly([(cx - r * 0.8, cy - r * 0.3), (cx - r * 0.3, cy - r * 0.72), (cx + r * 0.4, cy - r * 0.62),
              (cx + r * 0.1, cy - r * 0.2), (cx - r * 0.5, cy - r * 0.05)], "#b4b9bf"),
        path(smooth_d(outline + [outline[0]]) + "Z", "none", sw),
        line([(cx + r * 0.1, cy - r * 0.2), (cx + r * 0.3, cy + r * 0.2), (cx + r * 0.2, cy + r * 0.55)],
             "#5d6268", sw * 0.5),
        ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.25, r * 0.12, "#ffffff", extra='opacity="0.5"'),
        line([(cx - r * 0.1, cy + r * 0.1), (cx + r * 0.2, cy - r * 0.15)], "#6a6f75", sw * 0.6),
    ])


def tnt(x, y, w, h, sw, body="#d8332a", band="#f2d04a", word=True):
    """A bundle of red sticks, top-left (x, y)."""
    items = []
    n = 3
    sw_ = w / n
    for i in range(n):
        sx = x + i * sw_
        items.append(rect(sx, y, sw_, h, body, sw, sw_ * 0.35))
        items.append(rect(sx + sw_ * 0.6, y + sw * 0.6, sw_ * 0.25, h - sw * 1.2, "#a8241e", 0, sw_ * 0.1))
        items.append(rect(sx + sw_ * 0.18, y + h * 0.1, sw_ * 0.16, h * 0.3, "#ffffff", 0, sw_ * 0.08,
                          extra='opacity="0.45"'))
    items.append(rect(x - sw * 0.3, y + h * 0.55, w + sw * 0.6, h * 0.16, band, sw * 0.8, h * 0.04))
    # fuse
    items.append(path(f"M{f(x + w * 0.5)},{f(y)} q{f(w * 0.1)},{f(-h * 0.2)} {f(w * 0.3)},{f(-h * 0.22)}",
                      "none", sw * 0.8, OUT))
    items.append(circle(x + w * 0.8, y - h * 0.22, sw * 1.3, "#ffb020", sw * 0.4, "#e05a10"))
    return group(items)


def wheel(cx, cy, r, sw):
    return group([circle(cx, cy, r, "#3a3a3f", sw), circle(cx, cy, r * 0.5, "#c9ced4", sw * 0.7),
                  circle(cx, cy, r * 0.18, "#7d848c")])


def truck(x, y, s, sw, body="#f2a81d", shade="#d98a12", cab_window="#9fd9ef", bed=True):
    """A side-view cartoon truck facing right; (x, y) the bottom-left of the wheels' ground
    line, s the truck length."""
    h = s * 0.42
    items = []
    # chassis
    items.append(rect(x + s * 0.04, y - h * 0.52, s * 0.92, h * 0.2, "#5d5d66", sw, h * 0.05))
    # bed
    if bed:
        items.append(rect(x + s * 0.02, y - h * 0.78, s * 0.6, h * 0.3, body, sw, h * 0.06))
        items.append(rect(x + s * 0.04, y - h * 0.6, s * 0.56, h * 0.1, shade, 0, h * 0.03))
        items.append(rect(x + s * 0.02, y - h * 0.78, s * 0.6, h * 0.3, "none", sw, h * 0.06))
    # cab
    cab = [(x + s * 0.64, y - h * 0.5), (x + s * 0.64, y - h * 1.05), (x + s * 0.82, y - h * 1.05),
           (x + s * 0.97, y - h * 0.68), (x + s * 0.99, y - h * 0.5)]
    items.append(path(smooth_d(cab + [cab[0]]) + "Z", body, sw))
    items.append(poly([(x + s * 0.69, y - h * 0.72), (x + s * 0.69, y - h * 0.95), (x + s * 0.8, y - h * 0.95),
                       (x + s * 0.9, y - h * 0.72)], cab_window, sw * 0.7))
    items.append(poly([(x + s * 0.71, y - h * 0.9), (x + s * 0.73, y - h * 0.93), (x + s * 0.77, y - h * 0.93),
                       (x + s * 0.72, y - h * 0.76)], "#ffffff", extra='opacity="0.6"'))
    items.append(rect(x + s * 0.93, y - h * 0.62, s * 0.05, h * 0.08, "#fff3a0", sw * 0.5, h * 0.03))
    items.append(rect(x + s * 0.64, y - h * 1.02, s * 0.14, h * 0.06, "#ffffff", 0, h * 0.03,
                      extra='opacity="0.4"'))
    # wheels
    r = h * 0.24
    items.append(wheel(x + s * 0.2, y - r, r, sw))
    items.append(wheel(x + s * 0.8, y - r, r, sw))
    return group(items)


def star(cx, cy, r, fill, sw, shade="#e0a020"):
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.47
        p.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    right = [p[0], p[1], p[2], p[3], p[4], p[5], (cx, cy)]
    return group([
        poly(p, fill, sw),
        poly([(cx, cy), p[0], p[1], p[2], p[3], p[4], p[5]], shade, extra='opacity="0.55"'),
        poly(p, "none", sw),
        ellipse(cx - r * 0.18, cy - r * 0.25, r * 0.14, r * 0.08, "#ffffff", extra='opacity="0.7"'),
    ])


def hazard_stripes(d, x, y, w, h, sw, n=None):
    """Yellow and black warning stripes clipped to the band."""
    n = n or int(w / h * 1.5) + 2
    step = w / n
    cid = d.clip_rect(x, y, w, h)
    stripes = [poly([(sx, y), (sx + step / 2, y), (sx + step / 2 - h * 0.6, y + h), (sx - h * 0.6, y + h)], OUT)
               for sx in (x + i * step for i in range(-1, n + 2))]
    return group([rect(x, y, w, h, "#f5c518"), group(stripes, extra=f'clip-path="url(#{cid})"'),
                  rect(x, y, w, h, "none", sw)])


# ---- lettering: chunky letters built from strokes, so no font is needed ------------------

LETTERS = {
    "H": [[(0, 0), (0, 1)], [(0.7, 0), (0.7, 1)], [(0, 0.5), (0.7, 0.5)]],
    "A": [[(0, 1), (0.38, 0), (0.76, 1)], [(0.15, 0.62), (0.61, 0.62)]],
    "U": [[(0, 0), (0, 0.65), (0.1, 0.92), (0.35, 1.0), (0.6, 0.92), (0.7, 0.65), (0.7, 0)]],
    "L": [[(0, 0), (0, 1), (0.6, 1)]],
    "I": [[(0, 0), (0, 1)]],
    "X": [[(0, 0), (0.7, 1)], [(0.7, 0), (0, 1)]],
    "S": [[(0.66, 0.12), (0.5, 0.02), (0.28, 0.0), (0.06, 0.1), (0.03, 0.3), (0.2, 0.45), (0.5, 0.55),
           (0.68, 0.7), (0.64, 0.9), (0.42, 1.0), (0.18, 0.98), (0.0, 0.86)]],
    "T": [[(0, 0), (0.7, 0)], [(0.35, 0), (0.35, 1)]],
    "D": [[(0, 0), (0, 1), (0.3, 1), (0.58, 0.88), (0.7, 0.5), (0.58, 0.12), (0.3, 0), (0, 0)]],
    "O": [[(0.35, 0), (0.08, 0.12), (0, 0.5), (0.08, 0.88), (0.35, 1), (0.62, 0.88), (0.7, 0.5),
           (0.62, 0.12), (0.35, 0)]],
}


def word(text, x, y, h, fill, outline=OUT, weight=0.24, gap=0.32, shade=None, skew=0.0):
    """Letters `h` high from top-left (x, y): a dark wide stroke, then the coloured stroke."""
    wide, thin = [], []
    hi = []
    cx = x
    w = h * weight
    for ch in text:
        if ch == " ":
            cx += h * 0.45
            continue
        strokes = LETTERS[ch]
        width = max(px for s in strokes for px, _ in s)
        for s in strokes:
            p = [(cx + w / 2 + px * h - (py * h) * skew, y + w / 2 + py * (h - w)) for px, py in s]
            wide.append(line(p, outline, w + h * 0.12))
            if shade:
                thin.append(line([(a, b + w * 0.12) for a, b in p], shade, w))
            thin.append(line(p, fill, w * (0.72 if shade else 1.0)))
            hi.append(line(p, "#ffffff", w * 0.18, extra='opacity="0.35" transform="translate(%s,%s)"'
                           % (f(-w * 0.15), f(-w * 0.18))))
        cx += width * h + w + h * gap * 0.5
    return group(wide + thin + hi), cx - x


def word_width(text, h, weight=0.24, gap=0.32):
    total = 0.0
    for ch in text:
        if ch == " ":
            total += h * 0.45
            continue
        width = max(px for s in LETTERS[ch] for px, _ in s)
        total += width * h + h * weight + h * gap * 0.5
    return total - h * gap * 0.5
