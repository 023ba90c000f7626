#!/usr/bin/env python3
"""find_drive.py --game PATH --level N --out FILE [--window WxH] [--segment F] [--lookahead F]
                [--backtracks N]

Searches an input script that wins a level by playing the real game headless, segment by
segment: every segment tries a few pedal patterns (full throttle, throttle pulses, braking),
plays each a little further than the segment, keeps the one that gets furthest without losing
a load, and moves on; when every pattern of a segment costs a load, it steps back and tries the
next best choice of the segment before. The winning script is written with --record, so it is
exactly what the game saw.

A script is an exact recording and holds for the window it was found in: tests/replays for the
480 x 320 search window (content scale 1, as the tests use), tests/replays/window for the
default 960 x 640 one. Rerun this after changes to trucks, cargo or terrain, e.g.
    python3 tools/replays/find_drive.py --game build/app/haulix --level 6 --segment 45 \
        --lookahead 150 --out tests/replays/level6.txt
    python3 tools/replays/find_drive.py --game build/app/haulix --level 6 --segment 45 \
        --lookahead 150 --window 960x640 --out tests/replays/window/level6.txt
When a search keeps pushing against an obstacle it cannot take slowly (it reports the same
distance segment after segment), longer segments and more backtracks give it a run-up, e.g.
--segment 60 --backtracks 200 --max-frames 12000.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

FALL_LIMIT = {1: 1, 2: 2, 3: 2, 4: 3, 5: 3, 6: 3, 7: 3, 8: 10, 9: 3, 10: 2}


def patterns(segment):
    # (name, list of (offset, pedals)); a pulse keeps the motor near its start rate because every
    # release sets the rate back to 0.
    out = [("accelerate", [(0, "accelerate")])]
    for on in (40, 24, 12, 6, 3):
        out.append((f"pulse{on}", [(0, "accelerate"), (on, "none")]))
    out.append(("brake", [(0, "none")]))
    out.append(("reverse-tap", [(0, "reverse"), (6, "none")]))
    return out


def script_text(entries):
    lines, last = [], None
    for frame, pedals in sorted(entries, key=lambda e: e[0]):
        if pedals != last:
            lines.append(f"{frame} {pedals}")
            last = pedals
    return "\n".join(lines) + "\n"


def play(game, level, window, entries, frames, record=None):
    for attempt in range(20):
        try:
            return _play(game, level, window, entries, frames, record)
        except (PermissionError, OSError):
            # the program is being rebuilt: wait for the new one
            import time
            time.sleep(3)
    return _play(game, level, window, entries, frames, record)


def _play(game, level, window, entries, frames, record=None):
    with tempfile.TemporaryDirectory() as tmp:
        drive = os.path.join(tmp, "drive.txt")
        with open(drive, "w") as f:
            f.write(script_text(entries))
        cmd = [game, "--headless", "--window", window, "--level", str(level), "--drive", drive,
               "--frames", str(frames), "--until-result", "--data-dir", os.path.join(tmp, "data"), "--report"]
        if record:
            cmd += ["--record", record]
        out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout
    for line in reversed(out.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
    raise RuntimeError(f"no report from {' '.join(cmd)}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--window", default="480x320")
    ap.add_argument("--segment", type=int, default=60)
    ap.add_argument("--lookahead", type=int, default=90)
    ap.add_argument("--start", type=int, default=150, help="frames to wait while the cargo settles")
    ap.add_argument("--max-frames", type=int, default=9000)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--backtracks", type=int, default=40)
    args = ap.parse_args()

    limit = FALL_LIMIT[args.level]
    seg = args.segment
    # A stack of decisions: at each segment the ranked choices that kept the load, and which one
    # is in use. When every choice of a segment loses a load, the search steps back and takes the
    # next choice of the segment before.
    stack = []
    entries = [(0, "none")]
    t = args.start
    won = False
    backtracks = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        while t < args.max_frames and not won:
            base = entries[:]
            fallen = stack[-1][3] if stack else 0
            cands = []
            for name, pat in patterns(seg):
                seg_entries = [(t + off, ped) for off, ped in pat]
                ahead = [(t + seg + off, ped) for off, ped in pat]
                cands.append((name, seg_entries, ahead))
            futures = {pool.submit(play, args.game, args.level, args.window, base + s + a,
                                   t + seg + args.lookahead): (n, s) for n, s, a in cands}
            results = [(futures[f][0], futures[f][1], f.result()) for f in concurrent.futures.as_completed(futures)]
            winners = [r for r in results if r[2]["result"] == "won"]
            if winners:
                name, s, rep = min(winners, key=lambda r: r[2]["frames"])
                entries = base + s
                print(f"frame {t}: {name} wins ({rep})", flush=True)
                won = True
                break
            # a choice must keep the load and, over a few segments, get somewhere
            progress = stack[-4][2][stack[-4][4]][2]["distance"] if len(stack) >= 4 else None
            ok = sorted((r for r in results if r[2]["result"] != "lost" and r[2]["fallen"] <= fallen
                         and (progress is None or r[2]["distance"] < progress - 20)),
                        key=lambda r: r[2]["distance"])
            if not ok:
                ok = sorted((r for r in results if r[2]["result"] != "lost" and r[2]["fallen"] < limit),
                            key=lambda r: (r[2]["fallen"], r[2]["distance"]))
                if ok and backtracks < args.backtracks and stack:
                    ok = []  # prefer stepping back over giving up a load
            if ok:
                stack.append([t, base, ok, ok[0][2]["fallen"], 0])
            else:
                # step back to the latest segment that still has an untried choice
                while stack and stack[-1][4] + 1 >= len(stack[-1][2]):
                    stack.pop()
                if not stack or backtracks >= args.backtracks:
                    print(f"frame {t}: every pattern loses a load; stopping", flush=True)
                    break
                backtracks += 1
                stack[-1][4] += 1
            top = stack[-1]
            t, base, ok, _, k = top
            name, s, rep = ok[k]
            top[3] = rep["fallen"]
            entries = base + s
            print(f"frame {t}: {name:12s} distance {rep['distance']:6d} fallen {rep['fallen']}"
                  f"{' (after stepping back)' if k else ''}", flush=True)
            t += seg
    final = play(args.game, args.level, args.window, entries, args.max_frames, record=args.out)
    print(json.dumps(final))
    return 0 if final["result"] == "won" else 1


if __name__ == "__main__":
    sys.exit(main())
