#!/usr/bin/env bash
# same_output.sh WINE_PREFIX MSVC_HOST MINGW_HOST
#
# Runs the two builds of one host program under Wine and fails unless both
# exit 0 and write the same bytes to standard output.
set -euo pipefail
prefix=$1 msvc=$2 mingw=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/../wine-run" "$prefix" "$msvc" >"$work/msvc.txt"
"$here/../wine-run" "$prefix" "$mingw" >"$work/mingw.txt"
if ! cmp -s "$work/msvc.txt" "$work/mingw.txt"; then
    diff "$work/mingw.txt" "$work/msvc.txt" || true
    echo "the Microsoft-ABI build's output differs from the MinGW build's (lines above)"
    exit 1
fi
cat "$work/msvc.txt"
echo "== both builds: $(wc -l <"$work/msvc.txt") lines alike"
