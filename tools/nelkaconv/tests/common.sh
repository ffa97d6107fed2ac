# Sourced by the command's test scripts: their arguments, the work directory
# and the checks they share.
#
# SCRIPT SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL: the runner is Wine's for the
# Windows build.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sample=$1 work=$2
shift 2
tool=("$@")
windows=0
[ $# -gt 1 ] && windows=1

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
nk() { "${tool[@]}" "$@"; }
export LC_ALL=C

expect_failure() { # STATUS PATTERN DESCRIPTION -- ARGS...
    local status=$1 pattern=$2 what=$3 actual
    shift 4
    nk "$@" >/dev/null 2>err </dev/null
    actual=$?
    [ "$actual" -eq "$status" ] || fail "$what: status $actual, not $status"
    grep -qF -- "$pattern" err || { fail "$what: no '$pattern' in:"; cat err; }
}

# Rows of "FROM TO INPUT (printf)|what standard error must hold": each input
# converted must exit 1 and say that, naming the input.
check_reports() {
    local case from to input expected status
    for case in "$@"; do
        read -r from to input <<<"${case%%|*}"
        expected=${case#*|}
        printf "$input" >case.in
        nk -f "$from" -t "$to" case.in >case.out 2>err
        status=$?
        [ "$status" -eq 1 ] || fail "$from $input: status $status, not 1"
        grep -q "^nelkaconv: case.in: " err && grep -qF -- "$expected" err ||
            { fail "$from $input: no '$expected' in:"; cat err; }
    done
}

# The sample, in Shift_JIS, and about 900 KiB of its lines.
make_big() {
    iconv -f UTF-8 -t SHIFT_JIS "$sample" >sample.sjis || exit 1
    cp sample.sjis big.sjis
    for _ in $(seq 11); do cat big.sjis big.sjis >twice && mv twice big.sjis; done
}

finish() {
    [ "$failures" -eq 0 ] && echo "$1: all checks passed"
    exit $((failures > 0))
}
