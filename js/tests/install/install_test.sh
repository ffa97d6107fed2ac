#!/usr/bin/env bash
# Installs the package's tarball into an empty folder without the network and
# uses it from CommonJS, an ES module and TypeScript (tsc --noEmit).
# install_test.sh TARBALL WORKDIR TSC
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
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
