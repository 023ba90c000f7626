# SPDX-License-Identifier: MIT
import json
import math
import os
import plistlib
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "shapes")
sys.path.insert(0, TOOLS)
import shapelib  # noqa: E402

SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40" viewBox="0 0 100 40">
  <rect width="100" height="40" fill="#888"/>
  <g id="physics" style="display:none">
    <polygon data-body="cart" data-fixture="deck" points="{deck}"/>
    <circle data-body="wheel" data-fixture="tyre" cx="80" cy="30" r="8"/>
  </g>
</svg>"""

FIXTURE = {"density": 1.0, "restitution": 0.1, "friction": 0.8, "tag": 3, "group": 1,
           "category": 1, "collision": 4294967295, "contactTest": 0}


class ShapeToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def run_tool(self, deck="0,20 100,20 100,40 0,40", anchor=(0.5, 0.5)):
        with open(os.path.join(self.dir, "cart.svg"), "w") as f:
            f.write(SVG.format(deck=deck))
        sidecar = {"output": "cart.plist", "bodies": {
            "cart": {"svg": "cart.svg", "anchor": list(anchor), "fixtures": {"deck": FIXTURE}},
            "wheel": {"svg": "cart.svg", "anchor": [0.8, 0.25],
                      "fixtures": {"tyre": dict(FIXTURE, category=2, collision=1, contactTest=10)}}}}
        side = os.path.join(self.dir, "cart.json")
        with open(side, "w") as f:
            json.dump(sidecar, f)
        out = os.path.join(self.dir, "cart.plist")
        proc = subprocess.run([sys.executable, os.path.join(TOOLS, "make_shapes.py"), side, self.dir, out],
                              capture_output=True, text=True)
        return proc, out

    def test_outline_becomes_anchor_relative_y_up_counter_clockwise(self):
        # Drawn clockwise on screen (y down): the tool must flip y and rewind.
        proc, out = self.run_tool(deck="0,20 100,20 100,40 0,40", anchor=(0.5, 0.25))
        self.assertEqual(proc.returncode, 0, proc.stderr)
        with open(out, "rb") as f:
            data = plistlib.load(f)  # also proves the file is a well-formed Apple plist
        self.assertEqual(data["metadata"], {"format": 1})
        cart = data["bodies"]["cart"]
        self.assertEqual(cart["anchorpoint"], "{0.5,0.25}")
        deck = cart["fixtures"][0]
        self.assertEqual(deck["fixture_type"], "POLYGON")
        pts = [shapelib.parse_point_text(p) for p in deck["polygons"][0]]
        self.assertEqual(sorted(pts), sorted([(-50, -10), (50, -10), (50, 10), (-50, 10)]))
        self.assertGreater(shapelib.signed_area(pts), 0)
        self.assertEqual(deck["collision_mask"], -1)
        self.assertEqual(deck["tag"], 3)
        self.assertIsInstance(deck["density"], float)
        self.assertIsInstance(cart["is_dynamic"], bool)
        self.assertEqual(cart["velocity_limit"], 100000)

        tyre = data["bodies"]["wheel"]["fixtures"][0]
        self.assertEqual(tyre["fixture_type"], "CIRCLE")
        self.assertNotIn("polygons", tyre)
        # Wheel centre (80, 30) is exactly the anchor (0.8 * 100, 40 - 0.25 * 40).
        self.assertEqual(tyre["circle"], {"radius": 8.0, "position": "{0,0}"})
        self.assertEqual((tyre["category_mask"], tyre["collision_mask"], tyre["contact_test_mask"]), (2, 1, 10))

    def test_bad_outlines_are_refused_without_output(self):
        cases = {
            "concave": "0,0 50,20 100,0 100,40 0,40",
            "nine vertices": " ".join(f"{50 + 40 * math.cos(a * 0.698):.3f},{20 + 18 * math.sin(a * 0.698):.3f}"
                                      for a in range(9)),
            "flat": "0,10 50,10 100,10",
            "two points": "0,0 10,10",
            "self-crossing": "0,0 100,40 100,0 0,40",
        }
        for name, deck in cases.items():
            with self.subTest(name):
                proc, out = self.run_tool(deck=deck)
                self.assertNotEqual(proc.returncode, 0)
                self.assertIn("cart", proc.stderr)
                self.assertFalse(os.path.exists(out))

    def test_pentagram_is_not_convex(self):
        star = [(0, 10), (6, -8), (-9.5, 3), (9.5, 3), (-6, -8)]
        with self.assertRaises(shapelib.ShapeError):
            shapelib.convex_ccw(star)

    def test_eight_vertices_and_collinear_points_are_accepted(self):
        octagon = [(math.cos(a * math.pi / 4), math.sin(a * math.pi / 4)) for a in range(8)]
        self.assertEqual(len(shapelib.convex_ccw(octagon)), 8)
        self.assertEqual(len(shapelib.convex_ccw([(0, 0), (1, 0), (2, 0), (2, 1)])), 4)

    def test_fixture_named_in_svg_but_not_in_sidecar_is_an_error(self):
        with open(os.path.join(self.dir, "a.svg"), "w") as f:
            f.write(SVG.format(deck="0,20 100,20 100,40 0,40"))
        sidecar = {"bodies": {"cart": {"svg": "a.svg", "fixtures": {"floor": FIXTURE}}}}
        with self.assertRaises(shapelib.ShapeError):
            shapelib.build_shape_file(sidecar, self.dir)


if __name__ == "__main__":
    unittest.main()
