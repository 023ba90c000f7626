#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every loader's libFuzzer target (clang, with AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each for a fixed time from its seeds, so a loader that can be made to
# crash again shows. Installs clang and its fuzzer runtime when they are missing.
#
#   bash tools/fuzz.sh              every target, FUZZ_SECONDS (default 15) each
#   bash tools/fuzz.sh course_fuzz  that one only
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${HAULIX_FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-15}
jobs=${JOBS:-$(nproc)}
seeds=$root/tests/engine/corruption/seeds

# target, then its seed folders
targets=(
    "plist_fuzz $seeds"
    "shapes_fuzz $seeds"
    "particles_fuzz $seeds"
    "spritesheet_fuzz $seeds"
    "store_fuzz $seeds"
    "bestrun_fuzz $seeds"
    "course_fuzz $root/assets-src/courses"
    "terrain_fuzz $seeds"
    "catalogue_fuzz $root/assets-src/locale"
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

fuzzer_runtime() { ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; }
if ! command -v clang++ >/dev/null || ! fuzzer_runtime; then
    echo "fuzz: installing clang and its fuzzer runtime" >&2
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -q
    as_root apt-get install -y -q --no-install-recommends clang
    # The runtime's package carries clang's major version in its name.
    version=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
    fuzzer_runtime || as_root apt-get install -y -q --no-install-recommends "libclang-rt-$version-dev"
fi

wanted=("$@")
names=()
for t in "${targets[@]}"; do
    name=${t%% *}
    if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" $name "* ]]; then names+=("$name"); fi
done

CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAULIX_FUZZ=ON \
    -DHAULIX_SANITIZE=ON -DHAULIX_BUILD_TESTS=OFF -DHAULIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target "${names[@]}"

failed=()
for t in "${targets[@]}"; do
    name=${t%% *}
    [[ " ${names[*]} " == *" $name "* ]] || continue
    corpus=$out/corpus/$name
    mkdir -p "$corpus"
    extra=()
    [ "$name" = plist_fuzz ] && extra+=("-dict=$root/tests/fuzz/plist.dict")
    echo "fuzz: $name for ${seconds}s" >&2
    # shellcheck disable=SC2086
    if ! "$out/tests/fuzz/$name" "$corpus" ${t#* } "${extra[@]}" -max_total_time="$seconds" -close_fd_mask=3 \
        -artifact_prefix="$out/" >"$out/$name.log" 2>&1; then
        failed+=("$name")
        tail -30 "$out/$name.log" >&2
    else
        grep -E "^Done|DONE" "$out/$name.log" | tail -1 >&2 || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]} (artifacts in $out)" >&2
    exit 1
fi
echo "fuzz: every target ran ${seconds}s clean" >&2
