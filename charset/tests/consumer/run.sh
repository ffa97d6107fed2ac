#!/usr/bin/env bash
# run.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR [TOOLCHAIN_FILE WINE_PREFIX]
#
# Installs the build tree into a scratch prefix and builds a small host program
# against it: through find_package(nelkaconv), and on Linux also through
# pkg-config. With a toolchain file the build is for Windows and the programs
# run under Wine with the installed DLL beside them.
set -euo pipefail
build=$1 source=$2 work=$3 toolchain=${4:-} wineprefix=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -f "$prefix/include/nelkaconv.h" ] || { echo "header not installed"; exit 1; }

configure=(cmake -S "$source" -B "$work/cmake-build" -G Ninja)
if [ -n "$toolchain" ]; then
    for file in bin/nelkaconv.dll lib/libnelkaconv.dll.a; do
        [ -f "$prefix/$file" ] || { echo "$file not installed"; exit 1; }
    done
    # A cross build searches packages only below its root: point at the package itself.
    configure+=(--toolchain "$toolchain" -Dnelkaconv_DIR="$prefix/lib/cmake/nelkaconv")
else
    lib=$(find "$prefix" -name 'libnelkaconv.so.*.*' | head -n 1)
    soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = libnelkaconv.so.1 ] || { echo "soname is '$soname'"; exit 1; }
    configure+=(-DCMAKE_PREFIX_PATH="$prefix")
fi

echo "== find_package(nelkaconv)"
"${configure[@]}" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
if [ -n "$toolchain" ]; then
    cp "$prefix/bin/nelkaconv.dll" "$work/cmake-build/"
    "$here/../../../cmake/wine-run" "$wineprefix" "$work/cmake-build/consumer.exe"
    exit 0
fi
"$work/cmake-build/consumer"

echo "== pkg-config nelkaconv"
pcdir=$(dirname "$(find "$prefix" -name nelkaconv.pc | head -n 1)")
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs nelkaconv)
# shellcheck disable=SC2086
c++ -std=c++11 -pedantic-errors -Wall -Werror "$source/main.cpp" $flags -o "$work/pc-consumer"
LD_LIBRARY_PATH=$(dirname "$lib") "$work/pc-consumer"
