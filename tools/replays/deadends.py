#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""deadends.py --game PATH [--level N ...] [--drivers K] [--seed S] [--phase F] [--script FILE]
               [--out-dir DIR] [--markdown | --json] [--jobs N]

Where does a truck get stuck for good? A run with no result never ends: the clock runs on and
the player can only quit. This lets K random drivers loose on each level: for --phase frames
(10 minutes by default) a new pedal state every 0.3-3 s, the accelerator the likeliest, then what
a stuck player tries, in order: the throttle held 20 s, reverse held 5 s, a breath, reverse 2 s
and the throttle 20 s, rocking (reverse and throttle 1 s each for 20 s), and the throttle held
6 minutes: any level takes less from its start, and a truck that had sat still in a shaft for
minutes has been seen to bounce out after another two. A run that wins or loses at any point is
fine; one still without a result at the end of its script is a dead end, provided it has neither
moved a metre nor crept closer minute by minute over the last two minutes (otherwise it counts
as still moving: the script was too short for it, not a trap).

The seed, level and driver number decide a driver's script. Every dead end's script is written
to --out-dir (a new temporary folder by default) for replaying with --drive; the table groups
the dead ends by the metres left on the read-out (distance / 10).

    python3 tools/replays/deadends.py --game build/app/haulix --markdown
    python3 tools/replays/deadends.py --game build/app/haulix --level 1 --script tools/replays/traps/level1-ramp-gap.txt

