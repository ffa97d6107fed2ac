#!/usr/bin/env bash
# run.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR TOOLCHAIN_FILE WINE_PREFIX
#
# Installs the build tree into a scratch prefix, checks that every file a host
# developer needs is there, and builds a small host program through
# find_package(quordakit), which then runs under Wine with the DLL that the
# imported target names copied beside it.
set -euo pipefail
build=$1 source=$2 work=$3 toolchain=$4 wineprefix=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/quordakit.dll lib/libquordakit.dll.a lib/quordakit.lib lib/quordakit.def \
    include/quordakit.h lib/cmake/quordakit/quordakitConfig.cmake; do
    [ -f "$prefix/$file" ] || { echo "$file not installed"; exit 1; }
done
grep -qx 'LIBRARY quordakit.dll' "$prefix/lib/quordakit.def" || { echo "quordakit.def names no DLL"; exit 1; }

echo "== find_package(quordakit)"
# A cross build searches packages only below its root: point at the package itself.
cmake -S "$source" -B "$work/cmake-build" -G Ninja --toolchain "$toolchain" \
    -Dquordakit_DIR="$prefix/lib/cmake/quordakit" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$here/../../../cmake/wine-run" "$wineprefix" "$work/cmake-build/consumer.exe"
