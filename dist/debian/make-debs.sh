#!/usr/bin/env bash
# make-debs.sh BUILD_DIR OUT_DIR
#
# nelkaconv's Debian packages, each made with dpkg-deb from one install
# component of the build tree, installed (stripped) on its own below /usr:
#
#   libnelkaconv1      Runtime       the shared library and its soname link
#   libnelkaconv-dev   Development   what programs are built with
#   nelkaconv          Tools         the command and its manual page
#
# Each gets what Debian asks of a package besides: its copyright (from
# LICENSE), its changelog (from CHANGELOG.md), md5sums, and dependencies that
# dpkg-shlibdeps computes from its ELF files; the command's on libnelkaconv1
# come from the shlibs file that libnelkaconv1 itself declares.
#
# dpkg-deb rather than CPack: the packages come from the tree that the tests
# built, with no packaging settings in its configuration; the Debian files go
# into the packages only, not into every cmake --install; and the command's
# dependency on the library is computed as for any other library, where CPack
# would need it written down.
set -euo pipefail
build=$(cd "$1" && pwd) out=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
maintainer='nelkaconv developers <nelkaconv@example.org>'
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
work=$build/deb
library=libnelkaconv1

umask 022
rm -rf "$work"
mkdir -p "$work" "$out"

# LICENSE in Debian's machine-readable copyright format (MIT is "Expat" there).
copyright() {
    local holder
    holder=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
    printf '%s\n' 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        'Upstream-Name: nelkaconv' '' 'Files: *' "Copyright: $holder" 'License: Expat'
    sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /'
}

is_elf() { [ "$(od -An -tx1 -N4 "$1")" = ' 7f 45 4c 46' ]; }

stage() { # stage PACKAGE COMPONENT
    local root=$work/$1 doc=$work/$1/usr/share/doc/$1
    cmake --install "$build" --component "$2" --prefix "$root/usr" --strip >/dev/null
    # Debian's layout: manual pages compressed, shared libraries not
    # executable, static libraries without their debugging sections (which
    # cmake --install --strip leaves in them).
    if [ -d "$root/usr/share/man" ]; then
        find "$root/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +
    fi
    if [ -d "$root/usr/lib" ]; then
        find "$root/usr/lib" -type f -name '*.so.*' -exec chmod 644 {} +
        find "$root/usr/lib" -type f -name '*.a' -exec strip --strip-debug {} +
    fi
    mkdir -p "$doc" "$root/DEBIAN"
    copyright >"$doc/copyright"
    python3 "$here/changelog.py" "$source_dir/CHANGELOG.md" nelkaconv "$maintainer" | gzip -9n >"$doc/changelog.gz"
}

# The shared libraries and programs of a package, as dpkg-shlibdeps takes them.
elf_files() { # elf_files PACKAGE
    local file
    while IFS= read -r -d '' file; do
        is_elf "$file" && printf '%s\n' "$file"
    done < <(find "$work/$1/usr" -type f -print0 | sort -z)
}

# dpkg-shlibdeps reads the source's debian/control: a minimal one of our own.
mkdir -p "$work/shlibdeps/debian"
printf 'Source: nelkaconv\n\nPackage: %s\nArchitecture: any\n' "$library" >"$work/shlibdeps/debian/control"

shlibs_depends() { # shlibs_depends PACKAGE
    local files
    mapfile -t files < <(elf_files "$1")
    [ ${#files[@]} -gt 0 ] || return 0
    (cd "$work/shlibdeps" &&
        dpkg-shlibdeps -O -L"$work/$library/DEBIAN/shlibs" -l"$work/$library/usr/lib" "${files[@]}") |
        sed -n 's/^shlibs:Depends=//p'
}

package() { # package PACKAGE DEPENDS...
    local name=$1 root=$work/$1 depends
    shift
    depends=$(printf '%s\n' "$@" | grep -v '^$' | paste -sd, | sed 's/, */, /g')
    {
        printf 'Package: %s\nSource: nelkaconv\nVersion: %s\nArchitecture: %s\n' "$name" "$version" "$arch"
        printf 'Maintainer: %s\n' "$maintainer"
        printf 'Installed-Size: %s\n' "$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
        [ -z "$depends" ] || printf 'Depends: %s\n' "$depends"
        cat "$here/$name.control"
    } >"$root/DEBIAN/control"
    (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${name}_${version}_${arch}.deb" >/dev/null
    echo "$out/${name}_${version}_${arch}.deb"
}

stage "$library" Runtime
soname=$(readelf -d "$work/$library/usr/lib/libnelkaconv.so.1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libnelkaconv.so.1 ] || { echo "libnelkaconv's soname is '$soname'" >&2; exit 1; }
# The library's users depend on this release or a later one, which the shlibs
# file says; ldconfig runs once the library is in place.
echo "libnelkaconv 1 $library (>= $version)" >"$work/$library/DEBIAN/shlibs"
echo 'activate-noawait ldconfig' >"$work/$library/DEBIAN/triggers"
package "$library" "$(shlibs_depends "$library")"

stage libnelkaconv-dev Development
package libnelkaconv-dev "$library (= $version)"

stage nelkaconv Tools
package nelkaconv "$(shlibs_depends nelkaconv)"
