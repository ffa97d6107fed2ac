#!/usr/bin/env bash
# run.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR [TOOLCHAIN_FILE WINE_PREFIX]
#
# Installs the build tree into a scratch prefix and builds small host programs
# against it: through find_package(nelkaconv), with the shared library and
# with the static one, and on Linux also through pkg-config, shared and
# --static. With a toolchain file the build is for Windows and the programs
# run under Wine, the DLL beside those that need it. Each install component
# holds its own files.
set -euo pipefail
build=$1 source=$2 work=$3 toolchain=${4:-} wineprefix=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -f "$prefix/include/nelkaconv.h" ] || { echo "header not installed"; exit 1; }

# component FILE...: each file is installed by that component.
component() {
    local name=$1 file
    shift
    rm -rf "$work/component"
    cmake --install "$build" --prefix "$work/component" --component "$name" >/dev/null
    for file in "$@"; do
        [ -e "$work/component/$file" ] || [ -L "$work/component/$file" ] ||
            { echo "component $name lacks $file"; exit 1; }
    done
}
development=(include/nelkaconv.h include/nelkaconv_c.h lib/libnelkaconv.a
             lib/pkgconfig/nelkaconv.pc lib/cmake/nelkaconv/nelkaconvConfig.cmake)

configure=(cmake -S "$source" -B "$work/cmake-build" -G Ninja)
if [ -n "$toolchain" ]; then
    for file in bin/nelkaconv.dll lib/libnelkaconv.dll.a lib/nelkaconv.lib lib/libnelkaconv.a; do
        [ -f "$prefix/$file" ] || { echo "$file not installed"; exit 1; }
    done
    component Runtime bin/nelkaconv.dll
    component Development "${development[@]}" lib/libnelkaconv.dll.a lib/nelkaconv.lib
    component Tools bin/nelkaconv.exe
    # A cross build searches packages only below its root: point at the package itself.
    configure+=(--toolchain "$toolchain" -Dnelkaconv_DIR="$prefix/lib/cmake/nelkaconv")
else
    lib=$(find "$prefix" -name 'libnelkaconv.so.*.*' | head -n 1)
    soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = libnelkaconv.so.1 ] || { echo "soname is '$soname'"; exit 1; }
    component Runtime "lib/$soname"
    component Development "${development[@]}" lib/libnelkaconv.so
    component Tools bin/nelkaconv
    configure+=(-DCMAKE_PREFIX_PATH="$prefix")
fi

echo "== find_package(nelkaconv)"
"${configure[@]}" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
cd "$work/cmake-build"
if [ -n "$toolchain" ]; then
    run() { "$here/../../../cmake/wine-run" "$wineprefix" "$@"; }
    # The static hosts first, with no DLL anywhere near them.
    for program in consumer_static.exe c_consumer_static.exe; do
        if i686-w64-mingw32-objdump -p "$program" | grep -qi 'DLL Name: nelkaconv'; then
            echo "$program imports nelkaconv.dll"
            exit 1
        fi
        run "./$program"
    done
    cp "$prefix/bin/nelkaconv.dll" .
    run ./consumer.exe
    exit 0
fi
./consumer
for program in consumer_static c_consumer_static; do
    if readelf -d "$program" | grep -q 'NEEDED.*libnelkaconv'; then
        echo "$program needs libnelkaconv.so"
        exit 1
    fi
    "./$program"
done

echo "== pkg-config nelkaconv"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
description=$(pkg-config --list-all | sed -n 's/^nelkaconv  *//p')
case $description in
*Shift_JIS*EUC-JP*ISO-2022-JP*UTF-8*) ;;
*) echo "the description leaves encodings out: $description"; exit 1 ;;
esac
# shellcheck disable=SC2046
c++ -std=c++11 -pedantic-errors -Wall -Werror "$source/main.cpp" \
    $(pkg-config --cflags --libs nelkaconv) -o "$work/pc-consumer"
LD_LIBRARY_PATH=$(dirname "$lib") "$work/pc-consumer"

echo "== pkg-config --static nelkaconv"
# A C host linked statically: the flags alone bring the C++ runtime.
# shellcheck disable=SC2046
cc -std=c89 -pedantic-errors -Wall -Werror -static "$source/main.c" \
    $(pkg-config --static --cflags --libs nelkaconv) -o "$work/pc-c-consumer-static"
"$work/pc-c-consumer-static"
