#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the game in the games layout (program in games/, data in share/games/haulix) from a
# Release build, removes the build tree, and plays the installed copy from a folder with nothing
# of the game in it; checks that menu entry, icons, metadata, manual and notices are where
# desktops and packages look (share/), and validates the metadata.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
prefix=$work/prefix
jobs=${JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHAULIX_BUILD_TESTS=OFF -DHAULIX_BUILD_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
cmake --install "$build" --prefix "$prefix" >/dev/null
rm -rf "$build"

failed=0
need() {
    if [ ! -e "$prefix/$1" ]; then
        echo "install: missing $1" >&2
        failed=1
    fi
}
need games/haulix
need share/games/haulix/courses/level1.json
need share/applications/haulix.desktop
need share/metainfo/com.bramvel.Haulix.metainfo.xml
need share/icons/hicolor/scalable/apps/haulix.svg
for size in 16 32 48 64 128 256; do need "share/icons/hicolor/${size}x${size}/apps/haulix.png"; done
need share/man/man6/haulix.6
for doc in LICENSE COPYING FORTE.LICENSE.txt arial.LICENSE.txt; do need "share/doc/haulix/$doc"; done
if strings "$prefix/games/haulix" | grep -q "$root"; then
    echo "install: the program holds a path of the source or build tree" >&2
    failed=1
fi

mkdir -p "$work/elsewhere" "$work/data"
report=$(cd "$work/elsewhere" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$prefix/games/haulix" --headless \
    --level 1 --drive "$root/tests/replays/level1.txt" --until-result --report --data-dir "$work/data")
echo "install: games layout, level 1: $report" >&2
grep -q '"result":"won"' <<<"$report" || failed=1

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/com.bramvel.Haulix.metainfo.xml" >&2 || failed=1
else
    echo "install: appstreamcli not found: install the Debian package 'appstream'" >&2
    failed=1
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/haulix.desktop" >&2 || failed=1
fi
exit $failed
