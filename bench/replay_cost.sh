#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Logic cost per frame of each level's winning run: plays tests/replays/levelN.txt headless
# (no drawing) five times, subtracts the program's start-up (a two-frame run of the same level)
# and prints the median microseconds per logic frame.
# Usage: bench/replay_cost.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build}/app/haulix
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Every level has its winning script, so the scripts there name the levels.
for level in $(ls tests/replays | sed -n 's/^level\([0-9][0-9]*\)\.txt$/\1/p' | sort -n); do
    python3 - "$game" "$level" "$data" <<'PY'
import json, statistics, subprocess, sys, time
game, level, data = sys.argv[1], sys.argv[2], sys.argv[3]
base = [game, "--headless", "--window", "480x320", "--level", level, "--data-dir", data]
def run(extra):
    t = time.perf_counter()
    out = subprocess.run(base + extra, capture_output=True, text=True, check=True).stdout
    return time.perf_counter() - t, out
costs, report = [], {}
for _ in range(5):
    total, out = run(["--drive", f"tests/replays/level{level}.txt", "--until-result", "--frames", "40000", "--report"])
    startup, _ = run(["--frames", "2"])
    report = json.loads(out.strip().splitlines()[-1])
    costs.append((total - startup) / report["frames"] * 1e6)
print(f"level {level:>2}: {report['result']:<4} {report['frames']:>5} frames, "
      f"median {statistics.median(costs):6.1f} us per logic frame")
PY
done
