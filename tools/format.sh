#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats every C and C++ source in git by .clang-format, with Debian's clang-format 14 (another
# version breaks some lines elsewhere). --check changes nothing: it names each file that is not
# formatted and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || bash tools/setup.sh "$format"

mode=${1:-}
case "$mode" in
"" | --check) ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

mapfile -d '' sources < <(git ls-files -z -- '*.c' '*.cpp' '*.h' '*.inc')
if [ "$mode" != --check ]; then
    printf '%s\0' "${sources[@]}" | xargs -0 -n 32 -P 4 "$format" -i
    exit 0
fi

# A style file that does not read would otherwise show as every file unformatted.
"$format" --dump-config >/dev/null
unformatted=$(printf '%s\0' "${sources[@]}" |
    xargs -0 -P 4 -I{} sh -c '"$0" --dry-run --Werror "$1" 2>/dev/null || echo "$1"' "$format" {} | sort)
if [ -n "$unformatted" ]; then
    echo "format: not formatted by .clang-format (bash tools/format.sh formats them):" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
    exit 1
fi
echo "format: ${#sources[@]} sources formatted"
