#!/usr/bin/env bash
# Installs the package's tarball into an empty folder without the network and
# uses it from CommonJS, an ES module and TypeScript (tsc --noEmit), and runs
# the package README's example as it stands there.
# install_test.sh TARBALL WORKDIR TSC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
tarball=$1 work=$2 tsc=$3
rm -rf "$work"
mkdir -p "$work"
cp "$here"/use.cjs "$here"/use.mjs "$here"/use.ts "$here"/tsconfig.json "$work/"
cd "$work"
echo '{"private": true}' >package.json
npm install --offline --no-audit --no-fund --silent "$tarball"
node use.cjs
node use.mjs
"$tsc" -p .
echo 'typescript: ok'

# The README's three lines: in.txt in Shift_JIS to out.txt in EUC-JP.
python3 "$root/charset/tests/readme_examples/extract_readme_example.py" "$root/js/README.md" node example.cjs
printf '\x93\xfa\x96\x7b\x8c\xea\x0a' >in.txt
node example.cjs
[ "$(od -An -tx1 out.txt | tr -d ' \n')" = c6fccbdcb8ec0a ] || { echo 'the README example wrote something else' >&2; exit 1; }
echo 'readme example: ok'
