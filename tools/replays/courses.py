# SPDX-License-Identifier: MIT
"""The stock course files, as the tools read them: the levels there are and each one's records."""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FOLDER = os.path.join(ROOT, "assets-src", "courses")


def levels(folder=FOLDER):
    """Level numbers in play order: level1.json upwards until a number is missing, as the game."""
    out = []
    while os.path.exists(os.path.join(folder, "level%d.json" % (len(out) + 1))):
        out.append(len(out) + 1)
    return out


def course(level, folder=FOLDER):
    with open(os.path.join(folder, "level%d.json" % level), encoding="utf-8") as f:
        return json.load(f)


def fall_limit(level, folder=FOLDER):
    """Loads lost that lose the run."""
    return course(level, folder)["cargo"].get("fallLimit", 1)
