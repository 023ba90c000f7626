#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything (game, assets, tests) and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build_dir=${HAULIX_BUILD_DIR:-build}
jobs=$(nproc)
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build_dir" -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600
