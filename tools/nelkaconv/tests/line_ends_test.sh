#!/usr/bin/env bash
# line_ends_test.sh SAMPLE_UTF8 WORK_DIR [RUNNER...] TOOL
#
# --eol in every pair of charsets: CR LF, lone LF and lone CR each become the
# chosen line end, also where a CR LF is cut between two pieces.
source "$(dirname "$0")/common.sh"
make_big

# The line ends rewritten byte by byte: exact on text in any of the three
# charsets, where no byte of a character is a CR or an LF.
rewrite() { python3 -c '
import re, sys
eol = {"lf": b"\n", "crlf": b"\r\n", "cr": b"\r"}[sys.argv[1].lower()]
sys.stdout.buffer.write(re.sub(rb"\r\n|\r|\n", eol, sys.stdin.buffer.read()))' "$1"; }

# Mixed line ends: the sample's lines with CR LF, LF and a lone CR in turn.
python3 -c '
import sys
lines = open("big.sjis", "rb").read().split(b"\n")
ends = [b"\r\n", b"\n", b"\r"]
sys.stdout.buffer.write(b"".join(l + ends[i % 3] for i, l in enumerate(lines)))' >mixed.shift_jis
# One line longer than a piece whose CR LF falls across the pieces' border:
# 65,535 bytes without a line end, then CR at the piece's last byte.
python3 -c '
import sys
kanji = bytes([0x93, 0xFA])
sys.stdout.buffer.write(b"a" + kanji * 32767 + b"\r\n" + kanji + b"\r\n")' >split.shift_jis
declare -A flag_to=([shift_jis]="" [euc-jp]="" [iso-2022-jp]=--hankaku)
for text in mixed split; do
    for a in euc-jp iso-2022-jp; do
        nk -f shift_jis -t "$a" ${flag_to[$a]} "$text.shift_jis" >"$text.$a" || fail "$text to $a"
    done
done
# The split text's CR must still be the last byte of the first piece.
[ "$(head -c 65536 split.shift_jis | tail -c 1 | od -An -tx1)" = " 0d" ] || fail "split.shift_jis is not split"

for text in mixed split; do
    for a in shift_jis euc-jp iso-2022-jp; do
        for b in shift_jis euc-jp iso-2022-jp; do
            nk -f "$a" -t "$b" ${flag_to[$b]} "$text.$a" >kept || fail "$text $a to $b: status $?"
            # (--hankaku widens the katakana of ISO-2022-JP input.)
            [ "$a$b" = iso-2022-jpiso-2022-jp ] || cmp -s kept "$text.$b" ||
                fail "$text $a to $b: --eol=keep changed the text"
            for eol in lf crlf cr LF CrLf; do
                nk -f "$a" -t "$b" ${flag_to[$b]} --eol=$eol "$text.$a" >converted ||
                    fail "$text $a to $b --eol=$eol: status $?"
                rewrite $eol <kept | cmp -s - converted || fail "$text $a to $b --eol=$eol"
            done
        done
    done
done
expect_failure 2 "unknown line end 'lfcr'; known: lf, crlf, cr, keep" "an unknown line end" -- --eol=lfcr

finish "nelkaconv line ends"
