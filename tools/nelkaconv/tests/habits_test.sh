#!/usr/bin/env bash
# habits_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# What users of iconv and nkf expect: the output charset of the user's
# locale (on Windows, of the code page) when -t is not given, nkf's
# switches, and --guess.
source "$(dirname "$0")/common.sh"
make_big
python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("cp932").encode("utf-8"))' \
    <sample.sjis >sample.utf-8
cp sample.sjis sample.shift_jis
iconv -f SHIFT_JIS -t EUC-JP sample.sjis >sample.euc-jp
nk -t iso-2022-jp --hankaku sample.sjis >sample.iso-2022-jp

# VARIABLES (for env) | the charset that -t defaults to.
in_locale() { local vars=$1; shift; env -u LC_ALL -u LC_CTYPE -u LANG $vars "${tool[@]}" "$@"; }
if [ "$windows" -eq 0 ]; then
    # Read from the names, whether or not the machine has the locale.
    cases=(
        "LC_ALL=C.UTF-8|utf-8" "LC_ALL=ja_JP.eucJP|euc-jp" "LC_ALL=ja_JP.SJIS|shift_jis"
        "LC_ALL=ja_JP.utf8@cjknarrow|utf-8" "LANG=ja_JP.EUC-JP|euc-jp"
        "LC_CTYPE=ja_JP.SJIS LANG=ja_JP.eucJP|shift_jis" "LC_ALL=C LANG=ja_JP.eucJP|utf-8"
        "LC_ALL= LANG=ja_JP.SJIS|shift_jis" "LC_ALL=C|utf-8" "LC_ALL=POSIX|utf-8" "|utf-8"
        "LC_ALL=en_US.ISO-8859-1|utf-8"
    )
else
    # Wine takes the ANSI code page from the locale: 932 for Japanese, 1252
    # for English and C, which is no charset of ours.
    cases=("LC_ALL=ja_JP.UTF-8|shift_jis" "LC_ALL=en_US.UTF-8|utf-8" "LC_ALL=C|utf-8")
fi
for case in "${cases[@]}"; do
    vars=${case%|*} charset=${case#*|}
    in_locale "$vars" sample.euc-jp >by-locale || fail "$vars: status $?"
    cmp -s by-locale "sample.$charset" || fail "$vars: the output is not $charset"
    in_locale "$vars" -o by-locale.out sample.euc-jp || fail "$vars -o: status $?"
    cmp -s by-locale.out "sample.$charset" || fail "$vars -o: the output is not $charset"
    in_locale "$vars" -t shift_jis sample.euc-jp | cmp -s - sample.sjis || fail "$vars: -t shift_jis"
done

# nkf's charset switches, and -L. With -x (as with --hankaku) ISO-2022-JP
# output keeps half-width katakana.
declare -A nkf=([w]=utf-8 [s]=shift_jis [e]=euc-jp [j]=iso-2022-jp)
for out in w s e j; do
    for in in W S E J; do
        from=${nkf[$(tr 'A-Z' 'a-z' <<<"$in")]} to=${nkf[$out]}
        nk -$in -$out -x "sample.$from" >nkf.out 2>err || { fail "-$in -$out: status $?"; cat err; }
        cmp -s nkf.out "sample.$to" || fail "-$in -$out -x differs from -f $from -t $to"
    done
done
printf 'a\r\nb\rc\n' >mixed.txt
for switch in u:'a\nb\nc\n' w:'a\r\nb\r\nc\r\n' m:'a\rb\rc\r'; do
    nk -L${switch%%:*} mixed.txt | cmp -s - <(printf "${switch#*:}") || fail "-L${switch%%:*}"
done
expect_failure 2 "unknown line end '-Lx'; known: -Lu (lf), -Lw (crlf), -Lm (cr)" "-Lx" -- -Lx mixed.txt
# -x keeps half-width katakana in ISO-2022-JP output and, unlike --hankaku,
# keeps them from ISO-2022-JP input too.
printf '\xb6\xde\n' >kana.sjis
nk -s -j -x kana.sjis | cmp -s - <(printf '\x1b(I6^\x1b(B\n') || fail "-x widened katakana"
printf '\x1b(I6^\x1b(B\n' | nk -J -s -x | cmp -s - kana.sjis || fail "-x widened ISO-2022-JP input"
printf '\x1b(I6^\x1b(B\n' | nk -J -s --hankaku | cmp -s - <(printf '\x83\x4b\n') ||
    fail "--hankaku did not widen ISO-2022-JP input"
# --overwrite is --in-place.
cp sample.euc-jp over.txt
nk -s --overwrite over.txt && cmp -s over.txt sample.sjis || fail "--overwrite"

# --guess: the charset, a byte order mark and the line ends, as nkf prints them.
printf '\xef\xbb\xbf\xe3\x81\x82\r\n' >bom-crlf.txt
printf 'plain' >no-eol.txt
printf 'a\r' >cr.txt
nk --guess sample.sjis sample.euc-jp bom-crlf.txt mixed.txt no-eol.txt cr.txt - <sample.iso-2022-jp |
    tr -d '\r' >guessed || fail "--guess: status $?"
printf '%s\n' "sample.sjis: shift_jis (LF)" "sample.euc-jp: euc-jp (LF)" "bom-crlf.txt: utf-8 (BOM) (CRLF)" \
    "mixed.txt: undetermined (MIXED NL)" "no-eol.txt: undetermined" "cr.txt: undetermined (CR)" \
    "standard input: iso-2022-jp (LF)" | cmp -s - guessed || { fail "--guess printed:"; cat guessed; }
# A CR LF across the pieces' border is one CRLF.
python3 -c 'import sys; sys.stdout.buffer.write(b"a" * 65535 + b"\r\nb\r\n")' >split.txt
nk --guess split.txt | tr -d '\r' | grep -qx "split.txt: undetermined (CRLF)" || fail "--guess split CR LF"
expect_failure 2 "--guess takes no" "--guess with -s" -- --guess -s sample.sjis

finish "nelkaconv habits"
