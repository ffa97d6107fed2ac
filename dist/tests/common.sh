# Sourced by the release files' tests: the folder of release files, the
# version they must carry, a work folder of the test's own, and the checks
# they share.
#
# SCRIPT DIST_DIR BUILD_DIR WORK_DIR [ARG...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
dist=$(cd "$1" && pwd) build=$(cd "$2" && pwd) work=$3
shift 3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
sample=$source_dir/tools/demo/sample_ja.txt

rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
    [ "$failures" -eq 0 ] && echo "all checks passed" || echo "$failures failed"
    [ "$failures" -eq 0 ]
}

# expect_listed WHAT LISTING ENTRY...: each entry is a line of the listing.
expect_listed() {
    local what=$1 listing=$2 entry
    shift 2
    for entry in "$@"; do
        grep -qxF -- "$entry" <<<"$listing" || fail "$what lacks $entry"
    done
}

# expect_same WHAT EXPECTED ACTUAL
expect_same() {
    [ "$2" = "$3" ] || fail "$1 is '$3', not '$2'"
}
