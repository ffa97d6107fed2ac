#!/usr/bin/env bash
# unicode_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# The command on the library's transcoder: the pairs with a Unicode form or
# a JIS-convention variant against Python's codecs, what malformed and
# unmappable input become and how they are reported, UTF-16 and its byte
# order mark, binary data, and the options on these pairs.
source "$(dirname "$0")/common.sh"
make_big
py() { python3 -c "import sys; d = sys.stdin.buffer.read(); sys.stdout.buffer.write($1)"; }
py 'd.decode("cp932").encode("utf-8")' <big.sjis >big.utf-8 || exit 1

# The cases the conversion must get right, each as the reference codec has it:
# FROM TO INPUT (printf) | OUTPUT (printf) | STATUS.
cases=(
    "euc-jp utf-8 abc\xa4\x20x\n|abc\xef\xbf\xbd x\n|1"
    "euc-jp utf-8 \x8f\xb0\xa1|\xe4\xb8\x82|0"
    "euc-jp utf-8 \xa1\xc1|\xef\xbd\x9e|0"
    "euc-jp-jis utf-8 \xa1\xc1|\xe3\x80\x9c|0"
    "eucjp-ms utf-8 \x8f\xa2\xb7|\xef\xbd\x9e|0"
    "utf-8 euc-jp \xe3\x80\x9c\xef\xbd\x9e|\xa1\xc1\xa1\xc1|0"
    "utf-8 euc-jp \xe4\xb8\x82|\x8f\xb0\xa1|0"
    "shift_jis-jis utf-8 \x81\x60|\xe3\x80\x9c|0"
    "shift_jis utf-8 \x81\x60|\xef\xbd\x9e|0"
    "utf-8 shift_jis-jis \xef\xbd\x9e\n|\x81\xac\n|1"
    "iso-2022-jp-jis utf-8 \x1b(J\x5c\x7e\x1b(B|\xc2\xa5\xe2\x80\xbe|0"
    "iso-2022-jp-1 utf-8 \x1b\$(D\x30\x21\x1b(B|\xe4\xb8\x82|0"
    "utf-8 iso-2022-jp-1 \xe4\xb8\x82|\x1b\$(D0!\x1b(B|0"
    "utf-8 iso-2022-jp \xe4\xb8\x82|\x1b\$B\x22\x2e\x1b(B|1"
    "utf-8 shift_jis \xf0\x9f\x98\x80|\x81\xac|1"
    "utf-8 utf-16le a\xe3\x81\x82|a\x00\x42\x30|0"
    "utf-8 utf-16be a\xf0\x9f\x98\x80|\x00a\xd8\x3d\xde\x00|0"
    "utf-8 utf-16 a|\xff\xfea\x00|0"
    "utf-16 utf-8 \xfe\xff\x00a|a|0"
    "utf-16 utf-8 \xff\xfea\x00|a|0"
    "utf-16 utf-8 a\x00|a|0"
    "utf-16le utf-8 \xff\xfea\x00|\xef\xbb\xbfa|0"
    "utf-16le utf-8 \x00\xd8a\x00|\xef\xbf\xbda|1"
    "utf-8 utf-8 a\xed\xa0\x80b|a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdb|1"
    "shift_jis euc-jp-jis \x87\x40|\xa2\xae|1"
)
for case in "${cases[@]}"; do
    IFS='|' read -r args expected status <<<"$case"
    read -r from to input <<<"$args"
    printf "$input" | nk -f "$from" -t "$to" >case.out 2>err
    actual=$?
    [ "$actual" -eq "$status" ] || { fail "$from $to $input: status $actual, not $status"; cat err; }
    printf "$expected" | cmp -s - case.out ||
        fail "$from $to $input: $(od -An -tx1 case.out), not $(printf "$expected" | od -An -tx1)"
done

# UTF-8 to UTF-8 is the text itself, not through code page 932.
printf 'テスト 😀 café ¥100 ©\n' >mixed.txt
nk -f utf-8 -t utf-8 mixed.txt >mixed.out 2>err || { fail "utf-8 to utf-8: status $?"; cat err; }
cmp -s mixed.txt mixed.out || fail "utf-8 to utf-8 changed the text"
nk -t utf-8 mixed.txt | cmp -s - mixed.txt || fail "-f auto utf-8 to utf-8 changed the text"

