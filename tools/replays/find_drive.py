#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""find_drive.py --game PATH --level N --out FILE [--segment F] [--lookahead F] [--backtracks N]
                [--min-gap F] [--robust K --jitter J] [--polish K] [--script FILE]

Searches an input script that wins a level by playing the real game headless, segment by
segment: every segment tries a few pedal patterns, plays each a little further than the segment,
keeps the one that gets furthest without losing a load, and moves on; when every pattern of a
segment costs a load, it steps back and tries the next best choice of the segment before. The
winning script is written with --record, so it is exactly what the game saw.

The patterns are what a person does: hold the throttle, let go, a throttle pulse, a short lift
and a short reverse tap, and no two pedal changes closer than --min-gap frames (0.2 s by
default), across segment boundaries too. --min-gap 0 brings back the old frame-exact patterns
(pulses down to 3 frames, 5-frame lifts).

--robust K --jitter J ranks a segment's candidates by how they stand a person's timing: each
candidate that keeps the load is also played K times with its pedal changes and the last
--robust-changes before it shifted by up to J frames (as forgiveness.py does; 0 shifts the whole
script so far), and the candidate whose shifted copies most often still get on without
losing more loads wins, then the one that gets furthest. At the end the script's forgiveness at
J is printed.

--polish K then hill-climbs the whole script on the real measure: each round plays the script
and every script one edit away (a change dropped, or moved by half the gap) K times with shifted
changes, and keeps the best edit; --script FILE polishes a given script instead of searching one.

The simulation does not depend on the window, so one script holds in every window
(tests/replays/levelN.txt). Rerun this after changes to trucks, cargo or terrain, e.g.
    python3 tools/replays/find_drive.py --game build/app/haulix --level 6 --segment 45 \
        --lookahead 150 --out tests/replays/level6.txt
    python3 tools/replays/find_drive.py --game build/app/haulix --level 3 --robust 5 \
        --jitter 6 --polish 10 --out level3.txt
