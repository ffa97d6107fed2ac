#!/usr/bin/env bash
# tool_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# Runs the nelkaconv tool as a user would: every pair of charsets on a large
# multi-line text, standard input and files, NUL bytes, and each way it can
# fail, with its exit status and message.
source "$(dirname "$0")/common.sh"
make_big

# ISO-2022-JP output: no escape sequence directly followed by another, so
# no piece boundary fell inside a line.
adjacent_escapes() { grep -aqP '\x1b[$(][@BIJ]\x1b' "$1"; }
for flag in --hankaku ""; do
    nk -t iso-2022-jp $flag big.sjis >big.iso || fail "to ISO-2022-JP $flag: status $?"
    adjacent_escapes big.iso && fail "to ISO-2022-JP $flag: an escape sequence directly after another"
    grep -aqP '[\x80-\xff]' big.iso && fail "to ISO-2022-JP $flag: 8-bit bytes"
done

# Every pair and back, through files and through standard input. The flag
# keeps half-width katakana on ISO-2022-JP output; without it they arrive
# half-width on input.
declare -A flag_to=([shift_jis]="" [euc-jp]="" [iso-2022-jp]=--hankaku)
for a in shift_jis euc-jp iso-2022-jp; do
    nk -f shift_jis -t "$a" ${flag_to[$a]} big.sjis >"big.$a" || fail "shift_jis to $a"
done
for a in shift_jis euc-jp iso-2022-jp; do
    for b in shift_jis euc-jp iso-2022-jp; do
        [ "$a" = "$b" ] && continue
        nk -f "$a" -t "$b" ${flag_to[$b]} -o there "big.$a" || fail "$a to $b: status $?"
        nk -f "$b" -t "$a" ${flag_to[$a]} <there >back || fail "$b to $a: status $?"
        cmp -s back "big.$a" || fail "$a to $b and back is not lossless"
        cmp -s there "big.$b" || fail "$a to $b differs from shift_jis to $b"
    done
done

# Detection, for -f auto (the default) and --detect.
nk -t shift_jis "big.euc-jp" >auto.sjis && cmp -s auto.sjis big.sjis || fail "auto detection of EUC-JP"
nk -t shift_jis "big.iso-2022-jp" >auto.sjis && cmp -s auto.sjis big.sjis || fail "auto detection of ISO-2022-JP"
printf 'plain\n' >ascii.txt
nk --detect big.shift_jis big.euc-jp big.iso-2022-jp ascii.txt - <big.euc-jp >detected || fail "--detect: status $?"
printf '%s\n' "big.shift_jis: shift_jis" "big.euc-jp: euc-jp" "big.iso-2022-jp: iso-2022-jp" \
    "ascii.txt: undetermined" "standard input: euc-jp" | tr -d '\r' >expected
tr -d '\r' <detected | cmp -s - expected || { fail "--detect printed:"; cat detected; }

# The command's own choice goes beyond the library's detection: Shift_JIS
# that opens with half-width katakana (also a valid EUC-JP kanji pair),
# and escape sequences that designate nothing, such as terminal colours.
printf '\xc3\xbd\xc4 \xc3\xde\xb0\xc0\n' >kana.sjis
printf '\x1b[31m\x93\xfa\x96\x7b\x1b[0m\n' >colour.sjis
printf '\x1b[1mbold\x1b[0m\n' >colour.txt
nk --detect kana.sjis colour.sjis colour.txt | tr -d '\r' >detected || fail "--detect: status $?"
printf '%s\n' "kana.sjis: shift_jis" "colour.sjis: shift_jis" "colour.txt: undetermined" |
    cmp -s - detected || { fail "--detect printed:"; cat detected; }
nk -t euc-jp kana.sjis >kana.euc || fail "half-width katakana: status $?"
printf '\x8e\xc3\x8e\xbd\x8e\xc4 \x8e\xc3\x8e\xde\x8e\xb0\x8e\xc0\n' | cmp -s - kana.euc ||
    fail "Shift_JIS opening with half-width katakana taken for EUC-JP"
