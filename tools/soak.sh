#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long runs: the soak (40 simulated minutes of play in one process) and the monkey (seeded
# random input, 15 simulated minutes per seed), built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any sanitizer report stops the run and fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build_dir=${HAULIX_SOAK_BUILD_DIR:-build-soak}
jobs=$(nproc)
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DHAULIX_SANITIZE=ON -DHAULIX_BUILD_BENCH=OFF ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build_dir" -j "$jobs" --target haulix_assets scenario_soak_tests scenario_monkey_tests
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
status=0
ctest --test-dir "$build_dir" -C soak -L slow --output-on-failure -j 2 || status=$?
# The numbers: simulated minutes, memory and live objects, screens the monkey reached.
grep -hE '^(soak|monkey): ' "$build_dir/Testing/Temporary/LastTest.log" || true
exit "$status"
