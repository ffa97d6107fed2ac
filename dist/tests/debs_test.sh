#!/usr/bin/env bash
# debs_test.sh DIST_DIR NATIVE_BUILD_DIR WORK_DIR
#
# nelkaconv's Debian packages as a user gets them: what dpkg-deb shows of
# each, the command run from the packages unpacked into an empty folder (the
# library found there through its soname), a host built against the
# development package, apt's view of installing them, and lintian.
source "$(dirname "$0")/common.sh"
arch=$(dpkg --print-architecture)
deb() { printf '%s/%s_%s_%s.deb' "$dist" "$1" "$version" "$arch"; }
packages=(libnelkaconv1 libnelkaconv-dev nelkaconv)

# What dpkg-deb --contents shows, as paths (and link targets) only.
contents() { dpkg-deb --contents "$1" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }'; }

for package in "${packages[@]}"; do
    [ -f "$(deb "$package")" ] || { fail "no $(deb "$package")"; finish; exit; }
    expect_listed "$package" "$(contents "$(deb "$package")")" \
        "./usr/share/doc/$package/copyright" "./usr/share/doc/$package/changelog.gz"
done

expect_listed libnelkaconv1 "$(contents "$(deb libnelkaconv1)")" \
    "./usr/lib/libnelkaconv.so.$version" "./usr/lib/libnelkaconv.so.1 -> libnelkaconv.so.$version"
development=(./usr/include/nelkaconv.h ./usr/include/nelkaconv_c.h
    "./usr/lib/libnelkaconv.so -> libnelkaconv.so.1" ./usr/lib/pkgconfig/nelkaconv.pc
    ./usr/lib/cmake/nelkaconv/nelkaconvConfig.cmake ./usr/lib/cmake/nelkaconv/nelkaconvConfigVersion.cmake
    ./usr/lib/cmake/nelkaconv/nelkaconvTargets.cmake ./usr/lib/libnelkaconv.a)
expect_listed libnelkaconv-dev "$(contents "$(deb libnelkaconv-dev)")" "${development[@]}"
expect_listed nelkaconv "$(contents "$(deb nelkaconv)")" ./usr/bin/nelkaconv ./usr/share/man/man1/nelkaconv.1.gz

# dpkg refuses a package whose file another one already holds.
shared=$(for package in "${packages[@]}"; do contents "$(deb "$package")" | grep -v '/$'; done | sort | uniq -d)
[ -z "$shared" ] || fail "files in more than one package: $shared"

# Dependencies, as dpkg-shlibdeps computed them, and the library's own
# declarations for its users and for ldconfig.
depends() { dpkg-deb --field "$(deb "$1")" Depends | tr ',' '\n' | sed 's/^ *//'; }
depends_on() { # depends_on PACKAGE DEPENDENCY...: each at some version
    local dependency
    for dependency in "${@:2}"; do
        grep -q "^$dependency (>= " <<<"$(depends "$1")" || fail "$1 does not depend on $dependency"
    done
}
depends_on libnelkaconv1 libc6 'libstdc++6'
depends_on nelkaconv libc6 'libstdc++6'
expect_listed "nelkaconv's Depends" "$(depends nelkaconv)" "libnelkaconv1 (>= $version)"
expect_same "libnelkaconv-dev's Depends" "libnelkaconv1 (= $version)" "$(dpkg-deb --field "$(deb libnelkaconv-dev)" Depends)"
mkdir -p "$work/control"
dpkg-deb --control "$(deb libnelkaconv1)" "$work/control"
expect_same "libnelkaconv1's shlibs" "libnelkaconv 1 libnelkaconv1 (>= $version)" "$(cat "$work/control/shlibs" 2>/dev/null)"
expect_same "libnelkaconv1's triggers" "activate-noawait ldconfig" "$(cat "$work/control/triggers" 2>/dev/null)"

# The command from the unpacked packages alone, with a bare environment.
root=$work/root
for package in "${packages[@]}"; do dpkg -x "$(deb "$package")" "$root"; done
command=$root/usr/bin/nelkaconv
readelf -d "$root/usr/lib/libnelkaconv.so.1" | grep -q 'SONAME.*\[libnelkaconv\.so\.1\]' ||
    fail "the packaged library's soname is not libnelkaconv.so.1"
found=$(env -i ldd "$command" | sed -n 's/^[[:space:]]*libnelkaconv\.so\.1 => \([^ ]*\) .*/\1/p')
expect_same "the library the command loads" "$root/usr/lib/libnelkaconv.so.1" "$(realpath -s "$found")"
bare() { env -i PATH=/usr/bin:/bin "$@"; }
expect_same "nelkaconv --version" "nelkaconv $version" "$(bare "$command" --version)"
if bare "$command" -f utf-8 -t shift_jis "$sample" -o "$work/sample.sjis"; then
    iconv -f UTF-8 -t CP932 "$sample" | cmp -s - "$work/sample.sjis" || fail "the Shift_JIS text differs from iconv's CP932"
    expect_same "--detect of the Shift_JIS text" "standard input: shift_jis" "$(bare "$command" --detect <"$work/sample.sjis")"
    bare "$command" -f shift_jis -t utf-8 "$work/sample.sjis" | cmp -s - "$sample" || fail "the text did not come back as it was"
else
    fail "the packaged command did not convert the sample"
fi

# A host built against the development package, through CMake and pkg-config.
consumer=$source_dir/charset/tests/consumer/project
if cmake -S "$consumer" -B "$work/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null &&
    cmake --build "$work/cmake-host" >/dev/null; then
    bare "$work/cmake-host/consumer" >/dev/null || fail "the CMake host did not run"
    # The C++ and C hosts that the project links with the static library.
    for host in consumer_static c_consumer_static; do
        bare "$work/cmake-host/$host" >/dev/null || fail "the CMake host $host did not run"
    done
    grep -q "$root/usr/lib/libnelkaconv.so" "$work/cmake-host/build.ninja" || fail "the CMake host did not link the package's library"
else
    fail "no host built through find_package(nelkaconv) from libnelkaconv-dev"
fi
flags=$(PKG_CONFIG_PATH=$root/usr/lib/pkgconfig pkg-config --cflags --libs "nelkaconv = $version") ||
    fail "pkg-config finds no nelkaconv $version in libnelkaconv-dev"
# shellcheck disable=SC2086
if c++ -std=c++11 "$consumer/main.cpp" $flags -o "$work/pc-host"; then
    bare LD_LIBRARY_PATH="$root/usr/lib" "$work/pc-host" >/dev/null || fail "the pkg-config host did not run"
else
    fail "no host built through pkg-config from libnelkaconv-dev"
fi

# What apt would do on this machine: install both, their dependencies met.
plan=$(cd "$dist" && apt-get -s -o Debug::NoLocking=1 install "./$(basename "$(deb nelkaconv)")" \
    "./$(basename "$(deb libnelkaconv1)")" 2>&1) || fail "apt would not install the packages: $plan"
expect_listed "apt's plan" "$(grep '^Inst ' <<<"$plan" | cut -d' ' -f2)" libnelkaconv1 nelkaconv

# Debian's own checks: warnings are shown, errors fail.
lintian_out=$(lintian --fail-on error "$(deb libnelkaconv1)" "$(deb libnelkaconv-dev)" "$(deb nelkaconv)" 2>&1) ||
    fail "lintian reports errors: $lintian_out"
grep -v 'running with root privileges' <<<"$lintian_out" | grep . && echo "(lintian's warnings above)"

finish
