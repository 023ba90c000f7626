# SPDX-License-Identifier: MIT
"""Reading physics outlines from SVG art and writing the game's shape plists.

An SVG keeps its outline in a hidden group `<g id="physics">`: polygons and circles tagged
with data-body and data-fixture, in the SVG's pixel coordinates (y down). Shape files want
pixels relative to the sprite's anchor point with y up, convex polygons wound
counter-clockwise and at most MAX_VERTICES vertices each.
"""

import json
import math
import os
import re
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

SVG_NS = "{http://www.w3.org/2000/svg}"
MAX_VERTICES = 8
_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


class ShapeError(Exception):
    pass


def _numbers(text):
    return [float(n) for n in _NUMBER.findall(text or "")]


def _length(text, what):
    # Only plain pixel lengths: a unit would change the mapping from art to outline.
    if text is None:
        raise ShapeError(f"missing {what}")
    m = re.fullmatch(r"\s*([-+]?[\d.]+(?:[eE][-+]?\d+)?)\s*(px)?\s*", text)
    if not m:
        raise ShapeError(f"{what} must be in pixels, got {text!r}")
    return float(m.group(1))


def _tag(el):
    return el.tag[len(SVG_NS):] if el.tag.startswith(SVG_NS) else el.tag


class SvgOutline:
    """The size of one SVG and the outline elements of its physics group."""

    def __init__(self, width, height, elements):
        self.width = width
        self.height = height
        # (body, fixture, kind, data): kind "polygon" with [(x, y)...] or "circle" with (cx, cy, r)
        self.elements = elements

    def for_body(self, body):
        return [e for e in self.elements if e[0] == body]


def read_svg_outline(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as err:
        raise ShapeError(f"{path}: {err}") from err
    width = _length(root.get("width"), f"{path}: width")
    height = _length(root.get("height"), f"{path}: height")
    view = _numbers(root.get("viewBox"))
    if view and (view[0] != 0 or view[1] != 0 or view[2] != width or view[3] != height):
        raise ShapeError(f"{path}: viewBox must be 0 0 {width:g} {height:g} so pixels map 1:1")
    group = None
    for el in root.iter():
        if _tag(el) == "g" and el.get("id") == "physics":
            group = el
            break
    if group is None:
        raise ShapeError(f"{path}: no <g id=\"physics\"> group")
    elements = []
    for el in group.iter():
        if el is group:
            if el.get("transform"):
                raise ShapeError(f"{path}: the physics group must not be transformed")
            continue
        kind = _tag(el)
        if kind == "g":
            if el.get("transform"):
                raise ShapeError(f"{path}: transforms inside the physics group are not supported")
            continue
        if el.get("transform"):
            raise ShapeError(f"{path}: transformed {kind} in the physics group")
        body, fixture = el.get("data-body"), el.get("data-fixture")
        if not body or not fixture:
            raise ShapeError(f"{path}: {kind} in the physics group lacks data-body/data-fixture")
        if kind == "polygon":
            nums = _numbers(el.get("points"))
            if len(nums) % 2:
                raise ShapeError(f"{path}: odd number of coordinates in a polygon of {body}")
            pts = list(zip(nums[0::2], nums[1::2]))
            elements.append((body, fixture, "polygon", pts))
        elif kind == "rect":
            x, y = float(el.get("x", 0)), float(el.get("y", 0))
            w, h = float(el.get("width")), float(el.get("height"))
            elements.append((body, fixture, "polygon", [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]))
        elif kind == "circle":
            cx, cy, r = (float(el.get(k, 0)) for k in ("cx", "cy", "r"))
            if r <= 0:
                raise ShapeError(f"{path}: circle of {body} has no radius")
            elements.append((body, fixture, "circle", (cx, cy, r)))
        else:
            raise ShapeError(f"{path}: unsupported <{kind}> in the physics group")
    return SvgOutline(width, height, elements)


def signed_area(pts):
    return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))


def convex_ccw(pts, name="polygon"):
    """Checks a y-up polygon and returns it wound counter-clockwise."""
    if len(pts) < 3:
        raise ShapeError(f"{name}: a polygon needs at least 3 vertices")
    if len(pts) > MAX_VERTICES:
        raise ShapeError(f"{name}: {len(pts)} vertices, at most {MAX_VERTICES} allowed")
    area = signed_area(pts)
    if abs(area) < 1e-6:
        raise ShapeError(f"{name}: polygon has no area")
    if area < 0:
        pts = pts[::-1]
    n = len(pts)
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if cross < -1e-9:
            raise ShapeError(f"{name}: polygon is not convex at vertex {b}")
    # A star-shaped pentagram turns left at every vertex but winds twice.
    turning = 0.0
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        turning += math.atan2((b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]),
                              (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]))
    if abs(turning) > 2 * math.pi + 1e-6:
        raise ShapeError(f"{name}: polygon crosses itself")
    return pts


def to_anchor_space(x, y, width, height, anchor):
    return (x - anchor[0] * width, (height - y) - anchor[1] * height)


