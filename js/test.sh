#!/usr/bin/env bash
# The package's tests, into OUT (build/js by default): node --test against
# the native library's harness, the tarball installed offline and used from
# CommonJS, an ES module and TypeScript, and the page in Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath -m "${1:-$(dirname "$here")/build/js}")
"$here/prepare.sh" "$out"
NELKACONV_JS_BUILD=$out node --test "$here"/tests/*.test.mjs "$here"/tests/browser/*.test.mjs
"$here/tests/install/install_test.sh" "$out"/nelkaconv-*.tgz "$out/install-test" "$here/node_modules/.bin/tsc"
