#!/usr/bin/env python3
"""Holds the step-by-step Unicode decoders and encoders (charset/reference/),
or CharsetTranscoder through the library (transcoder_filter.cpp, the same
command line), to the codecs whose mappings they follow, over their whole
input space:

- every byte, every byte pair and every SS2 pair and SS3 triple decoded, each
  as a text of its own, in every Japanese charset and mapping: the scalar
  value where the codec decodes the unit, malformed where it refuses it;
- every code point from U+0000 to U+10FFFF encoded alone: the codec's bytes
  where it encodes it, unmappable where it does not;
- the malformed units of a text holding every lead byte before every byte
  (Shift_JIS, EUC-JP), against Python's codecs with the departure of the unit
  rule named in unicode_reference.h, and every code point and malformed
  sequence in UTF-8 and UTF-16, in one call and in pieces;
- every code point in one text encoded in pieces as in one call.

The references: Python's cp932, shift_jis, euc_jp, iso2022_jp, iso2022_jp_1
and iso2022_jp_ext codecs; glibc iconv's EUC-JP-MS (through its C interface);
Node's TextDecoder('euc-jp') where Node is present, for decoding.

    unicode_codecs_test.py [EMULATOR] FILTER
"""
import codecs
import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "encodings"))
from glibc_iconv import Iconv  # noqa: E402

SJIS_LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
EUC_BYTES = range(0xA1, 0xFF)
FAILURES = []


def fail(message):
    if len(FAILURES) < 40:
        print(message)
    FAILURES.append(message)


ICONV = Iconv()


def ms_decode(data):
    out = ICONV.convert("EUC-JP-MS", "UTF-32LE", data)
    return out.decode("utf-32-le") if out else None


def ms_encode(text):
    return ICONV.convert("UTF-32LE", "EUC-JP-MS", text.encode("utf-32-le")) or None


def python_decoder(codec):
    def decode(data):
        try:
            return data.decode(codec)
        except UnicodeDecodeError:
            return None
    return decode


def python_encoder(codec):
    def encode(text):
        try:
            return text.encode(codec)
        except UnicodeEncodeError:
            return None
    return encode


WIDENED = b"widened"  # half-width katakana: the table test holds their widening


def ms_iso2022_image(text):
    """EUC-JP-MS's bytes for one character as ISO-2022-JP carries them."""
    code = ms_encode(text)
    if code is None or (len(code) == 1 and (code[0] >= 0x80 or code[0] in b"\x0e\x0f\x1b")):
        return None
    if len(code) == 1:
        return code
    if code[0] == 0x8E:
        return WIDENED
    if code[0] == 0x8F:
        return b"\x1b$(D" + bytes(b & 0x7F for b in code[1:]) + b"\x1b(B"
    return b"\x1b$B" + bytes(b & 0x7F for b in code) + b"\x1b(B"


