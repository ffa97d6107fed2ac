#!/usr/bin/env bash
# names_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# File names outside the ANSI code page: under Wine the command runs with
# code page 1252 (the C.UTF-8 locale, whose names Wine reads as UTF-8), so
# Japanese and Korean names reach it only through the wide command line and
# open only by their wide names.
source "$(dirname "$0")/common.sh"
make_big
iconv -f SHIFT_JIS -t EUC-JP sample.sjis >sample.euc || exit 1
nk() { LC_ALL=C.UTF-8 "${tool[@]}" "$@"; }

for name in テスト 한국어; do
    cp sample.sjis "$name.txt"
    nk -t euc-jp -o "$name-出力.txt" "$name.txt" 2>err || { fail "$name: -o: status $?"; cat err; }
    cmp -s "$name-出力.txt" sample.euc || fail "$name: -o did not convert it"
    nk -t euc-jp --in-place "$name.txt" 2>err || { fail "$name: --in-place: status $?"; cat err; }
    cmp -s "$name.txt" sample.euc || fail "$name: --in-place did not convert it"
    nk --detect "$name.txt" | tr -d '\r' | grep -qx "$name.txt: euc-jp" || fail "$name: --detect"
    nk "$name-無い.txt" 2>err
    [ $? -eq 1 ] && grep -qF "$name-無い.txt: No such file or directory" err ||
        { fail "$name: a missing file not named whole:"; cat err; }
done
[ -z "$(ls -A | grep -e '?' -e 'nelkaconv-')" ] || fail "names were mangled or left: $(ls -A)"

finish "nelkaconv names"
