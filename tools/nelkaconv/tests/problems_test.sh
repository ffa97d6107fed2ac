#!/usr/bin/env bash
# problems_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# What the command reports about an input's text: each kind of malformed or
# unconvertible character, with the count, the byte offset and the bytes of
# the first, and exit status 1 with the output still written whole; and
# clean texts in every charset, which must report nothing.
source "$(dirname "$0")/common.sh"
make_big

# FROM TO INPUT (printf) | what standard error must hold.
cases=(
    "shift_jis euc-jp a\x81\nb\n|1 malformed or unconvertible character; the first at byte 1: 81 0a (malformed shift_jis)"
    "shift_jis shift_jis a\x81 b|the first at byte 1: 81 20 (malformed shift_jis)"
    "shift_jis euc-jp x\x81\n\x81\n\x81\n|3 malformed or unconvertible characters; the first at byte 1: 81 0a"
    "shift_jis iso-2022-jp a\xfa\x40b\n|the first at byte 1: fa 40 (no form in iso-2022-jp)"
    "shift_jis euc-jp \xf0\x40\n|the first at byte 0: f0 40 (no form in euc-jp)"
    "shift_jis euc-jp a\x80\xfd\xff\n|3 malformed or unconvertible characters; the first at byte 1: 80 (no form in euc-jp)"
    "shift_jis iso-2022-jp \xa0\n|the first at byte 0: a0 (no form in iso-2022-jp)"
    "euc-jp shift_jis x\x8f\xb0\xa1y\n|the first at byte 1: 8f b0 a1 (no form in shift_jis)"
    "euc-jp shift_jis ab\x80c\n|the first at byte 2: 80 (malformed euc-jp)"
    "euc-jp shift_jis \xc6A\n|the first at byte 0: c6 41 (malformed euc-jp)"
    "euc-jp shift_jis \xc6\x8e\xb1\n|the first at byte 0: c6 (malformed euc-jp)"
    "euc-jp shift_jis \x8eA\n|the first at byte 0: 8e 41 (malformed euc-jp)"
    "euc-jp shift_jis \xff\xa1\n|the first at byte 0: ff a1 (malformed euc-jp)"
    "iso-2022-jp shift_jis a\xb1\n|the first at byte 1: b1 (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis a\x1b\$(Db\n|the first at byte 1: 1b 24 28 (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis a\x1b[0m\n|the first at byte 1: 1b 5b 30 (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis \x1b\$B\xc6\xfc\x1b(B\n|the first at byte 3: c6 fc (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis \x1b\$B\x00\x46\x7c\x1b(B\n|the first at byte 3: 00 (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis \x1b\$B\x46\x7c\r\n\x1b(B\n|the first at byte 5: 0d 0a (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis \x1b(I\x31\n\x1b(B\n|the first at byte 4: 0a (malformed iso-2022-jp)"
    "iso-2022-jp shift_jis \x1b\$B\x46\x1b(B\n|the first at byte 3: 46 (malformed iso-2022-jp)"
    # Counts and offsets in bytes of the input, whatever the internal text.
    "euc-jp shift_jis \x8f\xb0\xa1\xc6|the text ends inside a character (1 byte from byte 3)"
    "euc-jp shift_jis ab\x8f\xb0|the text ends inside a character (2 bytes from byte 2)"
    "euc-jp euc-jp \x8f\xb0\xa1\x8f\xb0\xa1\n|2 malformed or unconvertible characters; the first at byte 0: 8f b0 a1"
    "iso-2022-jp shift_jis ab\x1b\$|the text ends inside a character (2 bytes from byte 2)"
    # ESC, SO and SI would act as escapes and shifts in ISO-2022-JP output.
    "shift_jis iso-2022-jp a\x0fb\n|the first at byte 1: 0f (no form in iso-2022-jp)"
    "euc-jp iso-2022-jp \xc6\xfc\x0e\n|the first at byte 2: 0e (no form in iso-2022-jp)"
    "utf-8 iso-2022-jp \xe6\x97\xa5\x1b[1m\n|the first at byte 3, line 1: 1b (no form in iso-2022-jp)"
    "shift_jis iso-2022-jp \x1b[31m\x93\xfa\x1b[0m\n|2 malformed or unconvertible characters; the first at byte 0: 1b"
    # Widening half-width katakana for ISO-2022-JP uses up a sound mark that
    # the katakana before it cannot take (U, a mark after a mark).
    "shift_jis iso-2022-jp \xb1\xde\xb3\xde\xca\xdf\n|2 malformed or unconvertible characters; the first at byte 1: de (a sound mark lost in widening the katakana before it)"
    "shift_jis iso-2022-jp \xde\xde\xb6\xde\n|the first at byte 1: de (a sound mark lost"
    "euc-jp iso-2022-jp \x8e\xb6\x8e\xde\x8e\xb1\x8e\xdf\n|1 malformed or unconvertible character; the first at byte 6: 8e df (a sound mark lost"
    "iso-2022-jp iso-2022-jp \x1b(I\x31\x1b(B\x1b(I\x5e\x1b(B\n|the first at byte 10: 5e (a sound mark lost"
)
check_reports "${cases[@]}"
# Widening on ISO-2022-JP input, with --hankaku: the marks must follow their
# katakana byte for byte.
printf '\x1b(I\x31\x5e\x36\x5e\x1b(B\n' >marks.iso
expect_failure 1 "1 malformed or unconvertible character; the first at byte 4: 5e (a sound mark lost" \
    "a sound mark lost on ISO-2022-JP input" -- -f iso-2022-jp -t shift_jis --hankaku marks.iso
