#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How much skill each level asks: a fixed family of naive open-loop drivers on every level.

None of the drivers looks at the road. They are what a player does who does not care:
  held S     the accelerator held from frame S to the end (S in HELD_STARTS, and "go": the frame
             "GO!" shows on the level when nobody touches a pedal)
  pulse A/B  from "GO!", the accelerator on A frames and off B frames, over and over
  taps P/T   from "GO!", the accelerator held, with a brake tap of T frames every P frames

The share of the family that wins should fall from level 1 to level 10. The three careless ways
of the mastery goals are rows of their own: held from frame 0, held from "GO!", and a one-second
brake tap every three seconds. Every script is a fixed function of the level's "GO!" frame, so
the table is the same every time for the same program and courses; --seed only picks the start
offsets of the pulses (each pulse driver starts at "GO!" plus a few frames of its own).
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import courses  # noqa: E402
import forgiveness  # noqa: E402

FPS = 60
DROP_FRAME = FPS  # the crane lets the load go a second after the start
HELD_STARTS = [0, 30, 60, 90, 150, 210]
PULSE_FRAMES = [10, 20, 30, 60, 120]
TAPS = [(3 * FPS, FPS), (2 * FPS, FPS // 2), (4 * FPS, FPS), (5 * FPS, FPS // 2), (3 * FPS, FPS // 2)]
CARELESS = ["held 0", "held go", "taps 180/60"]
MEDALS = ["none", "bronze", "silver", "gold"]
GO_LINE = re.compile(r"go at frame (\d+) after the drop")


def go_frame(game, level, frames=600):
    """The frame "GO!" shows when no pedal is touched."""
    with tempfile.TemporaryDirectory(prefix="haulix-ladder-") as tmp:
        drive = os.path.join(tmp, "drive.txt")
        with open(drive, "w") as f:
            f.write("0 none\n")
        proc = subprocess.run([game, "--headless", "--level", str(level), "--drive", drive, "--frames",
                               str(frames), "--verbose", "--data-dir", os.path.join(tmp, "data")],
                              capture_output=True, text=True, check=False)
    m = GO_LINE.search(proc.stderr + proc.stdout)
    if not m:
        raise forgiveness.GameError(f"level {level}: no \"GO!\" within {frames} frames")
    return DROP_FRAME + int(m.group(1))


def pulse(start, on, off, frames):
    entries, at = [], start
    while at < frames:
        entries += [(at, "accelerate"), (at + on, "none")]
        at += on + off
    return entries


def taps(start, period, tap, frames):
    entries, at = [(start, "accelerate")], start + period - tap
    while at < frames:
        entries += [(at, "reverse"), (at + tap, "accelerate")]
        at += period
    return entries


def family(go, frames, seed, level):
    """The drivers as (name, script entries), in the table's order."""
    rng = random.Random(f"{seed}:{level}")
    drivers = [(f"held {s}", [(s, "accelerate")]) for s in HELD_STARTS]
    drivers.append(("held go", [(go, "accelerate")]))
    for on in PULSE_FRAMES:
        for off in PULSE_FRAMES:
            drivers.append((f"pulse {on}/{off}", pulse(go + rng.randrange(on + off), on, off, frames)))
    drivers += [(f"taps {p}/{t}", taps(go, p, t, frames)) for p, t in TAPS]
    return drivers


def medal(level, report):
    if report["result"] != "won":
        return "lost" if report["result"] == "lost" else "no result"
    times = courses.course(level)["medals"]
    seconds = report["seconds"]
    if seconds <= times["gold"] and report["fallen"] == 0:
        return "gold"
    for name in ("silver", "bronze"):
        if seconds <= times[name]:
            return name
    return "won"


def main(argv=None):
    ap = argparse.ArgumentParser(description="The share of naive drivers that win each level.")
    ap.add_argument("--game", default="build/app/haulix")
    ap.add_argument("--level", type=int, nargs="+", help="levels (default: every stock level)")
    ap.add_argument("--seed", type=int, default=forgiveness.DEFAULT_SEED)
    ap.add_argument("--frames", type=int, default=forgiveness.DEFAULT_FRAMES)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--drivers", action="store_true", help="also print every driver's result")
    out = ap.add_mutually_exclusive_group()
    out.add_argument("--markdown", action="store_true")
    out.add_argument("--json", action="store_true")
    args = ap.parse_args(argv)
    levels = args.level or courses.levels()

    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            gos = dict(zip(levels, pool.map(lambda lv: go_frame(args.game, lv), levels)))
            runs = {}
            for level in levels:
                for name, entries in family(gos[level], args.frames, args.seed, level):
                    runs[(level, name)] = pool.submit(forgiveness.play, args.game, level, entries, args.frames)
            results = {key: medal(key[0], f.result()) for key, f in runs.items()}
    except forgiveness.GameError as e:
        print(e, file=sys.stderr)
        return 2

    names = [name for name, _ in family(0, args.frames, args.seed, levels[0])]
    rows = []
    for level in levels:
        mine = {n: results[(level, n)] for n in names}
        won = sum(1 for r in mine.values() if r not in ("lost", "no result"))
        rows.append({"level": level, "go": gos[level], "won": won, "drivers": len(names),
                     "share": 100.0 * won / len(names), "careless": {n: mine[n] for n in CARELESS},
                     "results": mine})
    if args.json:
        print(json.dumps({"seed": args.seed, "frames": args.frames, "rows": rows}, indent=1))
        return 0
    head = ["level", "GO! frame", "won", "% won"] + CARELESS
    body = [[str(r["level"]), str(r["go"]), f"{r['won']}/{r['drivers']}", f"{r['share']:.0f}"] +
            [r["careless"][n] for n in CARELESS] for r in rows]
    print(forgiveness.render(head, body, args.markdown))
    if args.drivers:
        print()
        print(forgiveness.render(["driver"] + [str(lv) for lv in levels],
                                 [[n] + [r["results"][n] for r in rows] for n in names], args.markdown))
    if not args.markdown:
        print(f"seed {args.seed}, runs cut at {args.frames} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
