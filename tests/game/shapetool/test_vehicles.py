# SPDX-License-Identifier: MIT
"""The trucks' outlines against the places their wheels and cargo take in the game.

Every body has group 1, so a chassis collides with its own wheels: each outline must stay clear
of its wheels over the whole groove travel. Lengths are design units: the code scales each
sprite to a fixed displayed height, so one pixel is displayed_height / pixel_height units.
"""

import math
import os
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "shapes"))
import shapelib  # noqa: E402

ART = os.path.join(ROOT, "assets-src", "art")
VEHICLES = os.path.join(ART, "vehicles")

# body: (shape file, displayed height, wheels as (x, highest centre y, radius), lowest allowed y
# in a wheel's zone, free cargo space (x0, y0, x1, y1) or None)
CHASSIS = {
    "truckBody": ("truckBodyShape", 57.6, [(60, -33, 14.4), (-48, -33, 14.4)], -17,
                  (-79, -2.9, 11, 28.8)),
    "kamasTruck": ("kamasTruckPhysicShape", 57.6,
                   [(42, -28, 10.08), (-20, -28, 10.08), (-44, -28, 10.08)], -16, (-60, -7.9, 23, 28.8)),
    "wagonTruck": ("wagonTruckPhysicShape", 48, [(45, -20, 12), (-37, -20, 12)], -6, None),
    "wagon": ("wagonPhysicShape", 48, [(22, -20, 12), (-35, -20, 12)], -6, (-52, -2.4, 52, 24)),
    "TailerTruck": ("TailerTruckPhysics", 57.6, [(22, -24, 10.4), (-30, -24, 10.4)], -12, None),
    "TailerTruckWagon": ("TailerTruckPhysics", 41.6, [(-20, -20, 10.4), (-45, -20, 10.4)], -9,
                         (-57, -5.9, 25, 20.8)),
}

WHEELS = {
    "truckWheel": ["truckWheelShape"],
    "kamasTire": ["kamasTruckPhysicShape", "TailerTruckPhysics"],
    "wagonTruckFrontTire": ["wagonTruckPhysicShape"],
    "wagonTruckBackTire": ["wagonTruckPhysicShape", "wagonPhysicShape"],
}

_files = {}


def shape_file(name):
    if name not in _files:
        _files[name] = shapelib.build_shape_file(
            shapelib.load_sidecar(os.path.join(VEHICLES, name + ".json")), ART)
    return _files[name]


def body_polygons(body, file, displayed_height):
    bdef = shape_file(file)["bodies"][body]
    svg = shape_file_svg(file, body)
    s = displayed_height / shapelib.read_svg_outline(svg).height
    polys = []
    for fixture in bdef["fixtures"]:
        for poly in fixture.get("polygons", []):
            polys.append([(x * s, y * s) for x, y in map(shapelib.parse_point_text, poly)])
    return polys


def shape_file_svg(file, body):
    sidecar = shapelib.load_sidecar(os.path.join(VEHICLES, file + ".json"))
    return os.path.join(ART, sidecar["bodies"][body]["svg"])


def clip_x(poly, x0, x1):
    """The part of a convex polygon between two vertical lines."""
    def clip(pts, inside, cut):
        out = []
        for a, b in zip(pts, pts[1:] + pts[:1]):
            if inside(a):
                out.append(a)
            if inside(a) != inside(b):
                t = (cut - a[0]) / (b[0] - a[0])
                out.append((cut, a[1] + t * (b[1] - a[1])))
        return out
    pts = clip(poly, lambda p: p[0] >= x0, x0)
    return clip(pts, lambda p: p[0] <= x1, x1) if pts else []


def circle_hits_polygon(cx, cy, r, poly):
    inside = all((b[0] - a[0]) * (cy - a[1]) - (b[1] - a[1]) * (cx - a[0]) >= 0
                 for a, b in zip(poly, poly[1:] + poly[:1]))
    if inside:
        return True
    for a, b in zip(poly, poly[1:] + poly[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((cx - a[0]) * dx + (cy - a[1]) * dy) / (dx * dx + dy * dy)))
        if math.hypot(a[0] + t * dx - cx, a[1] + t * dy - cy) < r:
            return True
    return False


def overlaps_box(poly, box):
    x0, y0, x1, y1 = box
    clipped = clip_x(poly, x0, x1)
    return bool(clipped) and min(p[1] for p in clipped) < y1 and max(p[1] for p in clipped) > y0


