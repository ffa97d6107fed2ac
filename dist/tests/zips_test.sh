#!/usr/bin/env bash
# zips_test.sh DIST_DIR WIN32_BUILD_DIR WORK_DIR
#
# The Windows zips as a host developer gets them: what each holds, then, from
# the zips unpacked into an empty folder alone, nelkaconv.exe converting a
# text under Wine, and hosts built through the unpacked CMake packages with
# MinGW and with clang-cl (Microsoft's ABI, its import libraries) that run.
source "$(dirname "$0")/common.sh"
wine_run=$source_dir/cmake/wine-run
wineprefix=$build/wineprefix
toolchain=$source_dir/cmake/mingw-i686.cmake
nelkaconv=nelkaconv-$version-win32 quordakit=quordakit-$version-win32 dial_sim=quordakit-dial-sim-$version-win32

zip_entries() { # zip_entries NAME: the files of DIST/NAME.zip
    unzip -Z1 "$dist/$1.zip" | grep -v '/$'
}
expect_zip() { # expect_zip NAME FILE...: FILE... relative to the zip's folder
    local name=$1 file entries
    shift
    [ -f "$dist/$name.zip" ] || { fail "no $name.zip"; return; }
    entries=$(zip_entries "$name")
    for file in LICENSE.txt CHANGELOG.md "$@"; do
        expect_listed "$name.zip" "$entries" "$name/$file"
    done
    grep -v "^$name/" <<<"$entries" | grep -q . && fail "$name.zip holds files outside $name/"
}
expect_zip "$nelkaconv" bin/nelkaconv.dll bin/nelkaconv.exe lib/nelkaconv.lib lib/libnelkaconv.dll.a lib/libnelkaconv.a \
    include/nelkaconv.h include/nelkaconv_c.h lib/cmake/nelkaconv/nelkaconvConfig.cmake \
    lib/cmake/nelkaconv/nelkaconvConfigVersion.cmake lib/cmake/nelkaconv/nelkaconvTargets.cmake \
    lib/pkgconfig/nelkaconv.pc share/man/man1/nelkaconv.1 nelkaconv.txt
expect_zip "$quordakit" bin/quordakit.dll lib/quordakit.lib lib/libquordakit.dll.a lib/quordakit.def \
    include/quordakit.h lib/cmake/quordakit/quordakitConfig.cmake \
    lib/cmake/quordakit/quordakitConfigVersion.cmake lib/cmake/quordakit/quordakitTargets.cmake
expect_zip "$dial_sim" bin/dial-sim/Quorda.dll bin/dial-sim/ListViewServer.exe \
    bin/dial-sim/ListViewServerPS.dll bin/dial-sim/DialSimulator.exe REGISTER.txt
[ "$failures" -eq 0 ] || { finish; exit; }

unpacked=$work/unpacked
for name in "$nelkaconv" "$quordakit" "$dial_sim"; do unzip -q "$dist/$name.zip" -d "$unpacked"; done
grep -q '^NAME' "$unpacked/$nelkaconv/nelkaconv.txt" || fail "nelkaconv.txt is not the manual page"

# nelkaconv.exe with nothing but its folder: no WINEPATH, started from an empty
# folder; without its DLL beside it, it must not start at all.
run_windows() { (cd "$work/empty" && env -u WINEPATH "$wine_run" "$wineprefix" "$@"); }
windows_path() { printf 'Z:%s' "${1//\//\\}"; } # Wine's drive Z: is /
mkdir -p "$work/empty" "$work/alone"
exe=$unpacked/$nelkaconv/bin/nelkaconv.exe
expect_same "nelkaconv.exe --version" "nelkaconv $version" "$(run_windows "$exe" --version | tr -d '\r')"
if run_windows "$exe" -f utf-8 -t shift_jis <"$sample" >"$work/sample.sjis"; then
    iconv -f UTF-8 -t CP932 "$sample" | cmp -s - "$work/sample.sjis" || fail "nelkaconv.exe's Shift_JIS differs from iconv's CP932"
else
    fail "nelkaconv.exe did not convert the sample"
fi
cp "$exe" "$work/alone/"
run_windows "$work/alone/nelkaconv.exe" --version >/dev/null 2>&1 &&
    fail "nelkaconv.exe ran without the unpacked nelkaconv.dll: another one is on its path"

