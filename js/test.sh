#!/usr/bin/env bash
# The package's tests, into OUT (build/js by default): the package built, the
# native library's harness and the benchmark's texts beside it; then
# node --test against them, the tarball installed offline and used from
# CommonJS, an ES module and TypeScript, and the page in Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build/js}
jobs=${JOBS:-4}

"$here/build.sh" "$out" >/dev/null

# The native library as the native build compiles it, with the benchmark's
# text makers, for the harness the tests compare against.
objects=$out/native-objects
mkdir -p "$objects"
printf '%s\n' "$root"/charset/*.cpp "$root"/charset/bench/message_catalogs.cpp \
    "$root"/charset/bench/texts.cpp "$root"/charset/bench/iconv_converter.cpp \
    "$here"/tests/native/native_transcode.cpp |
    xargs -P "$jobs" -I{} sh -c 'g++ -O2 -std=c++20 -DNELKACONV_BUILD -I"$1/charset/include" \
        -I"$1/charset" -I"$1/charset/bench" -c "$2" -o "$3/$(basename "$2" .cpp).o"' _ "$root" {} "$objects"
g++ -o "$out/native_transcode" "$objects"/*.o
mkdir -p "$out/texts"
"$out/native_transcode" texts /usr/share/locale/ja/LC_MESSAGES "$out/texts" 65536

NELKACONV_JS_BUILD=$out node --test "$here"/tests/*.test.mjs "$here"/tests/browser/*.test.mjs
"$here/tests/install/install_test.sh" "$out"/nelkaconv-*.tgz "$out/install-test" "$here/node_modules/.bin/tsc"
