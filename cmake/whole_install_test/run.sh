#!/usr/bin/env bash
# run.sh CMAKE_DIR WORK_DIR: a tree built in part (one program of two) must
# install nothing at all and say which file is missing, with DESTDIR too; the
# component that is built installs; once all is built, all installs.
set -euo pipefail
cmake_dir=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
build=$work/build prefix=$work/prefix
cmake -S "$here/project" -B "$build" -G Ninja -DNELKA_CMAKE_DIR="$cmake_dir" >/dev/null
cmake --build "$build" --target first >/dev/null

fails_whole() { # fails_whole [cmake --install argument...]
    local log=$work/install.log
    if cmake --install "$build" --prefix "$prefix" "$@" >"$log" 2>&1; then
        echo "an install of a partial build succeeded: $*"
        exit 1
    fi
    # CMake wraps the message's lines.
    tr -s ' \n' ' ' <"$log" | grep -q "Nothing was installed: $build/second is not built" ||
        { cat "$log"; echo "the failure does not name the missing file"; exit 1; }
    if [ -e "$prefix" ] || [ -e "$work/destdir" ]; then
        find "$prefix" "$work/destdir" 2>/dev/null
        echo "a failed install left files behind"
        exit 1
    fi
}
fails_whole
fails_whole --component Second
DESTDIR=$work/destdir fails_whole

cmake --install "$build" --prefix "$prefix" --component First >/dev/null
[ -x "$prefix/bin/first" ] && [ ! -e "$prefix/bin/second" ] && [ ! -e "$prefix/share/main.c" ] ||
    { echo "component First installed the wrong files"; exit 1; }

cmake --build "$build" >/dev/null
rm -rf "$prefix"
# Installs of one tree at once, each tried apart from the others.
pids=()
for copy in 1 2 3 4; do
    DESTDIR=$work/destdir$copy cmake --install "$build" --prefix "$prefix" >"$work/install$copy.log" 2>&1 &
    pids+=($!)
done
for copy in 1 2 3 4; do
    wait "${pids[copy - 1]}" || { cat "$work/install$copy.log"; echo "install $copy failed"; exit 1; }
    for file in bin/first bin/second share/main.c; do
        [ -e "$work/destdir$copy$prefix/$file" ] || { echo "$file not installed"; exit 1; }
    done
done
if compgen -G "$build/install-trial*" >/dev/null; then
    echo "a trial prefix was left behind"
    exit 1
fi
echo "whole install: ok"
