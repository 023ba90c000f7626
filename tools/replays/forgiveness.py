#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""forgiveness.py --game PATH [--level N ...] [--jitter J ...] [--copies K] [--seed S]
                  [--script FILE] [--held-throttle] [--markdown | --json] [--jobs N]

How forgiving is a winning script? A person keeps to a script only to about a tenth of a second
(6 frames), so this plays K copies of each level's script with every pedal change moved by its
own random offset in [-J, +J] frames and counts how many still win. Changes keep their order: a
change that would land on or before the one in front of it is put one frame after it, and no
change goes before frame 0. The offsets come from --seed, the level and J only, so a table can be
run again to the same numbers.

Every copy is played headless through the real program, several at once (--jobs). The table has
one row per level: the script's own result, then for each J the copies won, their share and the
median number of loads fallen. --held-throttle adds the careless player: the accelerator held
from frame 0 to the end.

    python3 tools/replays/forgiveness.py --game build/app/haulix --jitter 6 15 --markdown
    python3 tools/replays/forgiveness.py --game build/app/haulix --level 3 --script found.txt \
        --jitter 6

Scripts default to tests/replays/levelN.txt. The exit code is 0 whatever the table says, and 2
when the program cannot be run.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPLAYS = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "replays"))
DEFAULT_SEED = 2024
DEFAULT_FRAMES = 7200  # two minutes: the longest winning run takes 72 s


class GameError(RuntimeError):
    """The program did not run or gave no report."""


class GameNotRunnable(GameError):
    """The program is missing or cannot be started (e.g. while it is being rebuilt)."""


def read_script(path):
    entries = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                entries.append((int(parts[0]), parts[1]))
    return changes(entries)


def changes(entries):
    """The entries that change the pedals, in frame order (a later line on one frame wins)."""
    by_frame = {}
    for frame, pedals in entries:
        by_frame[frame] = pedals
    out, last = [], None
    for frame in sorted(by_frame):
        if by_frame[frame] != last:
            out.append((frame, by_frame[frame]))
            last = by_frame[frame]
    return out


def longest_idle(entries, until=None):
    """The longest run of frames with no pedal: from frame 0 (no pedal before the first line) or a
    "none" to the next change, and from the last "none" to `until` when given."""
    longest, idle_from = 0, 0
    for frame, pedals in changes(entries):
        if idle_from is not None:
            longest = max(longest, frame - idle_from)
        idle_from = frame if pedals == "none" else None
    if idle_from is not None and until is not None:
        longest = max(longest, until - idle_from)
    return longest


def script_text(entries):
    return "".join(f"{frame} {pedals}\n" for frame, pedals in entries)


def jitter(entries, j, rng, after=-1):
    """Moves every change by its own offset in [-j, j], keeping them in order and at frame >= 0.

    A change that would land on or before the one in front of it goes one frame after it, so no
    change is lost or swapped with its neighbour; the first one goes after frame after.
    """
    out, prev = [], after
    for frame, pedals in entries:
        moved = max(frame + rng.randint(-j, j), prev + 1, 0)
        out.append((moved, pedals))
        prev = moved
    return out


def copy_rng(seed, level, j, copy):
    # one stream per copy, so adding levels, J values or copies leaves the others' offsets alone
    return random.Random(f"{seed}:{level}:{j}:{copy}")