When a search keeps pushing against an obstacle it cannot take slowly (it reports the same
distance segment after segment), longer segments and more backtracks give it a run-up, e.g.
--segment 60 --backtracks 200 --max-frames 12000.
"""

import argparse
import concurrent.futures
import json
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import courses  # noqa: E402
import forgiveness  # noqa: E402
from forgiveness import changes, jitter, script_text  # noqa: E402,F401


def exact_patterns(segment):
    # (name, list of (offset, pedals)); a pulse keeps the motor near its start rate because every
    # release sets the rate back to 0.
    out = [("accelerate", [(0, "accelerate")])]
    for on in (40, 24, 12, 6, 3):
        out.append((f"pulse{on}", [(0, "accelerate"), (on, "none")]))
    out.append(("brake", [(0, "none")]))
    out.append(("reverse-tap", [(0, "reverse"), (6, "none")]))
    return out


def human_patterns(segment, gap):
    """Patterns whose changes are at least gap frames apart within the segment."""
    out = [("accelerate", [(0, "accelerate")]), ("none", [(0, "none")])]
    for on in (40, 24, 12):
        if on >= gap and on < segment:
            out.append((f"pulse{on}", [(0, "accelerate"), (on, "none")]))
    # let go briefly: the motor rate drops back, then builds up again
    for off in sorted({gap, 2 * gap}):
        if 0 < off < segment:
            out.append((f"lift{off}", [(0, "none"), (off, "accelerate")]))
    for tap in sorted({gap, gap + gap // 2}):
        if 0 < tap < segment:
            out.append((f"reverse{tap}", [(0, "reverse"), (tap, "none")]))
    return out


def patterns(segment, gap):
    return human_patterns(segment, gap) if gap > 0 else exact_patterns(segment)


def gaps_ok(entries, gap):
    frames = [f for f, _ in changes(entries)]
    return all(b - a >= gap for a, b in zip(frames, frames[1:]))


def lookahead_of(base, seg_entries, pat, at, gap):
    """The pattern once more from frame at, moved later if it would come too close to the segment."""
    for delay in range(gap + 1):
        ahead = [(at + delay + off, ped) for off, ped in pat]
        if gaps_ok(base + seg_entries + ahead, gap):
            return ahead
    return []


def play(game, level, window, entries, frames, record=None):
    for attempt in range(20):
        try:
            return forgiveness.play(game, level, changes(entries), frames, window, record)
        except forgiveness.GameNotRunnable:
            # the program is being rebuilt: wait for the new one
            time.sleep(3)
    return forgiveness.play(game, level, changes(entries), frames, window, record)


def survives(rep, allowed, ref):
    """A shifted copy still counts when it kept its loads and got further than the segment before."""
    if rep["result"] == "won":
        return True
    return rep["result"] != "lost" and rep["fallen"] <= allowed and (ref is None or rep["distance"] < ref)


def jitter_since(entries, j, rng, since):
    """Shifts the changes from frame since on, as forgiveness.py does; the earlier ones stay."""
    ch = changes(entries)
    fixed = [e for e in ch if e[0] < since]
    return fixed + jitter([e for e in ch if e[0] >= since], j, rng, fixed[-1][0] if fixed else -1)


def shift_from(base, t, recent):
    """The first frame whose changes a robust copy shifts: those of the segment at t and the last
    recent changes before it (all of them for 0). A long hold has no change of its own to shift,
    so it is the changes before it that tell whether it stands a late or early foot."""
    before = [f for f, _ in changes(base) if f < t]
    if not recent or len(before) <= recent:
        return -1
    return before[-recent]


def robust_scores(pool, args, cands, ref, frames, seed_key, since):
    """For each (name, entries, allowed): the share of K shifted copies that survive."""
    futures = {}
    for name, entries, allowed in cands:
        # the same offsets for every candidate where their scripts agree, so they are compared fairly
        futures[name] = [(pool.submit(play, args.game, args.level, args.window,
                                      jitter_since(entries, args.jitter,
                                                   random.Random(f"{args.seed}:{seed_key}:{k}"), since),
                                      frames), allowed)
                         for k in range(args.robust)]
    return {name: sum(survives(f.result(), allowed, ref) for f, allowed in fs) / len(fs)
            for name, fs in futures.items()}


def closest_gap(entries):
    frames = [f for f, _ in changes(entries)]
    return min((b - a for a, b in zip(frames, frames[1:])), default=10**9)


def polish_moves(entries, step):
    """Scripts one edit away: a change dropped, or moved by step either way between its neighbours."""
    ch = changes(entries)
    for i in range(len(ch)):
        if ch[i][0] == 0:
            continue
        if len(ch) > 1:
            yield f"drop {ch[i][0]} {ch[i][1]}", changes(ch[:i] + ch[i + 1:])
        for d in (-step, step):
            frame = ch[i][0] + d
            if (ch[i - 1][0] if i else -1) < frame and (i + 1 == len(ch) or frame < ch[i + 1][0]):
                yield f"move {ch[i][0]} {ch[i][1]} to {frame}", ch[:i] + [(frame, ch[i][1])] + ch[i + 1:]


def polish(pool, args, entries):
    """Hill-climbs the whole script on its forgiveness: each round plays the script and every
    script one edit away K times with shifted changes and keeps the edit that wins most often,
    fewer changes breaking ties. Every round draws new shifts (and none the final measure uses),
    so an edit that only suits one draw does not get carried on; a round with no better edit
    just draws again."""
    gap = min(args.min_gap, closest_gap(entries))
    k = args.polish

    def score(cand, rnd):
        own = pool.submit(play, args.game, args.level, args.window, cand, args.max_frames)
        runs = [pool.submit(play, args.game, args.level, args.window,
                            jitter(cand, args.jitter, forgiveness.copy_rng(f"polish{args.seed}:{rnd}", args.level,
                                                                            args.jitter, c)), args.max_frames)
                for c in range(k)]
        return own, runs

    def result(started):
        own, runs = started
        if own.result()["result"] != "won":
            return -1
        return sum(f.result()["result"] == "won" for f in runs)

    best = changes(entries)
    for rnd in range(args.polish_rounds):
        cands = [(name, c) for name, c in polish_moves(best, max(args.min_gap // 2, 3))
                 if closest_gap(c) >= gap and forgiveness.longest_idle(c) <= args.max_idle]
        if not cands:
            print(f"polish round {rnd}: no edit left to try", flush=True)
            break
        mine = score(best, rnd)
        started = [(name, c, score(c, rnd)) for name, c in cands]
        best_wins = result(mine)
        scored = [(result(st), -len(c), name, c) for name, c, st in started]
        wins, _, name, c = max(scored, key=lambda x: (x[0], x[1]))
        if wins < best_wins or (wins == best_wins and len(c) >= len(best)):
            # on the next round's draw an edit may well do better
            print(f"polish round {rnd}: the script wins {best_wins}/{k}, no edit does better", flush=True)
            continue
        print(f"polish round {rnd}: the script wins {best_wins}/{k}; {name}: {wins}/{k}, "
              f"{len(c)} changes", flush=True)
        best = c
    return best


def main():
    ap = argparse.ArgumentParser(description="Searches a winning input script by playing the game headless.")
    ap.add_argument("--game", required=True)
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--window", help="window size to pass on (the simulation does not depend on it)")
    ap.add_argument("--segment", type=int, default=60)
    ap.add_argument("--lookahead", type=int, default=90)
    ap.add_argument("--start", type=int, default=150, help="frames to wait while the cargo settles")
    ap.add_argument("--max-frames", type=int, default=9000)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--backtracks", type=int, default=40)
    ap.add_argument("--min-gap", type=int, default=12,
                    help="fewest frames between two pedal changes; 0 for the old frame-exact patterns")
    ap.add_argument("--robust", type=int, default=0, metavar="K",
                    help="rank candidates by K copies with shifted pedal changes (4 to 6 is plenty)")
    ap.add_argument("--jitter", type=int, default=6, metavar="J", help="largest shift for --robust, frames")
    ap.add_argument("--robust-changes", type=int, default=4, metavar="N",
                    help="shift the segment's changes and the last N before it; 0 for all")
    ap.add_argument("--max-idle", type=int, default=5 * 60,
                    help="longest stretch with no pedal, frames, in a found or polished script (the wait at the start counts)")
    ap.add_argument("--seed", type=int, default=forgiveness.DEFAULT_SEED)
    ap.add_argument("--polish", type=int, default=0, metavar="K",
                    help="then hill-climb the script on K shifted copies (8 to 12) with --jitter J")
    ap.add_argument("--polish-rounds", type=int, default=8)
    ap.add_argument("--script", help="polish this script instead of searching one (with --polish)")
    args = ap.parse_args()

    limit = courses.fall_limit(args.level)
    seg = args.segment
    gap = args.min_gap
    # A stack of decisions: at each segment the ranked choices that kept the load, and which one
    # is in use. When every choice of a segment loses a load, the search steps back and takes the
    # next choice of the segment before.
    stack = []
    entries = [(0, "none")]
    t = args.start
    won = False
    if args.script:
        entries, won, t = forgiveness.read_script(args.script), True, args.max_frames
    backtracks = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        while t < args.max_frames and not won:
            base = entries[:]
            fallen = stack[-1][3] if stack else 0
            horizon = t + seg + args.lookahead
            since = shift_from(base, t, args.robust_changes)
            cands = []
            for name, pat in patterns(seg, gap):
                seg_entries = [(t + off, ped) for off, ped in pat]
                if not gaps_ok(base + seg_entries, gap) or \
                        forgiveness.longest_idle(base + seg_entries, t + seg) > args.max_idle:
                    continue
                cands.append((name, seg_entries, lookahead_of(base, seg_entries, pat, t + seg, gap)))
            futures = {pool.submit(play, args.game, args.level, args.window, base + s + a, horizon): (n, s, a)
                       for n, s, a in cands}
            results = [(futures[f][0], futures[f][1], f.result()) for f in concurrent.futures.as_completed(futures)]
            ahead = {n: a for n, _, a in futures.values()}
            winners = [r for r in results if r[2]["result"] == "won"]
            if winners:
                key = lambda r: r[2]["frames"]  # noqa: E731
                if args.robust:
                    share = robust_scores(pool, args, [(n, base + s, r["fallen"]) for n, s, r in winners],
                                          None, args.max_frames, t, since)
                    key = lambda r: (-share[r[0]], r[2]["frames"])  # noqa: E731
                name, s, rep = min(winners, key=key)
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
            share = {}
            if ok and args.robust:
                ref = stack[-1][2][stack[-1][4]][2]["distance"] if stack else None
                share = robust_scores(pool, args, [(n, base + s + ahead[n], r["fallen"]) for n, s, r in ok],
                                      ref, horizon, t, since)
                ok.sort(key=lambda r: (-share[r[0]], r[2]["fallen"], r[2]["distance"]))
            if ok:
                stack.append([t, base, ok, ok[0][2]["fallen"], 0, share])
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
            t, base, ok, _, k, share = top
            name, s, rep = ok[k]
            top[3] = rep["fallen"]
            entries = base + s
            robust = f" survives {share[name]:.0%}" if name in share else ""
            print(f"frame {t}: {name:12s} distance {rep['distance']:6d} fallen {rep['fallen']}{robust}"
                  f"{' (after stepping back)' if k else ''}", flush=True)
            t += seg
        if won and gap and changes(entries)[-1][1] != "accelerate":
            # end on the throttle: a driver a little late must not come to a stop short of the terminal
            tail = changes(entries) + [(changes(entries)[-1][0] + gap, "accelerate")]
            if play(args.game, args.level, args.window, tail, args.max_frames)["result"] == "won":
                entries = tail
        if won and args.polish:
            entries = polish(pool, args, entries)
        final = play(args.game, args.level, args.window, entries, args.max_frames, record=args.out)
        print(json.dumps(final))
        if (args.robust or args.polish) and final["result"] == "won":
            own, jittered = forgiveness.collect(forgiveness.submit(
                pool, args.game, args.level, forgiveness.read_script(args.out), [args.jitter], 30,
                forgiveness.DEFAULT_SEED, args.max_frames, args.window))
            j = jittered[args.jitter]
            print(f"forgiveness at J={args.jitter}: {j['wins']}/{j['copies']} win, "
                  f"median {j['median_fallen']:g} fallen", flush=True)
    return 0 if final["result"] == "won" else 1


if __name__ == "__main__":
    sys.exit(main())
