#!/usr/bin/env bash
# same_journal.sh WINE_PREFIX BIN_DIR MSVC_HOST MINGW_HOST
#
# Registers the stand-in engine and list-view server from BIN_DIR in the
# prefix, runs each host once under code page 932 with a journal of its own,
# and fails unless both exit 0 and their journals compare alike. The engine's
# "record bytes" lines are left out of the comparison: their records hold
# pointers to the host's own texts, which differ from one build to the other
# (the decoded lines before them show those texts).
set -euo pipefail
prefix=$1 bin=$2 msvc=$3 mingw=$4
here=$(cd "$(dirname "$0")" && pwd)
run() { "$here/../../../cmake/wine-run" "$prefix" "$@"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
work=$(mktemp -d)
key='HKLM\Software\Tarvel Corporation\Shared Info\Shared Dlls'
cleanup() {
    run "$bin/ListViewServer.exe" /UnregServer || true
    run regsvr32 /s /u "$(windows_path "$bin/ListViewServerPS.dll")" || true
    run reg delete "$key" /v Quorda.dll /f >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

run reg add "$key" /v Quorda.dll /d "$(windows_path "$bin/Quorda.dll")" /f >/dev/null
run regsvr32 /s "$(windows_path "$bin/ListViewServerPS.dll")"
run "$bin/ListViewServer.exe" /RegServer
for host in msvc mingw; do
    program=$msvc
    [ "$host" = mingw ] && program=$mingw
    # Wine needs only the locale's name; bash warns that glibc lacks it.
    env LC_ALL=ja_JP.UTF-8 QUORDA_SIM_JOURNAL="$(windows_path "$work/$host.journal")" \
        "$here/../../../cmake/wine-run" "$prefix" "$program" >"$work/$host.out" \
        2> >(grep -v '^bash: warning: setlocale' >&2)
    grep -v '^client [0-9]*: .*record bytes: ' "$work/$host.journal" >"$work/$host.compared"
done
cat "$work/msvc.out"
if ! cmp -s "$work/msvc.compared" "$work/mingw.compared"; then
    diff "$work/mingw.compared" "$work/msvc.compared" || true
    echo "the Microsoft-ABI host's journal differs from the MinGW demo host's (lines above)"
    exit 1
fi
echo "== both journals: $(wc -l <"$work/msvc.compared") lines alike"
