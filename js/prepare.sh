#!/usr/bin/env bash
# What the package's tests and bench run on, into OUT (build/js by default):
# the package built, the native library's harness beside it, and the
# benchmark's texts that the harness writes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "${1:-$root/build/js}")
jobs=${JOBS:-4}

"$here/build.sh" "$out" >/dev/null

# The native library as the native build compiles it, with the benchmark's
# text makers, for the harness the tests compare against.
objects=$out/native-objects
rm -rf "$objects"
mkdir -p "$objects"
printf '%s\n' "$root"/charset/*.cpp "$root"/charset/bench/message_catalogs.cpp \
    "$root"/charset/bench/texts.cpp "$root"/charset/bench/iconv_converter.cpp \
    "$here"/tests/native/native_transcode.cpp |
    xargs -P "$jobs" -I{} sh -c 'g++ -O2 -std=c++20 -DNELKACONV_BUILD -I"$1/charset/include" \
        -I"$1/charset" -I"$1/charset/bench" -c "$2" -o "$3/$(basename "$2" .cpp).o"' _ "$root" {} "$objects"
g++ -o "$out/native_transcode" "$objects"/*.o
mkdir -p "$out/texts"
"$out/native_transcode" texts /usr/share/locale/ja/LC_MESSAGES "$out/texts" 65536
