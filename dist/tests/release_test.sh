#!/usr/bin/env bash
# release_test.sh DIST_DIR NATIVE_BUILD_DIR WORK_DIR WIN32_BUILD_DIR
#
# The release as a whole: SHA256SUMS covers every release file and holds, and
# the one version (the top-level project()'s) is the one that every place
# shows: CHANGELOG.md, the files' names, the Debian packages' fields and
# changelogs, the pkg-config and CMake package files inside the packages and
# the zips, the Windows files' version resources, and an npm package's
# package.json wherever one is.
source "$(dirname "$0")/common.sh"
win32_build=$(cd "$1" && pwd)

cd "$dist" || exit 1
files=$(ls -1 -- *.deb *.zip 2>/dev/null)
[ -n "$files" ] || fail "no release files in $dist"
expect_same "the files in SHA256SUMS" "$files" "$(awk '{ print $2 }' SHA256SUMS 2>/dev/null | sort)"
sha256sum --quiet -c SHA256SUMS || fail "SHA256SUMS does not hold"

for deb in *.deb; do dpkg -x "$deb" "$work/deb"; done
for zip in *.zip; do unzip -q "$zip" -d "$work/zip"; done
cd "$work" || exit 1

# Each place, and the version it shows.
places=()
place() { places+=("$1"$'\t'"$2"); }
place "the top-level project()" "$(sed -n 's/^project([^ ]* VERSION \([^ )]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
place "the native build tree" "$version"
place "the win32 build tree" "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win32_build/CMakeCache.txt")"
place "CHANGELOG.md's latest release" "$(sed -n 's/^## \[\([^]]*\)\].*/\1/p' "$source_dir/CHANGELOG.md" | head -n 1)"
for file in $files; do
    case $file in
    *.deb)
        place "$file (name)" "$(cut -d_ -f2 <<<"$file")"
        place "$file (Version)" "$(dpkg-deb --field "$dist/$file" Version)"
        package=$(dpkg-deb --field "$dist/$file" Package)
        place "$package's changelog.gz" \
            "$(zcat "deb/usr/share/doc/$package/changelog.gz" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')"
        ;;
    *.zip) place "$file (name)" "$(sed -n 's/^.*-\([0-9][^-]*\)-win32\.zip$/\1/p' <<<"$file")" ;;
    esac
done
package_version() { sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$1"; }
for config in deb/usr/lib/cmake/*/*ConfigVersion.cmake zip/*/lib/cmake/*/*ConfigVersion.cmake; do
    place "$config" "$(package_version "$config")"
done
for pc in deb/usr/lib/pkgconfig/*.pc zip/*/lib/pkgconfig/*.pc; do
    place "$pc" "$(sed -n 's/^Version: //p' "$pc")"
done
for binary in zip/*/bin/nelkaconv.dll zip/*/bin/nelkaconv.exe zip/*/bin/quordakit.dll; do
    resource=$(python3 "$source_dir/cmake/version_resource/read_version.py" "$binary")
    place "$binary (file version)" "$(sed -n 's/.*: file \([0-9.]*\)\.0,.*/\1/p' <<<"$resource")"
    place "$binary (FileVersion)" "$(sed -n 's/.*, FileVersion \([^,]*\),.*/\1/p' <<<"$resource")"
    place "$binary (ProductVersion)" "$(sed -n 's/.*, ProductVersion \([^,]*\)$/\1/p' <<<"$resource")"
done
# An npm package that is published (not "private") carries the version too.
published_version='import json, sys
package = json.load(open(sys.argv[1]))
if not package.get("private"):
    print(package.get("version", "none"))'
while IFS= read -r -d '' manifest; do
    npm_version=$(python3 -c "$published_version" "$manifest")
    [ -z "$npm_version" ] || place "${manifest#"$source_dir"/}" "$npm_version"
done < <(find "$source_dir" -name package.json -not -path '*/node_modules/*' -not -path "$source_dir/build/*" -print0)

for entry in "${places[@]}"; do
    printf '  %-72s %s\n' "${entry%%$'\t'*}" "${entry#*$'\t'}"
    expect_same "the version of ${entry%%$'\t'*}" "$version" "${entry#*$'\t'}"
done

finish