def _fmt(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def point_text(p):
    return "{" + _fmt(p[0]) + "," + _fmt(p[1]) + "}"


def parse_point_text(text):
    nums = _numbers(text)
    if len(nums) != 2:
        raise ShapeError(f"bad point text {text!r}")
    return (nums[0], nums[1])


# ---- plist writing -------------------------------------------------------------------------

def _plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>\n"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>\n"
    if isinstance(v, float):
        return f"{pad}<real>{_fmt(v)}</real>\n"
    if isinstance(v, str):
        return f"{pad}<string>{escape(v)}</string>\n"
    if isinstance(v, dict):
        out = f"{pad}<dict>\n"
        for k, item in v.items():
            out += f"{pad}\t<key>{escape(k)}</key>\n" + _plist_value(item, indent + 1)
        return out + f"{pad}</dict>\n"
    if isinstance(v, (list, tuple)):
        out = f"{pad}<array>\n"
        for item in v:
            out += _plist_value(item, indent + 1)
        return out + f"{pad}</array>\n"
    raise TypeError(f"cannot write {type(v).__name__} to a plist")


def plist_text(root):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + _plist_value(root, 0) + '</plist>\n')


def write_plist(root, path):
    text = plist_text(root)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def read_plist(path):
    """A small reader for the plists we write (dict, array, string, real, integer, booleans)."""

    def value(el):
        t = el.tag
        if t == "dict":
            kids = list(el)
            return {kids[i].text or "": value(kids[i + 1]) for i in range(0, len(kids), 2)}
        if t == "array":
            return [value(k) for k in el]
        if t == "string":
            return el.text or ""
        if t == "real":
            return float(el.text)
        if t == "integer":
            return int(el.text)
        if t in ("true", "false"):
            return t == "true"
        raise ShapeError(f"unexpected <{t}> in {path}")

    root = ET.parse(path).getroot()
    return value(root[0])


# ---- shape files ---------------------------------------------------------------------------

_FIXTURE_KEYS = {"density": float, "restitution": float, "friction": float, "tag": int,
                 "group": int, "category": int, "collision": int, "contactTest": int}


def _mask(v):
    # Shape files hold 32-bit signed integers; 4294967295 means "all bits".
    v = int(v) & 0xFFFFFFFF
    return v - (1 << 32) if v >= (1 << 31) else v


def fixture_dict(props, kind, data):
    d = {
        "density": float(props["density"]),
        "restitution": float(props["restitution"]),
        "friction": float(props["friction"]),
        "tag": int(props["tag"]),
        "group": int(props["group"]),
        "category_mask": _mask(props["category"]),
        "collision_mask": _mask(props["collision"]),
        "contact_test_mask": _mask(props["contactTest"]),
    }
    if kind == "circle":
        d["fixture_type"] = "CIRCLE"
        d["circle"] = {"radius": float(data[1]), "position": point_text(data[0])}
    else:
        d["fixture_type"] = "POLYGON"
        d["polygons"] = [[point_text(p) for p in poly] for poly in data]
    return d


def build_body(name, spec, svg_root):
    svg_path = os.path.join(svg_root, spec["svg"])
    outline = read_svg_outline(svg_path)
    anchor = spec.get("anchor", [0.5, 0.5])
    fixtures = spec.get("fixtures", {})
    for fname, props in fixtures.items():
        missing = [k for k in _FIXTURE_KEYS if k not in props]
        if missing:
            raise ShapeError(f"{name}.{fname}: missing {', '.join(missing)}")
    polygons = {f: [] for f in fixtures}
    circles = []
    elements = outline.for_body(name)
    if not elements:
        raise ShapeError(f"{svg_path}: no outline for body {name}")
    for body, fname, kind, data in elements:
        if fname not in fixtures:
            raise ShapeError(f"{svg_path}: fixture {fname!r} of {name} has no properties in the sidecar")
        if kind == "polygon":
            pts = [to_anchor_space(x, y, outline.width, outline.height, anchor) for x, y in data]
            polygons[fname].append(convex_ccw(pts, f"{name}.{fname}"))
        else:
            cx, cy, r = data
            circles.append((fname, to_anchor_space(cx, cy, outline.width, outline.height, anchor), r))
    out = []
    for fname, props in fixtures.items():
        if polygons[fname]:
            out.append(fixture_dict(props, "polygon", polygons[fname]))
        for cname, centre, r in circles:
            if cname == fname:
                out.append(fixture_dict(props, "circle", (centre, r)))
    unused = [f for f in fixtures if not polygons[f] and all(c[0] != f for c in circles)]
    if unused:
        raise ShapeError(f"{name}: fixtures without outline in {svg_path}: {', '.join(unused)}")
    return {
        "anchorpoint": point_text(anchor),
        "is_dynamic": bool(spec.get("dynamic", True)),
        "affected_by_gravity": bool(spec.get("gravity", True)),
        "allows_rotation": bool(spec.get("rotation", True)),
        "linear_damping": float(spec.get("linearDamping", 0)),
        "angular_damping": float(spec.get("angularDamping", 0)),
        "velocity_limit": float(spec.get("velocityLimit", 100000)),
        "angular_velocity_limit": float(spec.get("angularVelocityLimit", 100000)),
        "fixtures": out,
    }


def build_shape_file(sidecar, svg_root):
    """The shape-file dictionary described by a sidecar (a parsed JSON dict)."""
    bodies = sidecar.get("bodies")
    if not bodies:
        raise ShapeError("sidecar has no bodies")
    return {"metadata": {"format": 1},
            "bodies": {name: build_body(name, spec, svg_root) for name, spec in bodies.items()}}


def load_sidecar(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)
