#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and its assets, then starts it in a window. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build_dir=${HAULIX_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAULIX_BUILD_TESTS=OFF
cmake --build "$build_dir" -j "$(nproc)" --target haulix haulix_assets
exec "$build_dir/app/haulix" "$@"