# A piece of half-width katakana alone, in runs of even length, is also
# EUC-JP pairs; as EUC-JP they would be kanji without kana, so it is
# Shift_JIS. EUC-JP hiragana in the same bytes stays EUC-JP.
python3 -c '
import sys
line = ("\uff71\uff72\uff73\uff74\uff75\uff76\uff77\uff78\uff79\uff7a" * 4 + "\uff7b\uff7c\uff7d\uff7e\n").encode("cp932")
sys.stdout.buffer.write(line * 1500 + "\u6f22\u5b57\u304b\u306a\n".encode("cp932"))' >even-kana.sjis
printf '\xa4\xa2\xa4\xa4\xa4\xa6 \xb0\xa1\n' >hiragana.euc
nk --detect even-kana.sjis hiragana.euc | tr -d '\r' >detected || fail "--detect: status $?"
printf '%s\n' "even-kana.sjis: shift_jis" "hiragana.euc: euc-jp" | cmp -s - detected ||
    { fail "--detect printed:"; cat detected; }
nk -t euc-jp even-kana.sjis >/dev/null || fail "even runs of half-width katakana: status $?"
nk -t euc-jp colour.sjis >colour.euc || fail "colour codes: status $?"
printf '\x1b[31m\xc6\xfc\xcb\xdc\x1b[0m\n' | cmp -s - colour.euc ||
    fail "Shift_JIS with colour codes taken for ISO-2022-JP"
nk colour.txt | cmp -s - colour.txt || fail "ASCII with colour codes changed"

# An input that opens with more than a piece of ASCII is detected all the same.
yes 'ASCII only, for a while' | head -n 5000 >late.sjis # 120,000 bytes
cp late.sjis late.euc
cat big.euc-jp >>late.euc
cat big.sjis >>late.sjis
nk -t shift_jis late.euc | cmp -s - late.sjis || fail "EUC-JP after 100 KiB of ASCII not detected"
nk --detect late.euc | tr -d '\r' | grep -qx "late.euc: euc-jp" || fail "--detect after 100 KiB of ASCII"

# One line longer than a piece still converts losslessly.
tr '\n' ' ' <big.sjis >long.sjis
nk -t iso-2022-jp --hankaku long.sjis | nk -f iso-2022-jp -t shift_jis >long.back || fail "long line: status $?"
cmp -s long.back long.sjis || fail "a line longer than a piece is not lossless"
# It is cut where the text is ASCII, so ISO-2022-JP output holds no
# ESC ( B ESC $ B at the pieces' borders.
nk -t euc-jp long.sjis >long.euc || fail "long line to EUC-JP: status $?"
for flag in --hankaku ""; do
    nk -t iso-2022-jp $flag long.sjis >long.iso || fail "long line to ISO-2022-JP $flag: status $?"
    adjacent_escapes long.iso && fail "long line to ISO-2022-JP $flag: escapes at a piece border"
    nk -f euc-jp -t iso-2022-jp $flag long.euc >long.iso || fail "long EUC-JP line: status $?"
    adjacent_escapes long.iso && fail "long EUC-JP line to ISO-2022-JP $flag: escapes at a piece border"
done

# A piece cut by text without ASCII never falls between a half-width
# katakana and its sound mark, which the widening joins: in each charset,
# 64 KiB of A with KA and its voiced mark across the piece's end end in GA.
ga=' 25 2c 1b 28 42'
kana_across() { # FROM FLAG PYTHON-BYTES
    python3 -c "import sys; sys.stdout.buffer.write($3)" >across.in
    nk -f "$1" -t iso-2022-jp $2 across.in >across.out || fail "kana across a piece from $1: status $?"
    [ "$(tail -c 5 across.out | od -An -tx1)" = "$ga" ] ||
        fail "kana across a piece from $1 $2: $(tail -c 5 across.out | od -An -tx1)"
}
for count in 65535 65534; do
    kana_across shift_jis "" "b'\xb1' * $count + b'\xb6\xde'"
done
kana_across utf-8 "" "('\uff71' * 21844 + '\uff76\uff9e').encode()"
kana_across euc-jp "" "b'\x8e\xb1' * 32767 + b'\x8e\xb6\x8e\xde'"
kana_across iso-2022-jp --hankaku "b'\x1b(I' + b'\x31' * 65532 + b'\x36\x5e\x1b(B'"