def play(game, level, entries, frames, window=None, record=None):
    with tempfile.TemporaryDirectory(prefix="haulix-forgive-") as tmp:
        drive = os.path.join(tmp, "drive.txt")
        with open(drive, "w") as f:
            f.write(script_text(entries))
        cmd = [game, "--headless", "--level", str(level), "--drive", drive, "--until-result",
               "--frames", str(frames), "--report", "--data-dir", os.path.join(tmp, "data")]
        if window:
            cmd += ["--window", window]
        if record:
            cmd += ["--record", record]
        try:
            proc = subprocess.run(cmd, capture_output=True, text=True, check=False)
        except OSError as e:
            raise GameNotRunnable(f"cannot run {game}: {e}") from e
    for line in reversed(proc.stdout.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise GameError(f"no report from {' '.join(cmd)}: {proc.stderr.strip()}")


def submit(pool, game, level, entries, jitters, copies, seed, frames, window=None):
    """Starts the script's own run and its jittered copies; collect() waits for them."""
    own = pool.submit(play, game, level, entries, frames, window)
    runs = {j: [pool.submit(play, game, level, jitter(entries, j, copy_rng(seed, level, j, k)), frames, window)
                for k in range(copies)] for j in jitters}
    return own, runs


def collect(started):
    own, runs = started
    return own.result(), {j: summary([f.result() for f in fs]) for j, fs in runs.items()}


def summary(reports):
    wins = sum(1 for r in reports if r["result"] == "won")
    return {"wins": wins, "copies": len(reports), "share": 100.0 * wins / len(reports) if reports else 0.0,
            "median_fallen": statistics.median(r["fallen"] for r in reports) if reports else 0}


def outcome(report):
    return f"{report['result']}, {report['fallen']} fallen"


def fmt_median(x):
    return f"{x:g}"


def table(rows, jitters, copies, held, markdown):
    head = ["level", "script"]
    for j in jitters:
        head += [f"wins/{copies} J={j}", f"% J={j}", f"fallen J={j}"]
    if held:
        head += ["held throttle"]
    body = []
    for row in rows:
        cells = [str(row["level"]), outcome(row["own"])]
        for j in jitters:
            s = row["jitter"][j]
            cells += [f"{s['wins']}/{s['copies']}", f"{s['share']:.0f}", fmt_median(s["median_fallen"])]
        if held:
            cells += [outcome(row["held"])]
        body.append(cells)
    return render(head, body, markdown)


def render(head, body, markdown):
    """A table as markdown, or as right-aligned columns for a terminal."""
    if markdown:
        lines = ["| " + " | ".join(head) + " |", "|" + "|".join("---" for _ in head) + "|"]
        lines += ["| " + " | ".join(cells) + " |" for cells in body]
        return "\n".join(lines)
    widths = [max(len(r[i]) for r in [head] + body) for i in range(len(head))]
    return "\n".join("  ".join(c.rjust(w) for c, w in zip(r, widths)) for r in [head] + body)


def recorded_levels(folder):
    # Every level has its winning script, so the scripts name the levels.
    named = (re.fullmatch(r"level(\d+)\.txt", name) for name in os.listdir(folder))
    return sorted(int(m.group(1)) for m in named if m)


def parse_levels_args(ap, argv):
    """The options both tools end with (--jobs, --markdown or --json), parsed; --level defaults to
    every recorded level, and --script takes exactly one."""
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    out = ap.add_mutually_exclusive_group()
    out.add_argument("--markdown", action="store_true")
    out.add_argument("--json", action="store_true")
    args = ap.parse_args(argv)
    if args.level is None:
        args.level = recorded_levels(args.replays)
    if args.script and len(args.level) != 1:
        ap.error("--script needs exactly one --level")
    return args


def main(argv=None):
    ap = argparse.ArgumentParser(description="How many jittered copies of each level's script still win.")
    ap.add_argument("--game", default="build/app/haulix")
    ap.add_argument("--level", type=int, nargs="+", help="levels to measure (default: every levelN.txt in --replays)")
    ap.add_argument("--jitter", type=int, nargs="+", default=[6], help="largest shift of a change, frames")
    ap.add_argument("--copies", "-k", type=int, default=30)
    ap.add_argument("--seed", type=int, default=DEFAULT_SEED)
    ap.add_argument("--frames", type=int, default=DEFAULT_FRAMES, help="give up on a run after this many frames")
    ap.add_argument("--script", help="measure this script instead (one level only)")
    ap.add_argument("--replays", default=REPLAYS, help="folder of levelN.txt")
    ap.add_argument("--held-throttle", action="store_true", help="also play the accelerator held from frame 0")
    ap.add_argument("--window", help="window size to pass on (the simulation does not depend on it)")
    args = parse_levels_args(ap, argv)

    rows = []
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            pending = []
            for level in args.level:
                path = args.script or os.path.join(args.replays, f"level{level}.txt")
                if not os.path.exists(path):
                    print(f"level {level}: no script {path}", file=sys.stderr)
                    continue
                entries = read_script(path)
                # submit every level before waiting, so the pool stays busy across levels
                held = pool.submit(play, args.game, level, [(0, "accelerate")], args.frames, args.window) \
                    if args.held_throttle else None
                started = submit(pool, args.game, level, entries, args.jitter, args.copies, args.seed,
                                 args.frames, args.window)
                pending.append((level, path, started, held))
            for level, path, started, held in pending:
                own, jittered = collect(started)
                row = {"level": level, "script": path, "own": own, "jitter": jittered}
                if held:
                    row["held"] = held.result()
                rows.append(row)
    except GameError as e:
        print(e, file=sys.stderr)
        return 2

    if args.json:
        print(json.dumps({"seed": args.seed, "copies": args.copies, "rows": rows}, indent=1))
    else:
        print(table(rows, args.jitter, args.copies, args.held_throttle, args.markdown))
        if not args.markdown:
            print(f"seed {args.seed}, {args.copies} copies per J, runs cut at {args.frames} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
