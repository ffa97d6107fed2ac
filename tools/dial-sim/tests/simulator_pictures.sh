#!/usr/bin/env bash
# simulator_pictures.sh WINE_PREFIX BIN_DIR
#
# The simulator's window keeps its size on a display other than the one on
# which the prefix was warmed up (a narrower one here, whose width Wine then
# caps windows at), and its two pictures of that window, a BMP and a PNG
# file, hold the same pixels. The prefix is the test's own: its Wine server
# is stopped at the end, with the displays.
set -euo pipefail
prefix=$1 bin=$2
here=$(cd "$(dirname "$0")" && pwd)
cmake=$here/../../../cmake
work=$(mktemp -d)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
export WINE_RUN_RETRIES=0 cmake bin prefix work
XVFB_SCREEN=1024x768x24 "$cmake/with-xvfb" bash -c '
    "$cmake/wine-run" "$prefix" cmd /c exit
    "$cmake/with-xvfb" bash -c "
        \"\$cmake/wine-run\" \"\$prefix\" \"\$bin/DialSimulator.exe\" >/dev/null 2>&1 &
        \"\$cmake/wine-run\" \"\$prefix\" \"\$bin/DialSimulator.exe\" /wait
        for picture in window.bmp window.png; do
            \"\$cmake/wine-run\" \"\$prefix\" \"\$bin/DialSimulator.exe\" /screenshot \"Z:\${work//\//\\\\}\\\\\$picture\"
        done
        WINEPREFIX=\$prefix wineserver -k"'
python3 "$here/same_picture.py" "$work/window.bmp" "$work/window.png" 1040 580