class VehicleOutlineTest(unittest.TestCase):
    def test_chassis_clears_its_wheels_over_the_whole_groove(self):
        for body, (file, height, wheels, lowest, _) in CHASSIS.items():
            polys = body_polygons(body, file, height)
            self.assertTrue(polys, body)
            for x, top_y, r in wheels:
                with self.subTest(body=body, wheel_x=x):
                    for poly in polys:
                        part = clip_x(poly, x - r - 3, x + r + 3)
                        if part:
                            self.assertGreaterEqual(min(p[1] for p in part), lowest)
                        self.assertFalse(circle_hits_polygon(x, top_y, r, poly))

    def test_cargo_space_is_open_above_a_floor(self):
        for body, (file, height, _, _, space) in CHASSIS.items():
            if space is None:
                continue
            with self.subTest(body):
                polys = body_polygons(body, file, height)
                self.assertFalse(any(overlaps_box(p, space) for p in polys))
                # Something solid lies just under the whole cargo space.
                for x in range(int(space[0]), int(space[2]) + 1, 4):
                    column = (x, space[1] - 1.0, x + 0.5, space[1])
                    self.assertTrue(any(overlaps_box(p, column) for p in polys), (body, x))

    def test_trailer_nose_rests_over_the_tractor_saddle(self):
        tractor = body_polygons("TailerTruck", "TailerTruckPhysics", 57.6)
        self.assertGreaterEqual(min(x for poly in tractor for x, _ in poly), -21)
        # The gooseneck hangs from its hitch at (43, -5) on the trailer, held at (-30, 0) on the
        # tractor; the truck is 57.6 high, the trailer 41.6. Its nose reaches forward over the
        # frame: clear of it while the two stand level, and near enough above it to take the
        # tractor's weight before the tractor can rear on the hitch.
        nose = [(x - 73, y + 5) for poly in body_polygons("TailerTruckWagon", "TailerTruckPhysics", 41.6)
                for x, y in poly if x > 50]
        self.assertTrue(nose)
        tip = max(x for x, _ in nose)
        self.assertGreater(tip, -20, "the nose does not reach the frame")
        underside = min(y for _, y in nose)
        below = [y for poly in tractor for x, y in poly if -20 <= x <= tip]
        self.assertTrue(below)
        gap = underside - max(below)
        self.assertGreater(gap, 2, "the nose sits on the frame")
        # 19 units ahead of the hitch, a 6-unit gap closes at about 18 degrees.
        self.assertLess(gap, 6, "the tractor can pitch far up before the nose meets the frame")

    def test_bodies_that_carry_cargo_report_no_contacts(self):
        for body, (file, *_rest) in CHASSIS.items():
            with self.subTest(body):
                for fixture in shape_file(file)["bodies"][body]["fixtures"]:
                    self.assertEqual(fixture["contact_test_mask"], 0)
                    self.assertEqual(fixture["group"], 1)
        bar = shape_file("wagonPhysicShape")["bodies"]["boxel"]["fixtures"]
        self.assertEqual([(f["category_mask"], f["collision_mask"], f["contact_test_mask"]) for f in bar],
                         [(1, -1, 0)])

    def test_wheels_are_round_tyres_and_agree_in_every_file(self):
        for wheel, files in WHEELS.items():
            with self.subTest(wheel):
                defs = [shape_file(f)["bodies"][wheel] for f in files]
                self.assertTrue(all(d == defs[0] for d in defs[1:]), "first loaded file wins, so all must match")
                (fixture,) = defs[0]["fixtures"]
                self.assertEqual(fixture["fixture_type"], "CIRCLE")
                svg = shapelib.read_svg_outline(shape_file_svg(files[0], wheel))
                self.assertEqual(fixture["circle"]["position"], "{0,0}")
                self.assertAlmostEqual(fixture["circle"]["radius"], svg.width / 2)
                self.assertEqual((fixture["category_mask"], fixture["collision_mask"], fixture["contact_test_mask"]),
                                 (2, 1, 10))

    def test_hitch_images_have_the_sizes_the_code_places_them_by(self):
        for image, size in {"wagon": (150, 60), "boxel": (30, 6)}.items():
            with self.subTest(image):
                svg = shapelib.read_svg_outline(os.path.join(VEHICLES, image + ".svg"))
                self.assertEqual((svg.width, svg.height), size)

    def test_every_image_fits_a_phone_texture(self):
        for name in os.listdir(VEHICLES):
            if name.endswith(".svg"):
                with self.subTest(name):
                    svg = shapelib.read_svg_outline(os.path.join(VEHICLES, name))
                    self.assertLessEqual(max(svg.width, svg.height), 4096)


if __name__ == "__main__":
    unittest.main()
