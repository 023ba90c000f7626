#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Side by side with a peer game's replay benchmark: X-Moto (Debian's `xmoto`) and Haulix's
# --benchmark run alternately in a real window on one virtual X server, everything pinned to the
# same two cores, and each pair's ratio is printed with the medians.
#
# Usage: bench/peer.sh [--replay FILE] [--build DIR] [--runs N] [--frames N]
#                      [--sizes "1280x720 1920x1080"] [--levels "1 8 10"]
#                      [--renderers "opengl software"] [--cores 0,1] [--display :N] [--no-cycle]
#   --replay FILE  an X-Moto replay (.rpl) to play with --timedemo; without one the script
#                  records its own: it rides one of X-Moto's bundled levels full throttle in a
#                  window until the rider falls, saves that replay from the menu and keeps a
#                  copy as DIR/peer.rpl
#   --frames N     Haulix's logic frames per run, each drawn (900)
#   --display :N   the virtual X server's display (default: one picked at random)
#   --no-cycle     skip Haulix's 50 level starts (bench_level_frames' cycleLevels)
#
# Installs the xmoto package when it is missing (apt-get, as root or through sudo); nothing in
# the game's own setup needs it. Needs Xvfb and, to record a replay, xdotool. X-Moto gets a
# scratch home, so its settings and replays of the user's are neither read nor changed.
#
# Printed per size, renderer and level: the median frame rates, the median of the pairs' ratios
# and the ratios themselves; then the same for the game thread's CPU time per drawn frame. Then,
# over all those runs: the peak resident memories, the largest anonymous resident memory seen
# (sampled every 50 ms) and the time from process start to the first drawn level frame.
# X-Moto draws with OpenGL either way; "software" puts Haulix on SDL's software renderer.
#
# Both games run with bench/present_stamps.c preloaded, which stamps every present with the wall
# clock and the presenting thread's CPU clock. The first level frame is Haulix's first present
# (--level opens the level) and X-Moto's third, the first with its level on screen. The CPU
# per frame is the presenting thread's from that present to the last, over the presents between.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
replay=
runs=5
frames=900
sizes="1280x720 1920x1080"
levels="1 8 10"
renderers="opengl software"
cores=0,1
cycle=1
display=:$((100 + RANDOM % 400))
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --renderers) renderers=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --no-cycle) cycle=0; shift ;;
    -h|--help) sed -n '2,33p' "$0"; exit 0 ;;
    *) echo "peer.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
game=$build/app/haulix
[ -x "$game" ] || { echo "peer.sh: no $game; build first" >&2; exit 1; }
[ -z "$replay" ] || [ -f "$replay" ] || { echo "peer.sh: no replay $replay" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "peer.sh: Xvfb is needed" >&2; exit 1; }
# Debian puts games outside the usual PATH.
PATH=$PATH:/usr/games
if ! command -v xmoto >/dev/null; then
    echo "peer.sh: installing xmoto" >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y xmoto >&2
fi
command -v cc >/dev/null || { echo "peer.sh: a C compiler is needed for the present stamps" >&2; exit 1; }
[ -n "$replay" ] || command -v xdotool >/dev/null || { echo "peer.sh: xdotool is needed to record a replay" >&2; exit 1; }

data=$(mktemp -d)
peerhome=$data/peer-home
replays=$peerhome/.local/share/xmoto/Replays
mkdir -p "$replays"
pin=(taskset -c "$cores")
# The X server composes both games' windows, so it shares their cores.
"${pin[@]}" Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
stamps=$data/present_stamps.so
cc -O2 -shared -fPIC bench/present_stamps.c -o "$stamps" -ldl
sleep 1
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export DISPLAY=$display LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy

# Rides a bundled level with the throttle held until the rider falls (about 8 s), then saves the
# replay from the menu that follows: third entry, under the name "peer".
record_replay() {
    local pid w
    env HOME="$peerhome" xmoto --nowww --nosound -win -res 800x600 --level _iL01_ >"$data/record.log" 2>&1 &
    pid=$!
    # The first start builds X-Moto's level database before the window opens.
    for _ in $(seq 120); do
        w=$(xdotool search --class xmoto 2>/dev/null | head -1 || true)
        [ -n "$w" ] && break
        sleep 0.5
    done
    [ -n "$w" ] || { echo "peer.sh: X-Moto opened no window" >&2; kill $pid; return 1; }
    sleep 3
    xdotool windowfocus "$w" 2>/dev/null || true
    xdotool keydown Up; sleep 14; xdotool keyup Up
    xdotool key Down; sleep 0.3; xdotool key Down; sleep 0.3; xdotool key Return; sleep 1
    for _ in $(seq 30); do xdotool key BackSpace; done
    xdotool type --delay 50 peer; xdotool key Return
    for _ in $(seq 20); do [ -s "$replays/peer.rpl" ] && break; sleep 0.5; done
    kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
    [ -s "$replays/peer.rpl" ] || { echo "peer.sh: recording a replay failed (the rider did not fall?)" >&2; return 1; }
}
if [ -n "$replay" ]; then
    cp "$replay" "$replays/peer.rpl"
    # Builds X-Moto's level database, which its first start does.
    HOME=$peerhome xmoto --nowww --nosound -win --listlevels >/dev/null 2>&1 || true