# The sample both ways between each Unicode form and each encoding, as
# Python's codecs have it; cp932's text is in every one of them.
declare -A codec=([shift_jis]=cp932 [utf-16le]=utf-16-le [utf-16be]=utf-16-be
    [euc-jp-jis]=euc_jp [shift_jis-jis]=shift_jis)
jis_text() { # the sample, less what the JIS convention lacks
    py 'd.decode("cp932").encode("shift_jis", "ignore").decode("shift_jis").encode("utf-8")'
}
jis_text <big.sjis >big-jis.utf-8
for name in shift_jis utf-16le utf-16be; do
    py "d.decode('utf-8').encode('${codec[$name]}')" <big.utf-8 >"big.$name"
done
for name in euc-jp-jis shift_jis-jis; do
    py "d.decode('utf-8').encode('${codec[$name]}')" <big-jis.utf-8 >"big.$name"
done
for a in shift_jis utf-8 utf-16le utf-16be; do
    for b in shift_jis utf-8 utf-16le utf-16be; do
        nk -f "$a" -t "$b" "big.$a" >pair.out 2>err || { fail "$a to $b: status $?"; cat err; }
        cmp -s pair.out "big.$b" || fail "$a to $b differs from Python's codecs"
    done
done
for a in euc-jp-jis shift_jis-jis; do
    py 'd.decode("utf-8").encode("utf-16-le")' <big-jis.utf-8 >big-jis.utf-16le
    nk -f "$a" -t utf-16le "big.$a" | cmp -s - big-jis.utf-16le || fail "$a to utf-16le"
    nk -f utf-8 -t "$a" big-jis.utf-8 | cmp -s - "big.$a" || fail "utf-8 to $a"
done
nk -f shift_jis -t utf-16 big.shift_jis | cmp -s - <(printf '\xff\xfe'; cat big.utf-16le) ||
    fail "-t utf-16 wrote no byte order mark and little-endian"
nk -f shift_jis -t utf-16 sample.sjis sample.sjis >twice.utf-16
py 'd.decode("cp932").encode("utf-16-le")' <sample.sjis >sample.utf-16le
cmp -s twice.utf-16 <(printf '\xff\xfe'; cat sample.utf-16le sample.utf-16le) ||
    fail "-t utf-16 did not write one byte order mark for all inputs"

# Detection: UTF-16 by its byte order mark, binary by its NUL bytes; the
# byte order mark is dropped, and binary data is not converted unless -f
# names its encoding.
{ printf '\xff\xfe'; cat big.utf-16le; } >bom.utf-16le
{ printf '\xfe\xff'; cat big.utf-16be; } >bom.utf-16be
printf 'a\0b\n' >zeros.bin
printf 'x\x01y\n' >soh.bin
nk --detect bom.utf-16le bom.utf-16be zeros.bin soh.bin | tr -d '\r' >detected
printf '%s\n' "bom.utf-16le: utf-16le" "bom.utf-16be: utf-16be" "zeros.bin: binary" "soh.bin: binary" |
    cmp -s - detected || { fail "--detect printed:"; cat detected; }
nk --guess bom.utf-16le zeros.bin | tr -d '\r' >guessed
printf '%s\n' "bom.utf-16le: utf-16le (BOM) (LF)" "zeros.bin: binary (LF)" | cmp -s - guessed ||
    { fail "--guess printed:"; cat guessed; }
for order in le be; do
    nk -t utf-8 "bom.utf-16$order" | cmp -s - big.utf-8 || fail "-f auto on UTF-16${order^^}"
done
expect_failure 1 "zeros.bin: binary data" "binary data with -f auto" -- -t utf-8 zeros.bin
nk -f utf-8 -t utf-8 zeros.bin | cmp -s - zeros.bin || fail "-f utf-8 did not convert binary data"
printf 'old\n' >out.txt
expect_failure 1 "out.txt is left as it was, as an input is binary data" "-o with binary data" \
    -- -t utf-8 -o out.txt sample.sjis zeros.bin