# The hosts: each project finds the packages only where they were unpacked.
packages=(-Dnelkaconv_DIR="$unpacked/$nelkaconv/lib/cmake/nelkaconv"
    -Dquordakit_DIR="$unpacked/$quordakit/lib/cmake/quordakit")
build_host() { # build_host NAME PROJECT CMAKE_ARG...: builds the project in WORK/NAME
    local name=$1 project=$2
    shift 2
    cmake -S "$project" -B "$work/$name" -G Ninja "${packages[@]}" "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/$name" >>"$work/$name.log" 2>&1 && return 0
    fail "the $name host did not build:"
    cat "$work/$name.log"
    return 1
}
linked() { # linked NAME LIBRARY...: the host's build linked each library from the zips
    local name=$1 lib
    shift
    for lib in "$@"; do
        grep -qF "$unpacked/$lib" "$work/$name/build.ninja" || fail "the $name host did not link $lib from the zip"
    done
}

if build_host mingw-nelkaconv "$source_dir/charset/tests/consumer/project" --toolchain "$toolchain"; then
    linked mingw-nelkaconv "$nelkaconv/lib/libnelkaconv.dll.a"
    # The C++ and C hosts that the project links with the static library run
    # before the DLL is beside them.
    for host in consumer_static c_consumer_static; do
        run_windows "$work/mingw-nelkaconv/$host.exe" || fail "the MinGW host $host did not run"
    done
    cp "$unpacked/$nelkaconv/bin/nelkaconv.dll" "$work/mingw-nelkaconv/"
    run_windows "$work/mingw-nelkaconv/consumer.exe" || fail "the mingw-nelkaconv host did not run"
fi
# The demo's host, from the quordakit zip, on the stand-ins of the dial-sim
# zip registered as its REGISTER.txt says (its command lines, run by cmd),
# in a prefix of its own: the journal shows that the engine and the list-view
# server took its calls.
if build_host dial-host "$here/dial_host" --toolchain "$toolchain" \
    -DDIAL_HOST_SOURCE="$source_dir/tools/dial-demo/dial_demo.c"; then
    linked dial-host "$quordakit/lib/libquordakit.dll.a"
    host_prefix=$work/wineprefix
    trap 'WINEPREFIX=$host_prefix wineserver -k 2>/dev/null' EXIT
    folder=$(windows_path "$unpacked/$dial_sim")
    registrations=$(grep -E '^    (reg add|regsvr32|"DIR\\bin\\dial-sim\\ListViewServer\.exe" /RegServer)' \
        "$unpacked/$dial_sim/REGISTER.txt" | sed 's/^ *//')
    [ "$(wc -l <<<"$registrations")" -eq 3 ] || fail "REGISTER.txt does not give the three registrations"
    # A batch file, as a developer would type them, that stops at a failure.
    while IFS= read -r line; do printf '%s\r\nif errorlevel 1 exit /b 1\r\n' "${line//DIR/$folder}"; done \
        <<<"$registrations" >"$work/register.cmd"
    (cd "$work/empty" && "$wine_run" "$host_prefix" cmd /c "$(windows_path "$work/register.cmd")") \
        >"$work/register.out" 2>&1 || { fail "REGISTER.txt's registrations failed:"; cat "$work/register.out"; }
    journal=$work/journal.txt
    (cd "$work/empty" && QUORDA_SIM_JOURNAL=$(windows_path "$journal") "$wine_run" "$host_prefix" \
        "$work/dial-host/dial_host.exe") >"$work/dial-host.out" 2>&1 || fail "the dial host did not run"
    grep -q '^client 1: TqOpenQuorda' "$journal" 2>/dev/null || fail "the stand-in engine took no call"
    grep -q '^list view server: SetListView' "$journal" 2>/dev/null || fail "the stand-in list-view server took no list"
fi
msvc=$source_dir/dial_client/tests/consumer/msvc_project
if build_host msvc "$msvc" --toolchain "$msvc/clang-cl.cmake" -DKERNEL32_LIB="$build/msvc_host/kernel32.lib" \
    -DMSVC_HOST_DIR="$source_dir/cmake/msvc_host"; then
    linked msvc "$quordakit/lib/quordakit.lib" "$nelkaconv/lib/nelkaconv.lib"
    run_windows "$work/msvc/consumer.exe" || fail "the clang-cl host did not run"
fi

finish
