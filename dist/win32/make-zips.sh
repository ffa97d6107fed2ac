#!/usr/bin/env bash
# make-zips.sh BUILD_DIR OUT_DIR
#
# The 32-bit Windows zips, each made from install components of the win32
# build tree (stripped), in a folder of the zip's own name:
#
#   nelkaconv-VERSION-win32           Runtime Development Tools, and the manual
#                                     page as text
#   quordakit-VERSION-win32           QuordakitRuntime QuordakitDevelopment
#   quordakit-dial-sim-VERSION-win32  DialSim, and how to register the stand-ins
#
# Each also holds LICENSE.txt and CHANGELOG.md.
set -euo pipefail
build=$(cd "$1" && pwd) out=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$build/zip
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")

umask 022
rm -rf "$work"
mkdir -p "$work"

stage() { # stage NAME COMPONENT...: prints the staging folder
    local root=$work/$1-$version-win32 component
    shift
    for component in "$@"; do
        cmake --install "$build" --component "$component" --prefix "$root" --strip >/dev/null
    done
    # Static libraries keep their debugging sections through cmake --install --strip.
    find "$root" -name '*.a' -exec "$strip" --strip-debug {} +
    cp "$source_dir/LICENSE" "$root/LICENSE.txt"
    cp "$source_dir/CHANGELOG.md" "$root/CHANGELOG.md"
    printf '%s\n' "$root"
}

pack() { # pack STAGING_FOLDER
    local name
    name=$(basename "$1")
    rm -f "$out/$name.zip"
    (cd "$work" && find "$name" -print | LC_ALL=C sort | zip -X -q -9 "$out/$name.zip" -@)
    echo "$out/$name.zip"
}

root=$(stage nelkaconv Runtime Development Tools)
# Plain ASCII, unhyphenated, for readers without man.
groff -man -Tascii -rHY=0 -P-cbou "$root/share/man/man1/nelkaconv.1" >"$root/nelkaconv.txt"
pack "$root"

pack "$(stage quordakit QuordakitRuntime QuordakitDevelopment)"

root=$(stage quordakit-dial-sim DialSim)
# The stand-ins are installed as files, which cmake --install leaves unstripped.
"$strip" "$root"/bin/dial-sim/*.exe "$root"/bin/dial-sim/*.dll
cp "$here/dial-sim-register.txt" "$root/REGISTER.txt"
pack "$root"
