#!/usr/bin/env python3
"""Holds the UTF-8 converters to Python's cp932 codec over their whole input
space: every single byte and every byte pair decoded, every code point from
U+0000 to U+10FFFF encoded, the surrogates' UTF-8-like forms as malformed
input; the text, the replacement count and the bytes held at the end, in one
call and in pieces with the smallest output buffer.

    cp932_codec_test.py FILTER...

FILTER is the nelkaconv_utf8_filter command line, with its emulator if any.
"""
import codecs
import subprocess
import sys

LEADS = set(range(0x81, 0xA0)) | set(range(0xE0, 0xFD))
GETA = "\u3013"  # 81 AC in code page 932


class Counted:
    """An error handler that puts `replacement` for each unit and counts it."""

    def __init__(self, name, replacement):
        self.count = 0
        self.replacement = replacement
        codecs.register_error(name, self)

    def __call__(self, error):
        if isinstance(error, UnicodeDecodeError):
            self.count += 1  # the codec decides the unit, one per call
        else:
            self.count += error.end - error.start
        return self.replacement * (1 if isinstance(error, UnicodeDecodeError)
                                   else error.end - error.start), error.end


def shift_jis_text():
    """Every byte alone, then every lead byte before every byte (and a line
    end, so that a pair that is none shows how its second byte goes on); it
    ends with a lead byte, which is held."""
    text = bytearray(b for b in range(256) if b not in LEADS)
    for lead in sorted(LEADS):
        for trail in range(256):
            text += bytes([lead, trail, 0x0A])
    return bytes(text) + b"\x81"


def utf8_text():
    """Every code point but the surrogates, then each surrogate as the three
    bytes a careless encoder would write, then the start of a sequence,
    which is held."""
    text = "".join(chr(cp) for cp in range(0x110000) if not 0xD800 <= cp < 0xE000)
    surrogates = b"".join(bytes([0xED, 0xA0 | (cp >> 6 & 0x1F), 0x80 | (cp & 0x3F)])
                          for cp in range(0xD800, 0xE000))
    return text.encode("utf-8") + surrogates + b"\xE3\x81"


def expected_utf8(data):
    counted = Counted("nelkaconv-fffd", "\ufffd")
    decoder = codecs.getincrementaldecoder("cp932")(errors="nelkaconv-fffd")
    text = decoder.decode(data, final=False)
    return text.encode("utf-8"), counted.count, len(decoder.getstate()[0])


def expected_sjis(data):
    counted = Counted("nelkaconv-geta", GETA)
    decoder = codecs.getincrementaldecoder("utf-8")(errors="nelkaconv-geta")
    text = decoder.decode(data, final=False)
    held = len(decoder.getstate()[0])
    return text.encode("cp932", errors="nelkaconv-geta"), counted.count, held


def check(filter_command, direction, data, expected):
    failures = 0
    for piece, dst_size in ((len(data), len(data) * 3 + 16), (1, 12), (4093, 97)):
        run = subprocess.run(filter_command + [direction, str(piece), str(dst_size)],
                             input=data, capture_output=True, check=False)
        name = "%s, pieces of %d, dstSize %d" % (direction, piece, dst_size)
        report = run.stderr.decode("ascii", "replace").strip().splitlines()
        if run.returncode != 0 or not report:
            print("%s: the filter failed (%d): %s" % (name, run.returncode, report))
            failures += 1
            continue
        text, replacements, pending = expected
        got = run.stdout
        if got != text:
            at = next((i for i in range(min(len(got), len(text))) if got[i] != text[i]),
                      min(len(got), len(text)))
            print("%s: output differs from the codec's at byte %d: %s, the codec %s"
                  % (name, at, got[at:at + 12].hex(" "), text[at:at + 12].hex(" ")))
            failures += 1
        wanted = "replacements %d pending %d" % (replacements, pending)
        if report[-1] != wanted:
            print("%s: %s, the codec %s" % (name, report[-1], wanted))
            failures += 1
    return failures


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = argv[1:]
    sjis = shift_jis_text()
    utf8 = utf8_text()
    failures = check(command, "out", sjis, expected_utf8(sjis))
    failures += check(command, "in", utf8, expected_sjis(utf8))
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
