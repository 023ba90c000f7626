#!/usr/bin/env bash
# Side by side with a peer game's replay benchmark: X-Moto (Debian's `xmoto`) and Haulix's
# --benchmark run alternately in a real window on one virtual X server, pinned to the same two
# cores, and each pair's ratio is printed with the medians.
#
# Usage: bench/peer.sh --replay FILE [--build DIR] [--runs N] [--sizes "1280x720 1920x1080"]
#                      [--levels "1 8 10"] [--renderers "opengl software"] [--cores 0,1]
#   --replay FILE  an X-Moto replay (.rpl) to play with --timedemo; record one by playing
#                  any level, X-Moto keeps them in ~/.local/share/xmoto/Replays
#
# Installs the xmoto package when it is missing (apt-get, as root or through sudo); nothing in
# the game's own setup needs it. Needs Xvfb.
#
# Printed per size, level and renderer: the median frame rates, the median of the pairs' ratios
# and the ratios themselves; then both peak resident memories and Haulix's start-up to its first
# level frame. X-Moto draws with OpenGL either way; "software" puts Haulix on SDL's software
# renderer.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
replay=
runs=5
sizes="1280x720 1920x1080"
levels="1 8 10"
renderers="opengl software"
cores=0,1
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --renderers) renderers=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) echo "peer.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
game=$build/app/haulix
[ -x "$game" ] || { echo "peer.sh: no $game; build first" >&2; exit 1; }
[ -n "$replay" ] && [ -f "$replay" ] || { echo "peer.sh: --replay FILE (an X-Moto replay) is needed" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "peer.sh: Xvfb is needed" >&2; exit 1; }
if ! command -v xmoto >/dev/null; then
    echo "peer.sh: installing xmoto" >&2
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y xmoto >&2; else sudo apt-get install -y xmoto >&2; fi
fi

data=$(mktemp -d)
display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
export DISPLAY=$display LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
pin=(taskset -c "$cores")

# "fps peakKiB" of one run each.
peer_run() {  # size renderer
    local w=${1%x*} h=${1#*x} out
    out=$("${pin[@]}" /usr/bin/time -f "peak %M" xmoto --nowww --nosound -win -res "${w}x${h}" --replay "$replay" \
        --timedemo --benchmark 2>&1 || true)
    # X-Moto prints its average frame rate at the end of a benchmark run.
    echo "$(grep -oiE '[0-9]+([.][0-9]+)? *(fps|frames per second)' <<<"$out" | tail -1 | grep -oE '^[0-9.]+') \
$(grep -oE 'peak [0-9]+' <<<"$out" | tail -1 | cut -d' ' -f2)"
}
game_run() {  # size level renderer
    local out driver=()
    [ "$3" = software ] && driver=(SDL_RENDER_DRIVER=software)
    out=$(env "${driver[@]}" "${pin[@]}" /usr/bin/time -f "peak %M" "$game" --window "$1" --level "$2" \
        --drive "tests/replays/level$2.txt" --frames 1200 --benchmark --data-dir "$data" 2>&1 || true)
    echo "$(grep -oE '[0-9.]+ frames per second' <<<"$out" | cut -d' ' -f1) \
$(grep -oE 'peak [0-9]+' <<<"$out" | tail -1 | cut -d' ' -f2)"
}
median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

echo "same cores ($cores), one X server ($display), $runs alternating pairs each"
printf '%-10s %-6s %-9s %8s %8s %7s\n' size level renderer haulix peer ratio
peer_peaks=() game_peaks=()
for size in $sizes; do
    for renderer in $renderers; do
        for level in $levels; do
            ratios=() gfps=() pfps=()
            for _ in $(seq "$runs"); do
                read -r p ppeak < <(peer_run "$size" "$renderer")
                read -r g gpeak < <(game_run "$size" "$level" "$renderer")
                [ -n "$p" ] && [ -n "$g" ] || { echo "peer.sh: a run gave no frame rate" >&2; continue; }
                ratios+=("$(awk -v a="$g" -v b="$p" 'BEGIN {printf "%.3f", a / b}')")
                gfps+=("$g") pfps+=("$p")
                peer_peaks+=("$ppeak") game_peaks+=("$gpeak")
            done
            printf '%-10s %-6s %-9s %8s %8s %7s   pairs: %s\n' "$size" "$level" "$renderer" \
                "$(printf '%s\n' "${gfps[@]}" | median)" "$(printf '%s\n' "${pfps[@]}" | median)" \
                "$(printf '%s\n' "${ratios[@]}" | median)" "${ratios[*]}"
        done
    done
done
gp=$(printf '%s\n' "${game_peaks[@]}" | median)
pp=$(printf '%s\n' "${peer_peaks[@]}" | median)
awk -v g="$gp" -v p="$pp" 'BEGIN {printf "peak resident memory: haulix %.1f MiB, peer %.1f MiB, ratio %.2f\n", g / 1024, p / 1024, g / p}'

starts=()
for _ in $(seq "$runs"); do
    t0=$(date +%s.%N)
    "${pin[@]}" "$game" --window 1280x720 --level 8 --frames 1 --data-dir "$data" >/dev/null 2>&1 || true
    starts+=("$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN {printf "%.3f", b - a}')")
done
echo "haulix start-up to its first level frame and out: median $(printf '%s\n' "${starts[@]}" | median) s"
