#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Splits the game's assets into the packs a browser fetches, and compresses the page's files.

    pack.py ASSETS OUT SOURCE_ROOT

writes OUT/packs/*.pack, their index into the page OUT/haulix.html (with the program's size, for
the loading bar), the pages the game opens and its emblem beside the page, and a .br and a .gz copy
of each file a browser fetches.

The "start" pack holds the course list, the translations and what the start screen draws, and
comes before the
program starts; "menus" (the other screens outside a level) follows at once, then "level1", then
one pack per level. A level's pack holds the files only its course names (the first level to name a file holds it); sounds and shapes that no course
names ride with level 1, which every level needs, and so do the pictures only a level's code names.
Anything the other screens' code names stays with the menus.
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys

START = "start"
MENUS = "menus"
HOME_SCREEN = 0
SHARED_LEVEL = 1
# Read at start: the course list and the translations.
AT_START = ("courses/", "locale/")
# What the start screen draws: with the course list, all the program needs before its first frame.
START_CODE = ("game/menus/Start.cpp", "game/shell/GameFont.h")
# Files a level plays or bounces off, but no menu shows.
LEVEL_ONLY_KINDS = (".wav", ".mp3", ".plist")
# A course's card is drawn on the home screen.
MENU_KEYS = ("button",)
# Opened in a new tab, so served beside the page rather than packed only.
PAGE_KINDS = (".html",)
# The page's loading screen shows it and the browser's tab uses it.
EMBLEM = "haulix.png"
PAGE = ("haulix.html", "haulix.js", "haulix.wasm")
# The page's empty script element that the index goes into (again on every run).
INDEX = re.compile(r'<script id="haulix-packs">.*?</script>', re.S)
PROGRAM = "haulix.wasm"
# Source folders, from the source root: the code that runs only inside a level, and the rest.
LEVEL_CODE = ("game/cargo", "game/courses", "game/ghost", "game/hazards", "game/hud", "game/level",
              "game/scenery", "game/screens", "game/shapes", "game/terrain", "game/vehicles")


def named_files(value, key=None):
    """Every string in a course file, but the ones that name a card."""
    if isinstance(value, str):
        if key not in MENU_KEYS:
            yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from named_files(v, k)
    elif isinstance(value, list):
        for v in value:
            yield from named_files(v, key)


def level_number(name):
    stem = os.path.splitext(os.path.basename(name))[0]
    return int(stem[5:]) if stem.startswith("level") and stem[5:].isdigit() else None


def code_text(root):
    """The level's code and the rest's."""
    level, menus = [], []
    for top in ("app", "engine", "game"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            inside = os.path.relpath(folder, root).startswith(LEVEL_CODE)
            (level if inside else menus).extend(open(os.path.join(folder, n), errors="replace").read()
                                                for n in names if n.endswith((".cpp", ".h")))
    return "\n".join(level), "\n".join(menus)


def plan(assets, root):
    """{pack: [relative path]} and {screen: [packs it needs]}, screen 0 being the home screen."""
    files = sorted(os.path.relpath(os.path.join(d, n), assets) for d, _, ns in os.walk(assets) for n in ns)
    names = {os.path.basename(path) for path in files}
    level_code, menu_code = code_text(root)
    start_code = "\n".join(open(os.path.join(root, path)).read() for path in START_CODE)
    named = lambda name, code: '"%s"' % name in code
    courses = {}
    for path in files:
        level = level_number(path) if path.startswith("courses/") else None
        if level:
            with open(os.path.join(assets, path)) as f:
                courses[level] = {n for n in named_files(json.load(f)) if n in names}

    owner = {}
    for level in sorted(courses):
        for name in sorted(courses[level] - owner.keys()):
            if not named(name, menu_code):
                owner[name] = level
    packs = {START: [], MENUS: []}
    for path in files:
        name = os.path.basename(path)
        if path.startswith(AT_START) or named(name, start_code):
            pack = START
        elif named(name, menu_code):
            pack = MENUS
        elif name in owner:
            pack = "level%d" % owner[name]
        elif name.endswith(LEVEL_ONLY_KINDS) or named(name, level_code):
            pack = "level%d" % SHARED_LEVEL
        else:
            pack = MENUS
        packs.setdefault(pack, []).append(path)
    # A level's pause menu leads to the home screen.
    needs = {HOME_SCREEN: [MENUS]}
    for level, named_here in courses.items():
        wanted = {"level%d" % SHARED_LEVEL} | {"level%d" % owner[n] for n in named_here if n in owner}
        needs[level] = [MENUS] + sorted(wanted, key=level_number)
    return packs, needs


def compress(path):
    with open(path, "rb") as f, open(path + ".gz", "wb") as raw:
        with gzip.GzipFile(fileobj=raw, mode="wb", compresslevel=9, mtime=0) as out:
            shutil.copyfileobj(f, out)
    subprocess.run(["brotli", "--force", "--quality=9", "--output=" + path + ".br", path], check=True)


def write_packs(assets, out, root):
    packs, needs = plan(assets, root)
    folder = os.path.join(out, "packs")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    index = {"packs": {}, "levels": needs, "programBytes": os.path.getsize(os.path.join(out, PROGRAM)),
             "order": [START, MENUS] + sorted((p for p in packs if p not in (START, MENUS)), key=level_number)}
    for name, paths in packs.items():
        listed = []
        pack = os.path.join(folder, name + ".pack")
        with open(pack, "wb") as f:
            for path in paths:
                with open(os.path.join(assets, path), "rb") as part:
                    data = part.read()
                f.write(data)
                listed.append(["/assets/" + path, len(data)])
        compress(pack)
        index["packs"][name] = {"url": "packs/" + name + ".pack", "bytes": os.path.getsize(pack),
                                "files": listed}
    page = os.path.join(out, PAGE[0])
    with open(page) as f:
        html = f.read()
    script = '<script id="haulix-packs">var HAULIX_PACKS = %s;</script>' % json.dumps(index, separators=(",", ":"))
    if not INDEX.search(html):
        sys.exit("%s has no place for the packs' index" % page)
    with open(page, "w") as f:
        f.write(INDEX.sub(lambda _: script, html))
    for path in (path for paths in packs.values() for path in paths):
        if path.endswith(PAGE_KINDS) or os.path.basename(path) == EMBLEM:
            shutil.copyfile(os.path.join(assets, path), os.path.join(out, os.path.basename(path)))
    for name in PAGE:
        compress(os.path.join(out, name))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    write_packs(*sys.argv[1:])


if __name__ == "__main__":
    main()
