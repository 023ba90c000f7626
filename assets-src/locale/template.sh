#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The translators' template is the list of texts the code wraps in text::tr() or text::marked().
#   bash assets-src/locale/template.sh          writes haulix.pot and merges it into every .po
#   bash assets-src/locale/template.sh check    fails, showing the difference, when haulix.pot
#                                               is not the code's list
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fresh=$(mktemp)
trap 'rm -f "$fresh" "$fresh.old"' EXIT

cd "$root"
find engine game app \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort |
    xgettext --files-from=- --language=C++ --from-code=UTF-8 -k --keyword=tr --keyword=marked \
        --no-location --sort-output --package-name=Haulix --output="$fresh"

# The creation date changes with every run; the texts are what must agree.
undated() { grep -v '^"POT-Creation-Date:' "$1"; }

if [ "${1:-}" = check ]; then
    if ! diff -u <(undated "$here/haulix.pot") <(undated "$fresh"); then
        echo "haulix.pot is not the list of texts the code wraps: run bash assets-src/locale/template.sh" >&2
        exit 1
    fi
    exit 0
fi

# Unchanged texts leave every file as it is, dates included.
if diff -q <(undated "$here/haulix.pot") <(undated "$fresh") >/dev/null 2>&1; then
    exit 0
fi
cp "$fresh" "$here/haulix.pot"
for po in "$here"/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-location --sort-output "$po" "$here/haulix.pot"
done