printf 'old\n' | cmp -s - out.txt || fail "-o replaced OUT with a binary input's part"
cp zeros.bin kept.bin
nk -t utf-8 --in-place --accept-replacements kept.bin 2>err
[ $? -eq 1 ] && grep -q "kept.bin is left as it was" err || { fail "--in-place on binary data:"; cat err; }
cmp -s kept.bin zeros.bin || fail "--in-place converted binary data"

# Problems: counted by the library, the first with its offset, line, bytes
# and kind.
reports=(
    "euc-jp utf-8 abc\xa4\x20x\n|1 character replaced; the first at byte 3, line 1: a4 (malformed euc-jp)"
    "utf-8 euc-jp a\nb\xf0\x9f\x98\x80\n|1 character replaced; the first at byte 3, line 2: f0 9f 98 80 (no form in euc-jp)"
    "utf-8 shift_jis-jis \xef\xbd\x9e\n|the first at byte 0, line 1: ef bd 9e (no form in shift_jis-jis)"
    "utf-16le utf-8 a\x00\n\x00\x00\xdc|the first at byte 4, line 2: 00 dc (malformed utf-16le)"
    "utf-8 utf-16 x\xff\xfe\n|2 characters replaced; the first at byte 1, line 1: ff (malformed utf-8)"
    "iso-2022-jp-jis utf-8 \x1b\$B\x2d\x21\x1b(B|the first at byte 3, line 1: 2d 21 (malformed iso-2022-jp-jis)"
    "utf-8 utf-8 ab\xe3\x81|the text ends inside a character (2 bytes from byte 2)"
)
check_reports "${reports[@]}"

# The options on the new pairs.
printf 'a\r\nb\n' | nk -f utf-8 -t utf-16le --eol=crlf | cmp -s - <(printf 'a\0\r\0\n\0b\0\r\0\n\0') ||
    fail "--eol on UTF-16 output"
printf 'a\0\r\0\n\0' | nk -f utf-16le -t utf-8 --eol=lf | cmp -s - <(printf 'a\n') ||
    fail "--eol on UTF-16 input"
printf 'a\xffb\xf0\x9f\x98\x80c\n' | nk -f utf-8 -t euc-jp --omit-invalid >omitted.out 2>err
[ $? -eq 1 ] && grep -q "2 characters replaced" err || { fail "--omit-invalid report"; cat err; }
printf 'abc\n' | cmp -s - omitted.out || fail "--omit-invalid: $(od -An -tx1 omitted.out)"
printf 'a\xff\n' | nk -f utf-8 -t utf-16be --omit-invalid >omitted.out 2>/dev/null
printf '\0a\0\n' | cmp -s - omitted.out || fail "--omit-invalid into UTF-16"
printf '\xef\xbd\xb6\n' | nk -f utf-8 -t iso-2022-jp -x | cmp -s - <(printf '\x1b(I6\x1b(B\n') ||
    fail "-x on UTF-8 into ISO-2022-JP"
printf '\xef\xbd\xb6\n' | nk -f utf-8 -t iso-2022-jp | cmp -s - <(printf '\x1b$B%%+\x1b(B\n') ||
    fail "half-width katakana widened into ISO-2022-JP"
cp bom.utf-16le inplace.txt
nk -t shift_jis --in-place inplace.txt 2>err || { fail "--in-place from UTF-16: status $?"; cat err; }
cmp -s inplace.txt big.shift_jis || fail "--in-place did not convert the UTF-16 file"
printf 'a\xff\n' >bad.txt && cp bad.txt bad.orig
nk -f utf-8 -t utf-16 --in-place bad.txt 2>err
[ $? -eq 1 ] && cmp -s bad.txt bad.orig || fail "--in-place replaced a file with problems"
nk -f utf-8 -t utf-16 --in-place --accept-replacements bad.txt 2>err ||
    { fail "--accept-replacements: status $?"; cat err; }
cmp -s bad.txt <(printf '\xff\xfea\0\xfd\xff\n\0') || fail "--accept-replacements did not convert"

finish "nelkaconv unicode"
