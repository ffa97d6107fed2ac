#!/usr/bin/env bash
# utf8_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# The command and UTF-8: every pair with it on a large text against Python's
# cp932 codec, the charset names and aliases, --list, GNU-style options,
# detection, byte order marks, and the report of replaced characters.
source "$(dirname "$0")/common.sh"
make_big
cp932() { python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("cp932").encode("utf-8"))'; }
cp932 <big.sjis >big.utf-8 || exit 1

# Every pair with UTF-8, both ways.
declare -A flag_to=([shift_jis]="" [euc-jp]="" [iso-2022-jp]=--hankaku [utf-8]="")
for a in euc-jp iso-2022-jp; do
    nk -f shift_jis -t "$a" ${flag_to[$a]} big.sjis >"big.$a" || fail "shift_jis to $a"
done
cp big.sjis big.shift_jis
for a in shift_jis euc-jp iso-2022-jp; do
    nk -f "$a" -t utf-8 "big.$a" >there || fail "$a to utf-8: status $?"
    cmp -s there big.utf-8 || fail "$a to utf-8 differs from the cp932 codec"
    nk -f utf-8 -t "$a" ${flag_to[$a]} big.utf-8 >back || fail "utf-8 to $a: status $?"
    cmp -s back "big.$a" || fail "utf-8 to $a differs from shift_jis to $a"
done

# Every name and alias, in any letter case, and --list.
aliases=(shift_jis:shift_jis SJIS:shift_jis Shift-JIS:shift_jis cp932:shift_jis
    Windows-31J:shift_jis MS_Kanji:shift_jis euc-jp:euc-jp EUCJP:euc-jp euc_jp:euc-jp
    iso-2022-jp:iso-2022-jp JIS:iso-2022-jp ISO2022JP:iso-2022-jp utf-8:utf-8 UTF8:utf-8)
