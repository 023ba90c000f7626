"""Terrain pieces from one surface profile each: the picture (SVG) and the static body.

A profile (JSON) gives the piece's pixel size, the scale and anchor the course shows it with, the
course height of its anchor, a theme, and the surface as control points in design units (x from
the piece's left edge, y as a course height), optionally "smooth" (the easing distance) and
"keep" (spans where the road keeps its drawn height under the easing). Both outputs come from the
same sampled surface, so the ground the player sees is the ground the wheels touch.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shapes"))
import shapelib  # noqa: E402

# Body slices are one per sample; 16 px keeps curves round without thousands of polygons.
SAMPLE_PX = 16.0

# How far, in design units, the road is eased (Gaussian sigma) unless a profile says otherwise.
# A load leaves the bed wherever the road bends over faster than gravity can follow, i.e. at a
# crest of radius R below v^2 / g: about 230 units at a cruising 150 units/s. Easing every bend
# over this distance keeps ordinary crests rounder than that, while the steepest steps and the
# hazards still punish flat-out driving.
SMOOTH_UNITS = 80.0


class TerrainError(Exception):
    pass


def load_profile(path):
    with open(path, encoding="utf-8") as f:
        prof = json.load(f)
    for key in ("name", "theme", "size", "scale", "anchor", "base", "surface"):
        if key not in prof:
            raise TerrainError(f"{path}: missing {key!r}")
    w, h = prof["size"]
    if w > 4096 or h > 4096:
        raise TerrainError(f"{path}: {w} x {h} px is larger than a 4096 px texture")
    pts = prof["surface"]
    if len(pts) < 2 or any(b[0] <= a[0] for a, b in zip(pts, pts[1:])):
        raise TerrainError(f"{path}: surface x must rise strictly")
    width = pts[-1][0]
    spans = sorted(prof.get("keep", []))
    fades = []
    for span in spans:
        if len(span) not in (2, 3) or not (0 <= span[0] <= span[1] <= width):
            raise TerrainError(f"{path}: keep span {span} is not [x0, x1] or [x0, x1, fade] inside the piece")
        fade = span[2] if len(span) > 2 else prof.get("smooth", SMOOTH_UNITS)
        # a fade running off the piece would move the height where it meets its neighbour
        if 0 < span[0] < fade or width - fade < span[1] < width:
            raise TerrainError(f"{path}: keep span {span} fades out past the piece's end: run it to the end")
        fades.append(fade)
    # Spans are applied in turn: one fading into another would move it again.
    for (a, fa), (b, fb) in zip(zip(spans, fades), zip(spans[1:], fades[1:])):
        if b[0] - a[1] < max(fa, fb):
            raise TerrainError(f"{path}: keep spans {a} and {b} are closer than their fade: join them")
    return prof


class Piece:
    """A profile turned into pixels: `surface` is the sampled outline (image pixels, y down)."""

    def __init__(self, prof):
        self.prof = prof
        self.name = prof["name"]
        self.width, self.height = (float(v) for v in prof["size"])
        self.scale = float(prof["scale"])
        self.anchor = tuple(float(a) for a in prof["anchor"])
        self.base = float(prof["base"])
        self.surface = self._sample()
        for x, y in self.surface:
            if not (0.0 <= y <= self.height - 8):
                raise TerrainError(f"{self.name}: surface leaves the image at x = {x:g} px (y = {y:g})")

    # design units -> image pixels (y down)
    def to_px(self, x, y):
        up = (y - self.base) / self.scale
        return x / self.scale, self.height * (1.0 - self.anchor[1]) - up

    def _sample(self):
        ctrl = [self.to_px(x, y) for x, y in self.prof["surface"]]
        if abs(ctrl[0][0]) > 1e-6 or abs(ctrl[-1][0] - self.width) > 1e-6:
            raise TerrainError(f"{self.name}: the surface must run from x = 0 to the piece's width "
                               f"({self.width * self.scale:g} units)")
        xs = [p[0] for p in ctrl]
        ys = [p[1] for p in ctrl]
        slopes = _monotone_slopes(xs, ys)
        out = []
        for i in range(len(xs) - 1):
            n = max(1, int(math.ceil((xs[i + 1] - xs[i]) / SAMPLE_PX)))
            for k in range(n):
                t = k / n
                out.append((xs[i] + t * (xs[i + 1] - xs[i]), _hermite(xs, ys, slopes, i, t)))
        out.append((xs[-1], ys[-1]))
        sigma = float(self.prof.get("smooth", SMOOTH_UNITS)) / self.scale
        spans = [(a / self.scale, b / self.scale, (rest[0] if rest else sigma * self.scale) / self.scale)
                 for a, b, *rest in self.prof.get("keep", [])]
        return self._carve(_keep(out, _ease(out, sigma), spans))

    def _carve(self, pts):
        # A pit is a flat-bottomed notch with upright walls, its depth measured from the higher
        # rim: what stands in it then shows the same height above the road from either side,
        # however the road slopes there.
        for spec in self.prof.get("pits", []):
            cx, width, depth = spec
            x0, x1 = (cx - width / 2) / self.scale, (cx + width / 2) / self.scale
            floor = min(_y_at(pts, x0), _y_at(pts, x1)) + depth / self.scale
            left = [p for p in pts if p[0] <= x0]
            right = [p for p in pts if p[0] >= x1]
            pts = left + [(x0, _y_at(pts, x0)), (x0, floor), (x1, floor), (x1, _y_at(pts, x1))] + right
            pts = _dedupe(pts)
        return pts

    def slices(self):
        """Convex body polygons: one trapezoid per surface segment, down to the image bottom,
        in pixels relative to the anchor point with y up."""
        out = []
        bottom = self.height
        for (x0, y0), (x1, y1) in zip(self.surface, self.surface[1:]):
            if x1 - x0 < 1e-6:
                continue  # the upright wall of a pit: the neighbouring slices make it
            quad = [(x0, bottom), (x1, bottom), (x1, y1), (x0, y0)]
            pts = [shapelib.to_anchor_space(x, y, self.width, self.height, self.anchor) for x, y in quad]
            out.append(shapelib.convex_ccw(pts, f"{self.name} slice at x = {x0:g}"))
        return out

    def surface_height(self, x_units):
        """Course height of the surface at x design units from the left edge."""
        y = _y_at(self.surface, x_units / self.scale)
        up = self.height * (1.0 - self.anchor[1]) - y
        return self.base + up * self.scale


def _ease(pts, sigma):
    """Gaussian-weighted mean of the road height over x, sigma in pixels. Both ends keep their
    height and slope (pieces join there): the easing fades out over the last 2 sigma."""
    if sigma <= 0 or len(pts) < 3:
        return pts
    x_first, x_last = pts[0][0], pts[-1][0]
    reach = 3 * sigma
    out = []
    for x, y in pts:
        edge = min(x - x_first, x_last - x)
        blend = min(1.0, edge / (2 * sigma))
        if blend <= 0:
            out.append((x, y))
            continue
        num = den = 0.0
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if xb < x - reach or xa > x + reach:
                continue
            # each segment's height at its midpoint, weighted by its length
            mid = 0.5 * (xa + xb)
            w = (xb - xa) * math.exp(-0.5 * ((mid - x) / sigma) ** 2)
            num += w * 0.5 * (ya + yb)
            den += w
        eased = num / den if den > 0 else y
        out.append((x, y + _smoothstep(blend) * (eased - y)))
    return out


def _keep(drawn, eased, spans):
    """The eased road, put back onto the drawn one inside each kept span (x0, x1, fade in pixels):
    where a crane, a sign or a pad must stand at its drawn height. Outside a span the difference
    carries on along its own slope and fades out over `fade`, so the road stays smooth (C1) and a
    drawn corner beyond the span is never brought back. A span with x0 == x1 pins one height."""
    if not spans:
        return eased
    ys = [p[1] for p in eased]
    xs = [p[0] for p in drawn]
    for x0, x1, fade in spans:
        diff = [d[1] - y for d, y in zip(drawn, ys)]
        curve = list(zip(xs, diff))
        d0, d1 = _y_at(curve, x0), _y_at(curve, x1)
        if x1 > x0:
            h = min(SAMPLE_PX, x1 - x0)
            s0 = (_y_at(curve, x0 + h) - d0) / h
            s1 = (d1 - _y_at(curve, x1 - h)) / h
        else:
            s0 = s1 = 0.0  # a pin: the eased slope stays
        for i, x in enumerate(xs):
            if x0 <= x <= x1:
                ys[i] += diff[i]
            elif x1 < x < x1 + fade:
                t = x - x1
                ys[i] += (d1 + s1 * t) * _fade(t / fade)
            elif x0 - fade < x < x0:
                t = x0 - x
                ys[i] += (d0 - s0 * t) * _fade(t / fade)
    return [(x, y) for x, y in zip(xs, ys)]


def _smoothstep(u):
    return u * u * (3 - 2 * u)


def _fade(u):
    return 1.0 - _smoothstep(u)


def _dedupe(pts):
    out = []
    for p in pts:
        if not out or abs(p[0] - out[-1][0]) > 1e-9 or abs(p[1] - out[-1][1]) > 1e-9:
            out.append(p)
    return out


def _y_at(pts, x):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return pts[0][1] if x < pts[0][0] else pts[-1][1]


def _monotone_slopes(xs, ys):
    # Fritsch-Carlson: a smooth road that never overshoots its control points, so a flat bay
    # stays flat and a crest is never higher than drawn.
    n = len(xs)
    d = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    m = [0.0] * n
    m[0], m[-1] = d[0], d[-1]
    for i in range(1, n - 1):
        if d[i - 1] * d[i] <= 0:
            m[i] = 0.0
        else:
            w1 = 2 * (xs[i + 1] - xs[i]) + (xs[i] - xs[i - 1])
            w2 = (xs[i + 1] - xs[i]) + 2 * (xs[i] - xs[i - 1])
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])
    return m


def _hermite(xs, ys, m, i, t):
    h = xs[i + 1] - xs[i]
    t2, t3 = t * t, t * t * t
    return ((2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * m[i]
            + (-2 * t3 + 3 * t2) * ys[i + 1] + (t3 - t2) * h * m[i + 1])


# ---- shape file ---------------------------------------------------------------------------

FIXTURE = {"density": 1.0, "restitution": 0.0, "friction": 1.0, "tag": 11, "group": 1,
           "category": 1, "collision": 5, "contactTest": 1}


def body_dict(piece):
    return {
        "anchorpoint": shapelib.point_text(piece.anchor),
        "is_dynamic": False,
        "affected_by_gravity": False,
        "allows_rotation": False,
        "linear_damping": 0.0,
        "angular_damping": 0.0,
        "velocity_limit": 100000.0,
        "angular_velocity_limit": 100000.0,
        "fixtures": [shapelib.fixture_dict(FIXTURE, "polygon", piece.slices())],
    }


def shape_file(pieces):
    return {"metadata": {"format": 1}, "bodies": {p.name: body_dict(p) for p in pieces}}


# ---- picture ------------------------------------------------------------------------------

# top, top shade, soil strata (top to bottom), stone, stone shade, outline
THEMES = {
    "grass": dict(top="#63c23a", shade="#3f8f22", strata=["#a5713f", "#8e5d32", "#774b27", "#5f3b1f"],
                  stone="#9a9186", stoneShade="#6d665e", roots=True, band=26),
    "farmland": dict(top="#7cc441", shade="#4c8e25", strata=["#7d4f2a", "#6b4223", "#5a371d", "#4a2d18"],
                     stone="#a39a8c", stoneShade="#736b60", roots=True, band=18, furrows=True),
    "sand": dict(top="#f4d27a", shade="#d9ae52", strata=["#e2b665", "#cf9d4f", "#ba8741", "#a07035"],
                 stone="#c9a77a", stoneShade="#9c7d55", roots=False, band=22),
    "snow": dict(top="#ffffff", shade="#cfe3f2", strata=["#8d7b6c", "#786759", "#645549", "#51453b"],
                 stone="#a9b4bf", stoneShade="#7c8791", roots=False, band=34),
    "rock": dict(top="#8fa35c", shade="#667a3a", strata=["#9a8f82", "#857b70", "#71685f", "#5d554d"],
                 stone="#b7aea3", stoneShade="#8a8177", roots=False, band=14),
    "cloud": dict(top="#7fd35a", shade="#55a83a", strata=["#f4f7fb", "#e3ebf4", "#d2dded", "#c2d0e6"],
                  stone="#ffffff", stoneShade="#bccbe0", roots=False, band=24, puffs=True),
    "rockygreen": dict(top="#58b036", shade="#397d21", strata=["#8c7a66", "#766655", "#615345", "#4e4237"],
                       stone="#a8a095", stoneShade="#797268", roots=True, band=20),
    "stonebridge": dict(top="#8a6a4a", shade="#6b4f35", strata=["#b9aa95", "#a99a85", "#998a76", "#8a7b68"],
                        stone="#cbbda8", stoneShade="#8f8170", roots=False, band=16, masonry=True),
    "woodbridge": dict(top="#b07a45", shade="#7d5330", strata=["#9c9386", "#8b8276", "#7a7267", "#6a6359"],
                       stone="#b3aa9d", stoneShade="#857d72", roots=False, band=20, planks=True, masonry=True),
}
OUTLINE = "#2a1c10"


def _path(pts, close=True):
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    return d + (" Z" if close else "")


def svg_text(piece):
    th = THEMES.get(piece.prof["theme"])
    if th is None:
        raise TerrainError(f"{piece.name}: unknown theme {piece.prof['theme']!r}")
    w, h = piece.width, piece.height
    surf = piece.surface
    rng = random.Random(piece.name)  # seeded: the same picture on every build
    ground = surf + [(w, h), (0, h)]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">',
           f'<defs><clipPath id="g"><path d="{_path(ground)}"/></clipPath></defs>',
           f'<path d="{_path(ground)}" fill="{th["strata"][-1]}"/>',
           '<g clip-path="url(#g)">']
    # Strata follow the surface at growing depths, thinning with depth like real soil layers.
    depth = th["band"] * 0.8
    layer_depths = []
    for i, colour in enumerate(th["strata"][:-1]):
        depth += 40 + 30 * i
        layer_depths.append(depth)
    prev = None
    for colour, d in zip(th["strata"], layer_depths + [h]):
        lower = [(x, min(h, y + d + 6 * math.sin(x / 97.0 + d))) for x, y in surf]
        upper = prev if prev else [(x, y - 2) for x, y in surf]
        band = upper + lower[::-1]
        out.append(f'<path d="{_path(band)}" fill="{colour}"/>')
        prev = lower
    if th.get("masonry"):
        # Dressed stone courses under the deck.
        for row in range(0, int(h), 34):
            off = 0 if (row // 34) % 2 else 30
            for col in range(-60 + off, int(w) + 60, 60):
                out.append(f'<rect x="{col + 2}" y="{row + 2}" width="56" height="30" rx="4" '
                           f'fill="{th["stone"]}" stroke="{th["stoneShade"]}" stroke-width="3" opacity="0.55"/>')
    # Stones and pebbles, scattered below the top layer.
    # Dressed stone needs no pebbles.
    n_stones = 0 if th.get("masonry") else int(w * h / 9000)
    for _ in range(n_stones):
        x = rng.uniform(0, w)
        top = _y_at(surf, x) + th["band"] + 10
        if top >= h - 10:
            continue
        y = rng.uniform(top, h - 4)
        rx = rng.uniform(5, 17)
        ry = rx * rng.uniform(0.5, 0.85)
        rot = rng.uniform(-30, 30)
        out.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" transform="rotate({rot:.0f} {x:.1f} {y:.1f})" '
                   f'fill="{th["stone"]}" stroke="{th["stoneShade"]}" stroke-width="2.5"/>')
        out.append(f'<ellipse cx="{x - rx * 0.3:.1f}" cy="{y - ry * 0.35:.1f}" rx="{rx * 0.35:.1f}" ry="{ry * 0.25:.1f}" '
                   f'fill="#ffffff" opacity="0.35"/>')
    if th.get("puffs"):
        for _ in range(int(w / 60)):
            x = rng.uniform(0, w)
            y = rng.uniform(_y_at(surf, x) + 60, h)
            r = rng.uniform(18, 42)
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff" opacity="0.6"/>')
    if th.get("roots"):
        for _ in range(int(w / 45)):
            x = rng.uniform(0, w)
            y = _y_at(surf, x) + th["band"] - 2
            length = rng.uniform(18, 46)
            bend = rng.uniform(-14, 14)
            out.append(f'<path d="M{x:.1f},{y:.1f} q{bend:.1f},{length * 0.5:.1f} {bend * 0.4:.1f},{length:.1f}" '
                       f'fill="none" stroke="#5a3a1c" stroke-width="3" stroke-linecap="round" opacity="0.8"/>')
    if th.get("furrows"):
        for d in (th["band"] + 10, th["band"] + 22):
            line = [(x, y + d) for x, y in surf]
            out.append(f'<path d="{_path(line, False)}" fill="none" stroke="#4f311a" stroke-width="4" '
                       f'stroke-dasharray="30 14" opacity="0.7"/>')
    # The top layer: a thick band along the surface with a darker lower edge.
    out.append(f'<path d="{_path(surf, False)}" fill="none" stroke="{th["shade"]}" '
               f'stroke-width="{2 * th["band"] + 10}" stroke-linejoin="round"/>')
    out.append(f'<path d="{_path(surf, False)}" fill="none" stroke="{th["top"]}" '
               f'stroke-width="{2 * th["band"]}" stroke-linejoin="round"/>')
    if th.get("planks"):
        for x in range(0, int(w), 36):
            y = _y_at(surf, x + 18)
            out.append(f'<rect x="{x + 1}" y="{y:.1f}" width="34" height="{th["band"] - 2}" fill="{th["top"]}" '
                       f'stroke="{th["shade"]}" stroke-width="3"/>')
    out.append('</g>')
    # Soft highlight just under the surface, then the dark outline on the surface line.
    hl = [(x, y + 5) for x, y in surf]
    out.append(f'<path d="{_path(hl, False)}" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.35"/>')
    out.append(f'<path d="{_path(surf, False)}" fill="none" stroke="{OUTLINE}" stroke-width="7" '
               f'stroke-linejoin="round" stroke-linecap="round"/>')
    out.append('</svg>')
    return "\n".join(out) + "\n"
