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
# One run of a host with a fresh journal, moved to NAME.journal after it; run
# again, at most twice, when Wine dies at the program's exit (status 139; see
# cmake/wine-run), since a second run must not append to the first one's
# journal. Every run names the same journal: a list-view server that an
# earlier run started serves a later one with the earlier one's journal.
run_host() { # run_host NAME PROGRAM
    local attempt status
    for attempt in 1 2 3; do
        rm -f "$work/host.journal"
        status=0
        # Wine needs only the locale's name; bash warns that glibc lacks it.
        env LC_ALL=ja_JP.UTF-8 QUORDA_SIM_JOURNAL="$(windows_path "$work/host.journal")" \
            WINE_RUN_RETRIES=0 "$here/../../../cmake/wine-run" "$prefix" "$2" >"$work/$1.out" \
            2> >(grep -v '^bash: warning: setlocale' >&2) || status=$?
        [ "$status" -eq 139 ] || break
        echo "same_journal.sh: Wine died of SIGSEGV running $2; running it again" >&2
    done
    [ ! -e "$work/host.journal" ] || mv "$work/host.journal" "$work/$1.journal"
    return "$status"
}
run_host msvc "$msvc"
run_host mingw "$mingw"
for host in msvc mingw; do
    grep -v '^client [0-9]*: .*record bytes: ' "$work/$host.journal" >"$work/$host.compared"
done
cat "$work/msvc.out"
if ! cmp -s "$work/msvc.compared" "$work/mingw.compared"; then
    diff "$work/mingw.compared" "$work/msvc.compared" || true
    echo "the Microsoft-ABI host's journal differs from the MinGW demo host's (lines above)"
    exit 1
fi
echo "== both journals: $(wc -l <"$work/msvc.compared") lines alike"