for alias in "${aliases[@]}"; do
    name=${alias%:*} charset=${alias#*:}
    nk -f "$name" -t shift_jis "big.$charset" | cmp -s - big.sjis || fail "-f $name"
    nk -f shift_jis -t "$name" ${flag_to[$charset]} big.sjis | cmp -s - "big.$charset" || fail "-t $name"
done
nk -t utf8 sample.sjis | cmp -s - <(cp932 <sample.sjis) || fail "-t utf8"
nk --list | tr -d '\r' >list || fail "--list: status $?"
cat >list.expected <<'END'
shift_jis       code page 932 (Python cp932); also sjis shift-jis cp932 windows-31j ms_kanji ms932 x-sjis csshiftjis
euc-jp          code page 932's characters (glibc EUC-JP-MS); also eucjp euc_jp euc-jp-ms eucjp-ms x-euc-jp cseucpkdfmtjapanese
iso-2022-jp     code page 932's characters (the pairs of glibc EUC-JP-MS); also jis iso2022jp csiso2022jp
shift_jis-jis   the JIS standard (Python shift_jis)
euc-jp-jis      the JIS standard (Python euc_jp)
iso-2022-jp-jis the JIS standard (Python iso2022_jp)
iso-2022-jp-1   the JIS standard, JIS X 0212 too (Python iso2022_jp_1)
utf-8           Unicode (Python utf-8); also utf8 unicode-1-1-utf-8 unicode11utf8 unicode20utf8 x-unicode20utf8
utf-16le        Unicode (Python utf-16-le); also ucs-2 unicode csunicode iso-10646-ucs-2 unicodefeff
utf-16be        Unicode (Python utf-16-be); also unicodefffe
utf-16          Unicode, by its byte order mark (Python utf-16)
END
cmp -s list.expected list || { fail "--list printed:"; cat list; }
nk -l | tr -d '\r' | cmp -s - list || fail "-l differs from --list"
expect_failure 2 "unknown charset 'utf-9'; known: shift_jis, euc-jp, iso-2022-jp, shift_jis-jis" \
    "an unknown charset" -- --to=utf-9

# GNU-style options: every spelling of an argument, and -- before a file
# whose name looks like an option.
nk -f shift_jis -t utf-8 sample.sjis >expected
for spelling in "--from=shift_jis --to=utf-8 sample.sjis" "--from shift_jis --to utf-8 sample.sjis" \
    "-fshift_jis -tutf-8 sample.sjis" "-t utf-8 sample.sjis -f shift_jis"; do
    nk $spelling | cmp -s - expected || fail "options spelled $spelling"
done
cp sample.sjis ./-t
nk -f shift_jis --to=utf-8 -- -t | cmp -s - expected || fail "-- does not end the options"
expect_failure 2 "option --to needs an argument" "--to without its argument" -- --to
expect_failure 2 "unknown option '--frm=x'" "an unknown long option" -- --frm=x

# Detection: a byte order mark, or a first deciding piece that is valid
# UTF-8 with a multi-byte character; a byte order mark is dropped.
printf '\xef\xbb\xbfplain\n' >bom.txt
printf 'plain \xc3\xa9\n' >one.txt
printf 'caf\xc3\n' >broken.txt
{ yes 'ASCII only, for a while' | head -n 5000; cat big.utf-8; } >late.utf-8
nk --detect big.utf-8 bom.txt one.txt broken.txt late.utf-8 | tr -d '\r' >detected
printf '%s\n' "big.utf-8: utf-8" "bom.txt: utf-8" "one.txt: utf-8" "broken.txt: shift_jis" \
    "late.utf-8: utf-8" | cmp -s - detected || { fail "--detect printed:"; cat detected; }
nk -t shift_jis big.utf-8 | cmp -s - big.sjis || fail "-f auto on UTF-8"
nk -t shift_jis late.utf-8 | cmp -s - <({ yes 'ASCII only, for a while' | head -n 5000; cat big.sjis; }) ||
    fail "-f auto on UTF-8 after 100 KiB of ASCII"
nk bom.txt | cmp -s - <(printf 'plain\n') || fail "a byte order mark was not dropped"
nk -f utf-8 -t utf-8 bom.txt | cmp -s - <(printf 'plain\n') || fail "-f utf-8 kept the byte order mark"
nk --bom -t utf-8 sample.sjis | cmp -s - <(printf '\xef\xbb\xbf'; cp932 <sample.sjis) ||
    fail "--bom wrote no byte order mark"
nk --bom -t utf-8 sample.sjis sample.sjis >twice.utf-8
cmp -s twice.utf-8 <(printf '\xef\xbb\xbf'; cp932 <sample.sjis; cp932 <sample.sjis) ||
    fail "--bom did not write one byte order mark for all inputs"
expect_failure 2 "--bom goes with -t utf-8" "--bom without UTF-8 output" -- --bom -t euc-jp

# Replacements, per input, with their count and the offset of the first;
# the output is still whole.
cases=(
    "utf-8 shift_jis a\xff\xe3\x81\n|2 characters replaced; the first at byte 1, line 1: ff (malformed utf-8)"
    "utf-8 euc-jp abc\xf0\x9f\x98\x80d\n|1 character replaced; the first at byte 3, line 1: f0 9f 98 80 (no form in euc-jp)"
    "utf-8 shift_jis \xed\xa0\x80\n|3 characters replaced; the first at byte 0, line 1: ed (malformed utf-8)"
    "utf-8 shift_jis a\r\nb\rc\n\xe3\x81z\n|the first at byte 7, line 4: e3 81 (malformed utf-8)"
    "shift_jis utf-8 x\x85\x40y\n|1 character replaced; the first at byte 1, line 1: 85 (malformed shift_jis)"
    "shift_jis utf-8 x\n\x81\ny\n|the first at byte 2, line 2: 81 (malformed shift_jis)"
    "euc-jp utf-8 x\xa2\xafy\n|2 characters replaced; the first at byte 1, line 1: a2 (malformed euc-jp)"
    "utf-8 shift_jis ab\xe3\x81|the text ends inside a character (2 bytes from byte 2)"
)
check_reports "${cases[@]}"
printf 'a\xffb\n' | nk -f utf-8 -t shift_jis >whole.out 2>/dev/null
printf 'a\x81\xacb\n' | cmp -s - whole.out || fail "a replaced character's output is not the library's"
{ cat big.utf-8; printf '\xff\n'; } >late-bad.utf-8
nk late-bad.utf-8 >/dev/null 2>err
grep -qF "the first at byte $(stat -c %s big.utf-8), line $(($(wc -l <big.utf-8) + 1)): ff" err ||
    { fail "offset and line of a late replacement:"; cat err; }
cp big.utf-8 clean.utf-8 && cp late-bad.utf-8 bad.utf-8
nk -t shift_jis --in-place clean.utf-8 bad.utf-8 2>err
[ $? -eq 1 ] && grep -q "bad.utf-8 is left as it was" err || { fail "--in-place with replacements:"; cat err; }
cmp -s bad.utf-8 late-bad.utf-8 || fail "--in-place replaced a file with replacements"
cmp -s clean.utf-8 big.sjis || fail "--in-place did not convert the clean UTF-8 file"
nk -t utf-8 big.sjis >/dev/null 2>err && [ ! -s err ] || { fail "clean Shift_JIS to UTF-8 reported:"; cat err; }

finish "nelkaconv utf-8"