else
    echo "peer.sh: recording an X-Moto replay" >&2
    record_replay
    # Kept so later runs can repeat this one with --replay.
    cp "$replays/peer.rpl" "$build/peer.rpl"
    echo "peer.sh: recorded $build/peer.rpl" >&2
fi

# Runs one pinned command; prints "peakKiB anonKiB wallSeconds" after its own output, which
# goes to the file $1. The largest anonymous resident size is sampled every 50 ms.
measure() {
    local out=$1 tpid pid anon=0 a
    shift
    "${pin[@]}" /usr/bin/time -o "$data/time" -f '%M %e' "$@" >"$out" 2>&1 &
    tpid=$!
    pid=
    while kill -0 $tpid 2>/dev/null; do
        [ -n "$pid" ] || pid=$(pgrep -P $tpid | head -1 || true)
        if [ -n "$pid" ]; then
            a=$(awk '/^RssAnon/ {print $2}' /proc/$pid/status 2>/dev/null || true)
            [ -n "$a" ] && [ "$a" -gt "$anon" ] && anon=$a
        fi
        sleep 0.05
    done
    wait $tpid || true
    read -r peak wall <"$data/time"
    echo "$peak $anon $wall"
}
# "fps peakKiB anonKiB outsideSeconds" of one run each; fps "-" when the run measured nothing.
peer_run() {  # size
    local m fps secs n t0
    rm -f "$data/peer.stamps"
    t0=$(date +%s%N)
    m=$(measure "$data/peer.out" env LD_PRELOAD="$stamps" PRESENT_STAMPS="$data/peer.stamps" \
        HOME="$peerhome" xmoto --nowww --nosound -win -res "$1" --replay peer --timedemo --benchmark)
    # " * 523 frames rendered in 8.26 seconds", " * Average framerate: 63.33 fps"
    fps=$(tr '\r' '\n' <"$data/peer.out" | grep -oE 'framerate: *[0-9.]+' | tail -1 | grep -oE '[0-9.]+$' || true)
    secs=$(tr '\r' '\n' <"$data/peer.out" | grep -oE 'rendered in [0-9.]+' | tail -1 | grep -oE '[0-9.]+$' || true)
    n=$(tr '\r' '\n' <"$data/peer.out" | grep -oE '[0-9]+ frames rendered' | tail -1 | grep -oE '^[0-9]+' || true)
    # Now and then a run ends after a handful of frames, with an absurd average: not a measurement.
    # The replay lasts about 2.5 s however fast it is drawn, so a slow size draws under 100 frames.
    awk -v n="${n:-0}" -v s="${secs:-0}" 'BEGIN {exit !(n >= 30 && s >= 2)}' || fps=
    set -- $m
    echo "${fps:--} $1 $2 $(presents "$data/peer.stamps" "$t0" 2)"
}
game_run() {  # size level renderer
    local m fps t0 driver=()
    [ "$3" = software ] && driver=(SDL_RENDER_DRIVER=software)
    rm -f "$data/game.stamps"
    t0=$(date +%s%N)
    m=$(measure "$data/game.out" env "${driver[@]}" LD_PRELOAD="$stamps" PRESENT_STAMPS="$data/game.stamps" \
        "$game" --window "$1" --level "$2" \
        --drive "tests/replays/level$2.txt" --frames "$frames" --benchmark --data-dir "$data")
    # "benchmark: 1199 frames, 55.9 frames per second, median ..."
    fps=$(grep -oE '[0-9.]+ frames per second' "$data/game.out" | cut -d' ' -f1 || true)
    set -- $m
    echo "${fps:--} $1 $2 $(presents "$data/game.stamps" "$t0" 0)"
}
# "startSeconds cpuMsPerFrame" from a run's present stamps ($1), begun at $2 (ns) with its first
# level frame at present $3 (from 0); "- -" when it presented too few frames.
presents() {
    awk -v t0="$2" -v k="$3" '
        { wall[NR - 1] = $1; cpu[NR - 1] = $2 }
        END {
            n = NR - 1
            if (n <= k + 10) { print "- -"; exit }
            printf "%.3f %.3f\n", (wall[k] - t0) / 1e9, (cpu[n] - cpu[k]) / (n - k) / 1e6
        }' "$1" 2>/dev/null || echo "- -"
}
median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "cores $cores for both games and the X server ($display), $runs alternating pairs each;"
echo "peer: X-Moto's --timedemo --benchmark of a $(du -k "$replays/peer.rpl" | cut -f1) KiB replay; haulix: --benchmark, $frames frames of each level's winning script"
printf '%-10s %-9s %-6s %8s %8s %6s\n' size renderer level haulix peer ratio
ppeak=() panon=()
declare -A gpeak=() ganon=()  # by renderer: Haulix's largest figures
declare -A gstart=() startratios=()  # by renderer: Haulix's start-up times and the pairs' ratios
pstart=()
for size in $sizes; do
    for renderer in $renderers; do
        for level in $levels; do
            ratios=() gfps=() pfps=() cpuratios=() gcpu=() pcpu=()
            for _ in $(seq "$runs"); do
                read -r p pk pa ps pc < <(peer_run "$size")
                read -r g gk ga gs gc < <(game_run "$size" "$level" "$renderer")
                [ "$p" != - ] && [ "$g" != - ] || {
                    echo "peer.sh: a $([ "$p" = - ] && echo peer || echo haulix) run gave no frame rate ($size $renderer level $level)" >&2
                    continue
                }
                ratios+=("$(ratio "$g" "$p")") gfps+=("$g") pfps+=("$p")
                ppeak+=("$pk") panon+=("$pa")
                [ "$gk" -gt "${gpeak[$renderer]:-0}" ] && gpeak[$renderer]=$gk
                [ "$ga" -gt "${ganon[$renderer]:-0}" ] && ganon[$renderer]=$ga
                if [ "$ps" != - ] && [ "$gs" != - ]; then
                    cpuratios+=("$(ratio "$gc" "$pc")") gcpu+=("$gc") pcpu+=("$pc")
                    pstart+=("$ps") gstart[$renderer]+="$gs "
                    startratios[$renderer]+="$(ratio "$gs" "$ps") "
                fi
            done
            printf '%-10s %-9s %-6s %8s %8s %6s   pairs: %s\n' "$size" "$renderer" "$level" \
                "$(printf '%s\n' "${gfps[@]}" | median)" "$(printf '%s\n' "${pfps[@]}" | median)" \
                "$(printf '%s\n' "${ratios[@]}" | median)" "${ratios[*]}"
            printf '%-10s %-9s %-6s %8s %8s %6s   pairs: %s\n' "" "cpu ms" "" \
                "$(printf '%s\n' "${gcpu[@]}" | median)" "$(printf '%s\n' "${pcpu[@]}" | median)" \
                "$(printf '%s\n' "${cpuratios[@]}" | median)" "${cpuratios[*]}"
        done
    done
