#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (haulix, haulix-data) from a copy of the tree, as the build writes
# beside its source, with the test suite off; checks them with lintian, whose errors fail; then
# unpacks both and plays level 1 with the packaged program, its data and its links to the fonts
# of Debian's font packages. KEEP=DIR keeps the built packages in DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
bash "$root/tools/setup.sh" dpkg-dev debhelper lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$work/src")

(cd "$work/src" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
    dpkg-buildpackage -us -uc -b -Pnocheck >"$work/build.log" 2>&1) || {
    tail -n 40 "$work/build.log" >&2
    echo "deb: the package build failed" >&2
    exit 1
}
changes=$(ls "$work"/haulix_*.changes)
if [ -n "${KEEP:-}" ]; then
    mkdir -p "$KEEP"
    cp "$work"/*.deb "$changes" "$KEEP"/
fi

failed=0
lintian --fail-on error "$changes" >&2 || {
    echo "deb: lintian reports errors" >&2
    failed=1
}

# Unpacked rather than installed: the fonts' folder stands in for the font packages' files, so
# the data package's links resolve to exactly where those packages put them.
tree=$work/tree
for deb in "$work"/haulix_*.deb "$work"/haulix-data_*.deb; do dpkg-deb -x "$deb" "$tree"; done
ln -s /usr/share/fonts "$tree/usr/share/fonts"
for font in FORTE.TTF fonts/arial.ttf; do
    file=$tree/usr/share/games/haulix/$font
    if [ ! -L "$file" ] || [ ! -s "$file" ]; then
        echo "deb: $font is not a link to a font package's file" >&2
        failed=1
    fi
done

mkdir "$work/data" "$work/elsewhere"
report=$(cd "$work/elsewhere" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tree/usr/games/haulix" \
    --headless --level 1 --drive "$root/tests/replays/level1.txt" --until-result --report \
    --data-dir "$work/data") || failed=1
echo "deb: packaged game, level 1: $report" >&2
grep -q '"result":"won"' <<<"$report" || failed=1
exit $failed