# NUL bytes and every other byte survive; the charset names ignore case.
printf 'a\0b\x93\xfa\0\r\n' | nk -f SHIFT_JIS -t EUC-JP >nul.out || fail "NUL bytes: status $?"
printf 'a\0b\xc6\xfc\0\r\n' | cmp -s - nul.out || fail "NUL bytes did not survive"

expect_failure 2 "unknown charset 'utf-32'; known: shift_jis, euc-jp, iso-2022-jp, shift_jis-jis, euc-jp-jis, iso-2022-jp-jis, iso-2022-jp-1, utf-8, utf-16le, utf-16be, utf-16" "unknown TO" -- -t utf-32
expect_failure 2 "unknown charset 'shift-jiz'" "unknown FROM" -- -f shift-jiz
expect_failure 2 "unknown option '-q'" "unknown option" -- -q
expect_failure 2 "needs an argument" "missing argument" -- -t
expect_failure 2 "takes no" "--detect with -t" -- --detect -t euc-jp
expect_failure 1 "no-such-file" "missing file" -- no-such-file
printf '\x93\xfa\x93' >cut.sjis
expect_failure 1 "cut.sjis: the text ends inside a character (1 byte from byte 2)" "cut character" -- \
    -f shift_jis -t euc-jp cut.sjis
printf '\x1b$B\x46' >cut.iso
expect_failure 1 "ends inside a character (1 byte from byte 3)" "cut ISO-2022-JP character" -- cut.iso
printf 'ab\x1b$' >cut-escape.iso
expect_failure 1 "(2 bytes from byte 2)" "cut escape sequence" -- -f iso-2022-jp cut-escape.iso
# The other files are still converted after a missing one.
nk -f shift_jis -t euc-jp no-such-file sample.sjis >partial 2>/dev/null
[ $? -eq 1 ] || fail "a missing file among others: status not 1"
nk -f shift_jis -t euc-jp sample.sjis | cmp -s - partial || fail "a missing file stopped the others"

nk --help >help || fail "--help: status $?"
grep -q "Exit status: 0 success; 1" help && grep -q "^2 a usage error" <(tr -d '\r' <help) ||
    fail "--help does not document the exit status"
nk --version | grep -q "^nelkaconv [0-9]" || fail "--version"
# The manual page beside the program renders cleanly and names every option
# and exit status that --help names.
manual=$(dirname "${tool[-1]}")/nelkaconv.1
if [ "$windows" -eq 0 ] && command -v man >/dev/null; then
    MANWIDTH=200 man --warnings -l "$manual" 2>manual.err | col -b >manual.txt
    [ -s manual.txt ] && [ ! -s manual.err ] || { fail "the manual page:"; cat manual.err; }
    for option in $(tr -d '\r' <help | grep -o -- '--[a-z][a-z-]*' | sort -u) 128+N; do
        grep -qF -- "$option" manual.txt || fail "the manual page does not name $option"
    done
fi

if [ "$windows" -eq 0 ]; then
    expect_failure 1 "writing /dev/full: No space left on device" "full disk" -- -o /dev/full big.sjis
    # A closed pipe ends the command quietly by SIGPIPE, as it ends cat.
    nk -t utf-8 big.sjis 2>err | head -c 10 >/dev/null
    [ "${PIPESTATUS[0]}" -eq 141 ] || fail "a closed pipe: status ${PIPESTATUS[0]}"
    [ ! -s err ] || { fail "a closed pipe was reported:"; cat err; }
else
    # Windows has no SIGPIPE: a closed pipe is a failed write, said as such.
    nk big.sjis 2>err | head -c 10 >/dev/null
    [ "${PIPESTATUS[0]}" -eq 1 ] || fail "closed pipe: status ${PIPESTATUS[0]}"
    grep -q "writing standard output: Broken pipe" err || { fail "closed pipe not said:"; cat err; }
fi
# A directory in place of a file, in the same words on every platform.
mkdir -p folder
expect_failure 1 "folder: Is a directory" "a directory as input" -- folder
nk <folder >/dev/null 2>err
[ $? -eq 1 ] && grep -q "reading standard input: Is a directory" err ||
    { fail "a directory as standard input:"; cat err; }
expect_failure 1 "folder: Is a directory" "a directory as output" -- -o folder sample.sjis

finish "nelkaconv tool"