done
med() { printf '%s\n' "$@" | median; }
max() { printf '%s\n' "$@" | sort -g | tail -1; }
p=$(max "${ppeak[@]}")
for renderer in $renderers; do
    g=${gpeak[$renderer]:-0}
    echo "peak resident memory, largest of all runs: haulix ($renderer) $((g / 1024)) MiB, peer $((p / 1024)) MiB, ratio $(ratio "$g" "$p")"
done
p=$(max "${panon[@]}")
for renderer in $renderers; do
    g=${ganon[$renderer]:-0}
    echo "anonymous resident memory, largest seen: haulix ($renderer) $((g / 1024)) MiB, peer $((p / 1024)) MiB, ratio $(ratio "$g" "$p")"
done
p=$(med "${pstart[@]}")
for renderer in $renderers; do
    # shellcheck disable=SC2086
    echo "process start to first drawn level frame, median: haulix ($renderer) $(med ${gstart[$renderer]:-}) s," \
        "peer $p s, ratio $(med ${startratios[$renderer]:-}) pairs: ${startratios[$renderer]:-}"
done

starts=()
for _ in $(seq "$runs"); do
    t0=$(date +%s.%N)
    "${pin[@]}" "$game" --window 1280x720 --level 8 --frames 1 --data-dir "$data" >/dev/null 2>&1 || true
    starts+=("$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN {printf "%.3f", b - a}')")
done
echo "haulix start-up to its first level frame and out, level 8: median $(med "${starts[@]}") s"

cycler=$build/bench/bench_level_frames
if [ "$cycle" = 1 ] && [ -x "$cycler" ]; then
    # Its own window on this X server, same cores.
    echo "haulix, 50 level starts as \"Next\" makes them (bench_level_frames, cycleLevels):"
    SDL_VIDEODRIVER=x11 "${pin[@]}" "$cycler" --benchmark_filter=cycleLevels 2>/dev/null |
        grep -E '^cycleLevels' | tr -s ' ' | sed 's/^/  /'
fi