# The marks that join stay joined, and those apart from their katakana stay.
printf '\xb6\xde\xca\xdf\xb1\n\xde\n' | nk -f shift_jis -t iso-2022-jp >joined.iso 2>err ||
    { fail "sound marks that join: status $?"; cat err; }
printf '\x1b$B%%,%%Q%%"\x1b(B\n\x1b$B!+\x1b(B\n' | cmp -s - joined.iso || fail "sound marks did not join"
# From Unicode the transcoder widens a mark that joins nothing on its own
# (U+309B), and loses nothing.
printf '\xef\xbd\xb1\xef\xbe\x9e\n' | nk -f utf-8 -t iso-2022-jp >apart.iso 2>err ||
    { fail "a sound mark apart from UTF-8: status $?"; cat err; }
printf '\x1b$B%%"!+\x1b(B\n' | cmp -s - apart.iso || fail "a sound mark apart from UTF-8 was not widened"

# --omit-invalid leaves out what cannot be converted, and still reports it:
# FROM TO INPUT (printf) | OUTPUT (printf).
omitted=(
    "shift_jis euc-jp a\x81\nb\xf0\x40c\x80\n|a\nbc\n"
    "euc-jp shift_jis \xc6A\x8f\xb0\xa1\xc6\xfc\n|A\x93\xfa\n"
    "shift_jis iso-2022-jp a\x1b[1mb\x0e\n|a[1mb\n"
    "iso-2022-jp shift_jis a\xb1\x1b\$(Db\n|aDb\n"
    "utf-8 shift_jis a\xff\xf0\x9f\x98\x80b\xe3\x81\n|ab\n"
    "utf-8 euc-jp \xe6\x97\xa5\xf0\x9f\x98\x80\n|\xc6\xfc\n"
    "shift_jis utf-8 x\x85\x40y\x81\nz\n|x@y\nz\n"
    "utf-8 iso-2022-jp \xe6\x97\xa5\xed\xa0\x80\n|\x1b\$BF|\x1b(B\n"
)
for case in "${omitted[@]}"; do
    read -r from to input <<<"${case%%|*}"
    printf "$input" | nk -f "$from" -t "$to" --omit-invalid >omitted.out 2>err
    status=$?
    [ "$status" -eq 1 ] && grep -q "standard input: " err || { fail "--omit-invalid $from $input: status $status"; cat err; }
    printf "${case#*|}" | cmp -s - omitted.out || fail "--omit-invalid $from $input: $(od -An -tx1 omitted.out)"
done

# The output is still written whole, by the library's rules.
printf 'a\x81\nb\n' | nk -f shift_jis -t euc-jp >whole.out 2>/dev/null
printf 'a\xa1\xebb\n' | cmp -s - whole.out || fail "a malformed input's output is not the library's"

# Offsets count from the start of the input, across pieces and across the
# stretch of 7-bit text before detection decides.
iconv -f SHIFT_JIS -t EUC-JP big.sjis >big.euc
for from in shift_jis auto; do
    { cat big.sjis; printf 'x\x81\n'; } >late.sjis
    nk -f "$from" -t euc-jp late.sjis >/dev/null 2>err
    grep -qF "the first at byte $(($(stat -c %s big.sjis) + 1)): 81 0a" err ||
        { fail "-f $from: offset after many pieces:"; cat err; }
done
{ yes 'ASCII only, for a while' | head -n 5000; cat big.euc; printf '\xff\n'; } >late.euc
nk late.euc >/dev/null 2>err
grep -qF "the first at byte $(($(stat -c %s late.euc) - 2)), line $(wc -l <late.euc): ff (malformed euc-jp)" err ||
    { fail "offset after a late detection:"; cat err; }

# Clean texts report nothing: the large multi-line text in every charset,
# every JIS X 0208 character and the half-width katakana.
python3 "$here/clean_texts.py" . || exit 1
nk -t iso-2022-jp --hankaku big.sjis >big.iso
declare -A name=([sjis]=shift_jis [euc]=euc-jp [iso]=iso-2022-jp)
for text in big clean; do
    for a in sjis euc iso; do
        for b in sjis euc iso; do
            for flag in "" --hankaku; do
                nk -f "${name[$a]}" -t "${name[$b]}" $flag "$text.$a" >/dev/null 2>err
                status=$?
                [ "$status" -eq 0 ] && [ ! -s err ] ||
                    { fail "$text.$a to ${name[$b]} $flag: status $status"; cat err; }
            done
        done
    done
done

finish "nelkaconv problems"
