#!/usr/bin/env bash
# run.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR
set -euo pipefail
build=$1 source=$2 work=$3
rm -rf "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

lib=$(find "$prefix" -name 'libnelkaconv.so.*.*' | head -n 1)
soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libnelkaconv.so.1 ] || { echo "soname is '$soname'"; exit 1; }
[ -f "$prefix/include/nelkaconv.h" ] || { echo "header not installed"; exit 1; }

echo "== find_package(nelkaconv)"
cmake -S "$source" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
"$work/cmake-build/consumer"

echo "== pkg-config nelkaconv"
pcdir=$(dirname "$(find "$prefix" -name nelkaconv.pc | head -n 1)")
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs nelkaconv)
# shellcheck disable=SC2086
c++ -std=c++11 -pedantic-errors -Wall -Werror "$source/main.cpp" $flags -o "$work/pc-consumer"
LD_LIBRARY_PATH=$(dirname "$lib") "$work/pc-consumer"