def run(filter_command, direction, charset, mode, data, piece=1 << 30):
    result = subprocess.run(filter_command + [direction, charset, mode, str(piece)], input=data,
                            capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit("%s %s %s: the filter failed (%d)" % (direction, charset, mode,
                                                       result.returncode))
    return result.stdout, result.stderr.decode().strip()


def units_results(out):
    results, at = [], 0
    while at < len(out):
        n = out[at] | out[at + 1] << 8
        results.append(out[at + 2:at + 2 + n])
        at += 2 + n
    return results


def decode_units(filter_command, charset, units):
    data = b"".join(bytes([len(u)]) + u for u in units)
    out, _ = run(filter_command, "decode", charset, "units", data)
    return [r.decode("utf-32-le") for r in units_results(out)]


def encode_units(filter_command, charset, code_points):
    data = b"".join(b"\x01" + chr(cp).encode("utf-32-le") for cp in code_points)
    out, _ = run(filter_command, "encode", charset, "units", data)
    return units_results(out)


def sjis_units():
    return [bytes([b]) for b in range(256) if b not in SJIS_LEADS] + \
        [bytes([lead, trail]) for lead in SJIS_LEADS for trail in range(256)]


def euc_units():
    return [bytes([b]) for b in range(256)] + [bytes([0x8E, b]) for b in range(256)] + \
        [bytes([a, b]) for a in EUC_BYTES for b in range(256)] + \
        [bytes([0x8F, a, b]) for a in EUC_BYTES for b in EUC_BYTES]


def jis_units(designation, width):
    if width == 1:
        return [designation + bytes([b]) for b in range(0x21, 0x7F)]
    return [designation + bytes([a, b]) for a in range(0x21, 0x7F) for b in range(0x21, 0x7F)]


def check_decoding(filter_command, charset, units, reference, name):
    got = decode_units(filter_command, charset, units)
    for unit, ours in zip(units, got):
        theirs = reference(unit)
        if theirs is None:
            if "\ufffd" not in ours:
                fail("decode %s %s: %r, %s refuses it" % (charset, unit.hex(" "), ours, name))
        elif ours != theirs:
            fail("decode %s %s: %r, %s %r" % (charset, unit.hex(" "), ours, name, theirs))


def check_encoding(filter_command, charset, reference, name, wrap=lambda b: b):
    code_points = [cp for cp in range(0x110000) if not 0xD800 <= cp < 0xE000]
    got = encode_units(filter_command, charset, code_points)
    geta = wrap(reference("\u3013"))
    for cp, ours in zip(code_points, got):
        theirs = reference(chr(cp))
        if theirs is None:
            theirs = geta  # the mark, counted as unmappable
        if theirs == WIDENED:
            continue
        if cp in (0x0E, 0x0F, 0x1B) and name.startswith("iso2022"):
            # Python's encoders write ESC, SO and SI as they are, where they
            # would act as escapes; here they have no form, as in WHATWG's.
            theirs = geta
        if ours != theirs:
            fail("encode %s U+%04X: %s, %s %s" % (charset, cp, ours.hex(" "), name,
                                                   theirs.hex(" ")))


ISO2022_ESCAPES = {
    "iso2022_jp": [b"(B", b"(J", b"$@", b"$B", b"$(@", b"$(B", b"&@\x1b$B"],
}
ISO2022_ESCAPES["iso2022_jp_1"] = ISO2022_ESCAPES["iso2022_jp"] + [b"$(D"]
ISO2022_ESCAPES["iso2022_jp_ext"] = ISO2022_ESCAPES["iso2022_jp_1"] + [b"(I"]


class Resumed:
    """Python's decoding with one U+FFFD per unit as its codec cuts them, but
    where a unit swallows a byte that can start a character (the byte after
    SS3, after the first byte of an ISO-2022-JP pair, after the longest start
    of an escape that the codec has), the unit ends before it and the byte is
    decoded anew."""

    def __init__(self, codec):
        self.codec = codec
        self.name = "resumed-" + codec
        codecs.register_error(self.name, self)

    def __call__(self, error):
        unit = error.object[error.start:error.end]
        end = error.end
        if self.codec.startswith("iso2022") and len(unit) > 1:
            if unit[0] == 0x1B:
                # A refused escape: its longest start that some escape has.
                end = error.start + max(k for k in range(1, len(unit) + 1)
                                        if any(e.startswith(unit[1:k]) for e in
                                               ISO2022_ESCAPES[self.codec]))
            elif not 0x21 <= unit[1] <= 0x7E:
                end = error.start + 1
        elif len(unit) == 2 and unit[0] == 0x8F and not 0xA1 <= unit[1] <= 0xFE:
            end = error.start + 1
        return "\ufffd", end

    def decode(self, data):
        text = data.decode(self.codec, errors=self.name)
        if self.codec.startswith("iso2022"):
            # Python passes ESC and a byte from 0x80 up as a Latin-1 character.
            text = re.sub("\x1b[\x80-\xff]", "\x1b\ufffd", text)
        return text


def malformed_text(leads, escape=b""):
    """Every lead byte before every byte, each case after a line end (and in
    ISO-2022-JP after its escape): the unit rule at every lead."""
    text = bytearray()
    for lead in leads:
        for b in range(256):
            text += escape + lead + bytes([b]) + b"\n"
    return bytes(text)


def check_stream(filter_command, charset, text, expected, name):
    for piece in (len(text) or 1, 1, 7):
        out, _ = run(filter_command, "decode", charset, "stream", text, piece)
        ours = out.decode("utf-32-le")
        if ours != expected:
            at = next((i for i in range(min(len(ours), len(expected)))
                       if ours[i] != expected[i]), min(len(ours), len(expected)))
            fail("decode %s in pieces of %d: %r at %d, %s %r" % (
                charset, piece, ours[at:at + 6], at, name, expected[at:at + 6]))


NODE_DECODER = """
const data = require('fs').readFileSync(0);
const decoder = new TextDecoder('euc-jp');
const out = [];
for (let at = 0; at < data.length; at += 1 + data[at])
    out.push(decoder.decode(data.subarray(at + 1, at + 1 + data[at])));
process.stdout.write(JSON.stringify(out));
"""


def node_departure(unit):
    """Where Node's TextDecoder('euc-jp') and EUC-JP-MS part: the user rows
    85-94 of both planes (Node: none, or in JIS X 0208 rows 89-92 the
    NEC-selected IBM kanji), IBM's rows 83-84 of JIS X 0212, 8F A2 C3
    (Node U+00A6, EUC-JP-MS U+FFE4), and 8E E0-E2, which Node's decoder
    takes as the cent, pound and not signs."""
    if len(unit) == 2 and unit[0] == 0x8E:
        return 0xE0 <= unit[1] <= 0xE2
    if len(unit) == 2 and unit[0] != 0x8F:
        return unit[0] - 0xA0 >= 85
    if len(unit) == 3:
        return unit[1] - 0xA0 >= 83 or unit == b"\x8f\xa2\xc3"
    return False


def check_node(filter_command, units):
    node = shutil.which("node")
    if node is None:
        print("Node is not here: its TextDecoder('euc-jp') is not compared")
        return
    data = b"".join(bytes([len(u)]) + u for u in units)
    result = subprocess.run([node, "-e", NODE_DECODER], input=data, capture_output=True,
                            check=True)
    theirs = json.loads(result.stdout)
    ours = decode_units(filter_command, "euc-jp-ms", units)
    for unit, a, b in zip(units, ours, theirs):
        # WHATWG takes a first byte and a non-ASCII byte that is not its
        # trail as one unit, Python's codecs and these decoders as two.
        if a != b and not node_departure(unit) and not ("\ufffd" in a and "\ufffd" in b):
            fail("decode euc-jp-ms %s: %r, Node %r" % (unit.hex(" "), a, b))


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = argv[1:]
    sjis, euc = sjis_units(), euc_units()
    check_decoding(command, "cp932", sjis, python_decoder("cp932"), "cp932")
    check_decoding(command, "shift_jis", sjis, python_decoder("shift_jis"), "shift_jis")
    check_decoding(command, "euc-jp-ms", euc, ms_decode, "EUC-JP-MS")
    check_decoding(command, "euc_jp", euc, python_decoder("euc_jp"), "euc_jp")
    check_node(command, euc)

    def euc_image(decode):
        """ISO-2022-JP's pair + 0x8080 is EUC-JP's pair, SS3 before JIS X 0212."""
        def image(unit):
            body = unit[3:] if unit[1:3] != b"$(" else unit[4:]
            if unit.startswith(b"\x1b$(D"):
                return decode(b"\x8f" + bytes(b | 0x80 for b in body))
            if unit.startswith(b"\x1b(I"):
                return decode(b"\x8e" + bytes(b | 0x80 for b in body))
            return decode(bytes(b | 0x80 for b in body))
        return image

    for charset, designations, reference, name in [
            ("iso-2022-jp-ms", [b"\x1b$B", b"\x1b$@", b"\x1b$(D", b"\x1b(I"],
             euc_image(ms_decode), "EUC-JP-MS's image"),
            ("iso2022_jp", [b"\x1b$B", b"\x1b$@", b"\x1b(J"], python_decoder("iso2022_jp"),
             "iso2022_jp"),
            ("iso2022_jp_1", [b"\x1b$B", b"\x1b$(D"], python_decoder("iso2022_jp_1"),
             "iso2022_jp_1"),
            ("iso2022_jp_ext", [b"\x1b$B", b"\x1b(I", b"\x1b$(D"], python_decoder("iso2022_jp_ext"),
             "iso2022_jp_ext")]:
        for designation in designations:
            width = 1 if designation[1:2] == b"(" else 2
            check_decoding(command, charset, jis_units(designation, width), reference, name)

    sjis_leads = [bytes([b]) for b in SJIS_LEADS]
    euc_leads = [bytes([b]) for b in [0x8E, 0x8F] + list(EUC_BYTES)] + \
        [bytes([0x8F, b]) for b in (0xA1, 0xA2, 0xB0, 0xF3, 0xFE)]
    for charset, codec, leads, escape in [
            ("cp932", "cp932", sjis_leads, b""),
            ("shift_jis", "shift_jis", sjis_leads, b""),
            ("euc_jp", "euc_jp", euc_leads, b"")]:
        text = malformed_text(leads, escape)
        check_stream(command, charset, text, Resumed(codec).decode(text), codec)
    # ISO-2022-JP case by case: after ESC passed as a control, Python's
    # codecs take the next escape sequence as text.
    for codec, leads, escape in [
            ("iso2022_jp", [b"\x1b", b"\x1b$", b"\x1b(", b"\x1b$(", b"\x1b&", b"\x1b&@\x1b"],
             b""),
            ("iso2022_jp", [b"\x30", b"\x29", b""], b"\x1b$B"),
            ("iso2022_jp_1", [b"\x1b$(", b"\x22", b"\x30", b""], b"\x1b$(D"),
            ("iso2022_jp_ext", [b"\x1b(", b"\x31", b""], b"\x1b(I")]:
        cases = [escape + lead + bytes([b]) + b"\n" for lead in leads for b in range(256)]
        for case, ours in zip(cases, decode_units(command, codec, cases)):
            theirs = Resumed(codec).decode(case)
            if ours != theirs:
                fail("decode %s %s: %r, %s %r" % (codec, case.hex(" "), ours, codec, theirs))
        text = b"".join(cases)
        whole, _ = run(command, "decode", codec, "stream", text)
        check_stream(command, codec, text, whole.decode("utf-32-le"), "one call")

    utf8_text = "".join(chr(cp) for cp in range(0x110000) if not 0xD800 <= cp < 0xE000)
    for charset in ("utf-8", "utf-16le", "utf-16be"):
        text = utf8_text.encode(charset, "surrogatepass")
        check_stream(command, charset, text, utf8_text, charset)
        out, _ = run(command, "encode", charset, "stream", utf8_text.encode("utf-32-le"))
        if out != text:
            fail("encode %s differs from Python's" % charset)
    bad_utf8 = malformed_text([bytes([b]) for b in range(0x80, 0x100)] +
                              [b"\xe0\xa0", b"\xed\x9f", b"\xf0\x90", b"\xf4\x8f\xbf"])
    check_stream(command, "utf-8", bad_utf8, bad_utf8.decode("utf-8", "replace"), "utf-8")
    bad_utf16 = b"".join(u + v for u in (b"\x00\xd8", b"\x00\xdc", b"A\x00")
                         for v in (b"\x00\xd8", b"\x00\xdc", b"B\x00")) + b"\x00\xd8C"
    check_stream(command, "utf-16le", bad_utf16, bad_utf16.decode("utf-16-le", "replace"),
                 "utf-16-le")

    every_code_point = utf8_text.encode("utf-32-le")
    for charset in ("cp932", "shift_jis", "euc-jp-ms", "euc_jp", "iso-2022-jp-ms-0212",
                    "iso-2022-jp-ms-kana", "iso2022_jp", "iso2022_jp_1", "iso2022_jp_ext"):
        whole, _ = run(command, "encode", charset, "stream", every_code_point)
        for piece in (1, 7):
            out, _ = run(command, "encode", charset, "stream", every_code_point, piece)
            if out != whole:
                at = next((i for i in range(min(len(out), len(whole))) if out[i] != whole[i]),
                          min(len(out), len(whole)))
                fail("encode %s in pieces of %d: %s at %d, one call %s" % (
                    charset, piece, out[at:at + 8].hex(" "), at, whole[at:at + 8].hex(" ")))

    check_encoding(command, "cp932", python_encoder("cp932"), "cp932")
    check_encoding(command, "shift_jis", python_encoder("shift_jis"), "shift_jis")
    check_encoding(command, "euc-jp-ms", ms_encode, "EUC-JP-MS")
    check_encoding(command, "euc_jp", python_encoder("euc_jp"), "euc_jp")
    check_encoding(command, "iso-2022-jp-ms-0212", ms_iso2022_image, "EUC-JP-MS's image")
    check_encoding(command, "iso2022_jp", python_encoder("iso2022_jp"), "iso2022_jp")
    check_encoding(command, "iso2022_jp_1", python_encoder("iso2022_jp_1"), "iso2022_jp_1")
    check_encoding(command, "iso2022_jp_ext", python_encoder("iso2022_jp_ext"), "iso2022_jp_ext")

    print("%d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
