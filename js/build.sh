#!/usr/bin/env bash
# Builds the npm package into OUT (build/js by default): the library's sources
# compiled for wasm32, the ES modules,
# the CommonJS entry made from them, the type declarations, the page; then
# `npm pack` makes OUT/nelkaconv-VERSION.tgz.
#
# clang's own wasm32 target and wasm-ld (Debian's clang-14 and lld-14) with
# wasi-libc's headers, rather than emscripten: the library needs no C runtime
# at run time and allocates nothing, so the module has no imports at all and
# no generated JavaScript to carry; the package's own loader is a few lines.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$(realpath -m "${1:-$root/build/js}")
package=$out/package
rm -rf "$package"
mkdir -p "$package/dist"

# Every source of the library, as the native build compiles them, and the glue.
sources=("$root"/charset/*.cpp "$here/wasm/exports.cpp")
exports=(__heap_base __wasm_call_ctors)

# No -msimd128: the library's block code has no WebAssembly SIMD form, and
# what clang vectorizes of its portable form measured no faster (see the
# README), so one module, for every engine.
clang-14 --target=wasm32-wasi --sysroot=/usr -isystem /usr/include/wasm32-wasi/c++/v1 \
    -std=c++20 -O3 -fno-exceptions -fno-rtti -DNELKACONV_BUILD \
    -I"$root/charset/include" -I"$root/charset" \
    -nostartfiles -Wl,--no-entry -Wl,--gc-sections -Wl,--strip-debug \
    "${exports[@]/#/-Wl,--export=}" -L/usr/lib/wasm32-wasi \
    -o "$package/dist/nelkaconv.wasm" "${sources[@]}"

cp "$here"/src/*.mjs "$here"/src/index.d.ts "$package/dist/"
# Node's CommonJS entry: the same modules bundled, with import.meta.url
# standing for the file's own URL.
"$here/node_modules/.bin/esbuild" "$here/src/node.mjs" --bundle --platform=node --format=cjs \
    --log-level=warning --outfile="$package/dist/node.cjs" \
    --banner:js="const __moduleUrl = require('node:url').pathToFileURL(__filename).href;" \
    --define:import.meta.url=__moduleUrl
rm -rf "$package/web"
cp -r "$here/web" "$package/web"
cp "$here/README.md" "$package/"
cp "$root/LICENSE" "$package/"
node -e '
const p = require(process.argv[1]);
delete p.devDependencies;
require("fs").writeFileSync(process.argv[2], JSON.stringify(p, null, 2) + "\n");
' "$here/package.json" "$package/package.json"
rm -f "$out"/nelkaconv-*.tgz
(cd "$package" && npm pack --silent --pack-destination "$out" >/dev/null)
ls "$out"/nelkaconv-*.tgz
