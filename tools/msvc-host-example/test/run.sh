#!/usr/bin/env bash
# run.sh BUILD_DIR WORK_DIR WINE_PREFIX: installs the build tree into a scratch
# prefix, builds tools/msvc-host-example against it with its clang-cl
# toolchain file, checks that it links the .lib import libraries and runs it
# under Wine on the installed stand-in engine.
set -euo pipefail
build=$1 work=$2 wineprefix=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$here/.." -B "$work/build" -G Ninja --toolchain "$here/../clang-cl-i686.cmake" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
grep -q 'nelkaconv\.lib' "$work/build/build.ninja" && grep -q 'quordakit\.lib' "$work/build/build.ninja" ||
    { echo "the packages did not give the .lib import libraries"; exit 1; }

# The installed stand-in engine registered as the README says, for this run.
run() { "$here/../../../cmake/wine-run" "$wineprefix" "$@"; }
key='HKLM\Software\Tarvel Corporation\Shared Info\Shared Dlls'
trap 'run reg delete "$key" /v Quorda.dll /f >/dev/null 2>&1 || true' EXIT
engine=$work/prefix/bin/dial-sim/Quorda.dll
run reg add "$key" /v Quorda.dll /d "Z:${engine//\//\\}" /f >/dev/null
output=$(run "$work/build/msvc_host_example.exe")
echo "$output"
# "日本語ｶﾅ" in UTF-8; "丂あ" from EUC-JP to UTF-16LE and back, converted
# whole; then the guides that the stand-in engine accepts.
expected='nelkaconv: UTF-8: e6 97 a5 e6 9c ac e8 aa 9e ef bd b6 ef be 85
  malformed: 0
  unmappable: 0
nelkaconv: UTF-16LE: 02 4e 42 30
  malformed: 0
  unmappable: 0
nelkaconv: EUC-JP again: 8f b0 a1 a4 a2
quordakit: guides set'
[ "$output" = "$expected" ] || { echo "unexpected output"; exit 1; }
