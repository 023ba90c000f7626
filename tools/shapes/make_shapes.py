#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""make_shapes.py <sidecar.json> <svg root dir> <output.plist>

Builds one shape file from the physics outlines hidden in the art's SVGs and the body and
fixture properties given in the sidecar JSON.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shapelib  # noqa: E402


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    sidecar_path, svg_root, output = argv[1:]
    try:
        shape_file = shapelib.build_shape_file(shapelib.load_sidecar(sidecar_path), svg_root)
    except (shapelib.ShapeError, KeyError, ValueError, OSError) as err:
        print(f"make_shapes: {sidecar_path}: {err}", file=sys.stderr)
        return 1
    shapelib.write_plist(shape_file, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
