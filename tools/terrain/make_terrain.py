#!/usr/bin/env python3
"""make_terrain.py picture <profile.json> <out.png>
   make_terrain.py shapes <out.plist> <profile.json>...

picture: draws the piece (SVG, rasterised with rsvg-convert at the profile's pixel size).
shapes:  writes one shape file holding the static body of every profile given.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import terrainlib  # noqa: E402


def picture(profile_path, out_png):
    piece = terrainlib.Piece(terrainlib.load_profile(profile_path))
    svg = out_png[:-4] + ".svg" if out_png.endswith(".png") else out_png + ".svg"
    with open(svg, "w", encoding="utf-8") as f:
        f.write(terrainlib.svg_text(piece))
    subprocess.run(["rsvg-convert", "--format=png", f"--output={out_png}", svg], check=True)
    os.remove(svg)


def shapes(out_plist, profile_paths):
    pieces = [terrainlib.Piece(terrainlib.load_profile(p)) for p in profile_paths]
    import shapelib  # noqa: E402  (on the path through terrainlib)
    shapelib.write_plist(terrainlib.shape_file(pieces), out_plist)


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "picture":
            picture(argv[2], argv[3])
        elif len(argv) >= 4 and argv[1] == "shapes":
            shapes(argv[2], argv[3:])
        else:
            print(__doc__.strip(), file=sys.stderr)
            return 2
    except (terrainlib.TerrainError, terrainlib.shapelib.ShapeError, OSError, ValueError,
            subprocess.CalledProcessError) as err:
        print(f"make_terrain: {err}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