--script FILE plays that script as the first phase instead of random drivers (one level). The
exit code is 0 whatever the table says, and 2 when the program cannot be run.
"""

import argparse
import concurrent.futures
import json
import os
import random
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forgiveness  # noqa: E402
from forgiveness import changes, script_text  # noqa: E402

FPS = 60
DEFAULT_SEED = forgiveness.DEFAULT_SEED
DEFAULT_PHASE = 10 * 60 * FPS
DEFAULT_DRIVERS = 100
# a fidgety driver, but one who mostly wants to get on
WEIGHTS = {"accelerate": 5, "none": 2, "reverse": 2, "both": 1}
SHORTEST_HOLD = int(0.3 * FPS)
LONGEST_HOLD = 3 * FPS
# A truck without a result is looked at a minute and two minutes before its script ends: one
# that moved over a metre in that time, or crept closer in both minutes, may yet get somewhere.
STILL_FOR = 60 * FPS
STILL_UNITS = 10  # one metre on the read-out
CREEP_UNITS = 2  # wheels spinning in a hole shake the truck by a unit or so either way


def escape_steps():
    """(pedals, frames) in order: what a player tries once the truck will not go on."""
    rock = [("reverse", FPS), ("accelerate", FPS)] * 10
    return ([("accelerate", 20 * FPS), ("reverse", 5 * FPS), ("none", FPS), ("reverse", 2 * FPS),
             ("accelerate", 20 * FPS)] + rock + [("accelerate", 360 * FPS)])


def escape_frames():
    return sum(n for _, n in escape_steps())


def driver_rng(seed, level, driver):
    # one stream per driver, so more drivers or levels leave the others' scripts alone
    return random.Random(f"deadends:{seed}:{level}:{driver}")


def random_drive(rng, phase):
    """Pedal changes from frame 0 to before phase, each a new state held 0.3-3 s."""
    names = list(WEIGHTS)
    out, frame, last = [], 0, None
    while frame < phase:
        pick = [p for p in names if p != last]
        last = rng.choices(pick, [WEIGHTS[p] for p in pick])[0]
        out.append((frame, last))
        frame += rng.randint(SHORTEST_HOLD, LONGEST_HOLD)
    return out


def with_escape(entries, start):
    """The script with the escape from frame start on, and the frame where the whole ends."""
    if entries and entries[-1][0] >= start:
        raise ValueError(f"a change at frame {entries[-1][0]} is not before the escape at {start}")
    out, frame = list(entries), start
    for pedals, n in escape_steps():
        out.append((frame, pedals))
        frame += n
    return changes(out), frame


def driver_script(seed, level, driver, phase):
    return with_escape(random_drive(driver_rng(seed, level, driver), phase), phase)


def last_pedals(entries, before):
    """The pedals held when the escape began: what the driver was doing when the truck stuck."""
    held = [p for f, p in entries if f < before]
    return held[-1] if held else "none"


def readout(distance):
    """Metres as the game shows them: whole metres left, nothing below one."""
    return int(distance / 10) if distance >= 10 else 0


def groups(metres, within):
    """Sorted metres gathered into runs no wider than within between neighbours: (lo, hi, count)."""
    out = []
    for m in sorted(metres):
        if out and m - out[-1][1] <= within:
            lo, _, n = out[-1]
            out[-1] = (lo, m, n + 1)
        else:
            out.append((m, m, 1))
    return out


def fmt_groups(gs):
    return ", ".join((f"{lo} m" if lo == hi else f"{lo}-{hi} m") + f" x{n}" for lo, hi, n in gs) or "-"


def stuck(distances):
    """distances two minutes, one minute and no time before the end, oldest first."""
    crept = all(a - b >= CREEP_UNITS for a, b in zip(distances, distances[1:]))
    return not crept and max(distances) - min(distances) <= STILL_UNITS


def run_driver(game, level, driver, entries, phase, frames):
    """Plays a script to its end; one without a result is played again one and two minutes short,
    to tell a truck stuck for good from one still on its way. A run is the same every time, so
    the shorter ones have no result either."""
    rep = forgiveness.play(game, level, entries, frames)
    out = {"driver": driver, "result": rep["result"], "report": rep}
    if rep["result"] in ("won", "lost"):
        return out
    seen = [forgiveness.play(game, level, entries, frames - k * STILL_FOR)["distance"] for k in (2, 1)]
    seen.append(rep["distance"])
    out["moved"] = max(seen) - min(seen)
    out["stuck"] = stuck(seen)
    out["last_pedals"] = last_pedals(entries, phase)
    return out


def level_row(level, runs, within):
    won = sum(r["result"] == "won" for r in runs)
    lost = sum(r["result"] == "lost" for r in runs)
    dead = [r for r in runs if r.get("stuck")]
    moving = [r for r in runs if r["result"] not in ("won", "lost") and not r.get("stuck")]
    return {"level": level, "drivers": len(runs), "won": won, "lost": lost,
            "dead_ends": [dead_end(r) for r in dead], "moving": [dead_end(r) for r in moving],
            "stuck_at": groups([readout(r["report"]["distance"]) for r in dead], within)}


def dead_end(r):
    return {"driver": r["driver"], "distance": r["report"]["distance"],
            "metres": readout(r["report"]["distance"]), "last_pedals": r["last_pedals"],
            "moved": r["moved"], "script": r.get("script")}


def table(rows, markdown):
    head = ["level", "drivers", "won", "lost", "dead ends", "stuck at (m left)", "still moving"]
    body = [[str(r["level"]), str(r["drivers"]), str(r["won"]), str(r["lost"]), str(len(r["dead_ends"])),
             fmt_groups(r["stuck_at"]), str(len(r["moving"]))] for r in rows]
    return forgiveness.render(head, body, markdown)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Random drivers, then a stuck player's escape: where trucks stay stuck.")
    ap.add_argument("--game", default="build/app/haulix")
    ap.add_argument("--level", type=int, nargs="+", help="levels (default: every levelN.txt in --replays)")
    ap.add_argument("--drivers", type=int, default=DEFAULT_DRIVERS, help="random drivers a level")
    ap.add_argument("--seed", type=int, default=DEFAULT_SEED)
    ap.add_argument("--phase", type=int, default=DEFAULT_PHASE, help="frames of random driving before the escape")
    ap.add_argument("--script", help="play this script as the first phase instead (one level)")
    ap.add_argument("--replays", default=forgiveness.REPLAYS, help="folder of levelN.txt, naming the levels")
    ap.add_argument("--group", type=int, default=2, metavar="M",
                    help="dead ends at most M metres apart share a group")
    ap.add_argument("--out-dir", help="where dead ends' scripts go (default: a new temporary folder)")
    args = forgiveness.parse_levels_args(ap, argv)
    if args.phase < 1:
        ap.error("--phase must be at least 1 frame")
    if args.script:
        try:
            with_escape(forgiveness.read_script(args.script), args.phase)
        except ValueError as e:
            ap.error(f"--script: {e}; give a longer --phase")
    out_dir = args.out_dir or tempfile.mkdtemp(prefix="haulix-deadends-")
    os.makedirs(out_dir, exist_ok=True)

    def script_of(level, driver):
        if args.script:
            return with_escape(forgiveness.read_script(args.script), args.phase)
        return driver_script(args.seed, level, driver, args.phase)

    started = time.monotonic()
    rows = []
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            pending = []
            for level in args.level:
                drivers = 1 if args.script else args.drivers
                futures = []
                for d in range(drivers):
                    entries, frames = script_of(level, d)
                    futures.append((entries, frames, pool.submit(run_driver, args.game, level, d, entries,
                                                                 args.phase, frames)))
                pending.append((level, futures))
            for level, futures in pending:
                runs = []
                for entries, frames, f in futures:
                    r = f.result()
                    if r["result"] not in ("won", "lost"):
                        name = "script" if args.script else f"driver{r['driver']}"
                        r["script"] = os.path.join(out_dir, f"level{level}-{name}.txt")
                        with open(r["script"], "w") as fh:
                            fh.write(script_text(entries))
                    runs.append(r)
                rows.append(level_row(level, runs, args.group))
                print(f"level {level} done after {time.monotonic() - started:.0f} s", file=sys.stderr, flush=True)
    except forgiveness.GameError as e:
        print(e, file=sys.stderr)
        return 2
    took = time.monotonic() - started
    frames = with_escape([], args.phase)[1]

    if args.json:
        print(json.dumps({"seed": args.seed, "phase": args.phase, "frames": frames, "seconds": round(took),
                          "jobs": args.jobs, "rows": rows}, indent=1))
        return 0
    print(table(rows, args.markdown))
    print()
    for row in rows:
        for kind, runs in (("dead end", row["dead_ends"]), ("still moving", row["moving"])):
            for r in runs:
                who = "the script" if args.script else f"driver {r['driver']}"
                print(f"level {row['level']} {who}: {kind} at distance {r['distance']} "
                      f"({r['metres']} m left), last pedals {r['last_pedals']}, moved {r['moved']} in the "
                      f"last two minutes; replay: {args.game} --level {row['level']} --drive {r['script']} "
                      f"--frames {frames}")
    first = f"{args.script} until frame {args.phase}" if args.script else \
        f"seed {args.seed}, {args.phase} frames of random driving"
    print(f"{first}, scripts of {frames} frames, {took:.0f} s at {args.jobs} at once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
