#!/usr/bin/env bash
# run.sh BUILD_DIR WORK_DIR TOOLCHAIN_FILE WINE_PREFIX KERNEL32_LIB
#
# Installs the build tree into a scratch prefix, checks that every file a host
# developer needs is there, and builds small host programs through
# find_package: one with MinGW (project/), one with clang-cl (msvc_project/,
# which must get the .lib import libraries). Each runs under Wine with the
# DLLs that the imported targets name copied beside it.
set -euo pipefail
build=$1 work=$2 toolchain=$3 wineprefix=$4 kernel32=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/quordakit.dll lib/libquordakit.dll.a lib/quordakit.lib lib/quordakit.def \
    include/quordakit.h lib/cmake/quordakit/quordakitConfig.cmake; do
    [ -f "$prefix/$file" ] || { echo "$file not installed"; exit 1; }
done
grep -qx 'LIBRARY quordakit.dll' "$prefix/lib/quordakit.def" || { echo "quordakit.def names no DLL"; exit 1; }

# A cross build searches packages only below its root: point at the packages themselves.
quordakit=-Dquordakit_DIR=$prefix/lib/cmake/quordakit
nelkaconv=-Dnelkaconv_DIR=$prefix/lib/cmake/nelkaconv

echo "== find_package(quordakit), MinGW"
cmake -S "$here/project" -B "$work/mingw" -G Ninja --toolchain "$toolchain" "$quordakit" >/dev/null
cmake --build "$work/mingw" >/dev/null
"$here/../../../cmake/wine-run" "$wineprefix" "$work/mingw/consumer.exe"

echo "== find_package(quordakit) and find_package(nelkaconv), clang-cl"
cmake -S "$here/msvc_project" -B "$work/msvc" -G Ninja \
    --toolchain "$here/msvc_project/clang-cl.cmake" "$quordakit" "$nelkaconv" \
    -DKERNEL32_LIB="$kernel32" -DMSVC_HOST_DIR="$here/../../../cmake/msvc_host" >/dev/null
cmake --build "$work/msvc" >/dev/null
grep -q 'quordakit\.lib' "$work/msvc/build.ninja" && grep -q 'nelkaconv\.lib' "$work/msvc/build.ninja" ||
    { echo "the packages did not give the .lib import libraries"; exit 1; }
"$here/../../../cmake/wine-run" "$wineprefix" "$work/msvc/consumer.exe"
