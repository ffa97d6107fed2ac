#!/usr/bin/env python3
"""Writes charset/encodings/jis_unicode_tables.h, the tables that the
EUC-JP-MS mapping and the JIS standard's convention need beside code page
932's, from glibc iconv's EUC-JP-MS converter and Python's euc_jp,
shift_jis, iso2022_jp and iso2022_jp_1 codecs.

    jis_unicode_tables.py OUTPUT     write the tables
    jis_unicode_tables.py --check FILE
                                     exit 1 unless FILE is what the codecs give

Before writing, it checks that the rules of eucjp_ms.h and jis_convention.h
(mirrored below), with these tables, give what the converters give for every
EUC-JP unit and every code point; it refuses to write anything else.
"""
import codecs
import platform
import sys

from glibc_iconv import Iconv

CELLS = 94
USER_ROWS = range(85, 95)  # the user-defined rows, U+E000 on, in both planes
JIS_ABSENT_0208 = {13} | set(USER_ROWS)  # code page 932's NEC row and the user rows
JIS_LAST_0212_ROW = 82  # above it, only EUC-JP-MS's IBM and user rows


ICONV = Iconv()


def ms_decode(data):
    out = ICONV.convert("EUC-JP-MS", "UTF-32BE", data)
    if out is None or len(out) != 4:
        return None
    return int.from_bytes(out, "big")


def ms_encode(cp):
    out = ICONV.convert("UTF-32BE", "EUC-JP-MS", cp.to_bytes(4, "big"))
    return out or None  # glibc writes nothing for the tag characters U+E0000-E007F


def py_decode(codec, data):
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def py_encode(codec, cp):
    try:
        return chr(cp).encode(codec)
    except UnicodeEncodeError:
        return None


def code_points():
    return (cp for cp in range(0x110000) if not 0xD800 <= cp < 0xE000)


def cells():
    return ((row, cell) for row in range(1, 95) for cell in range(1, 95))


def euc(row, cell):
    return bytes([0xA0 + row, 0xA0 + cell])


def user_code_point(plane, row, cell):
    return 0xE000 + (plane - 1) * 940 + (row - 85) * CELLS + cell - 1


def sjis_to_jis(s1, s2):
    if s2 <= 0x9E:
        j1 = 2 * s1 + 0x1F if s1 <= 0x9F else 2 * s1 - 0x61
        j2 = s2 - 0x1F if s2 < 0x80 else s2 - 0x20
    else:
        j1 = 2 * s1 + 0x20 if s1 <= 0x9F else 2 * s1 + 0xA0
        j2 = s2 - 0x7E
    return (j1 & 0xFF) - 0x20, (j2 & 0xFF) - 0x20


def jis_to_sjis(row, cell):
    j1, j2 = row + 0x20, cell + 0x20
    s2 = (j2 + 0x1F + (j2 + 0x1F >= 0x7F)) if j1 & 1 else j2 + 0x7E
    s1 = ((j1 + 1) >> 1) + (0x70 if j1 <= 0x5E else 0xB0)
    return bytes([s1, s2])


def cp932_decode(row, cell):
    return py_decode("cp932", jis_to_sjis(row, cell))


def gather():
    """What the converters give: each plane's cells, and every code point's
    encoding, EUC-JP-MS's and the JIS codecs'."""
    ms0208 = {rc: ms_decode(euc(*rc)) for rc in cells()}
    ms0212 = {rc: ms_decode(b"\x8f" + euc(*rc)) for rc in cells()}
    jis0208 = {rc: py_decode("euc_jp", euc(*rc)) for rc in cells()}
    jis0212 = {rc: py_decode("euc_jp", b"\x8f" + euc(*rc)) for rc in cells()}
    ms_codes = {cp: ms_encode(cp) for cp in code_points()}
    jis_codes = {cp: py_encode("euc_jp", cp) for cp in code_points()}
    return ms0208, ms0212, jis0208, jis0212, ms_codes, jis_codes


# The rules of eucjp_ms.h and jis_convention.h, with the tables' contents as
# arguments: the generator proves them before it writes the tables.

def rule_ms0208(rc):
    row, cell = rc
    if row in USER_ROWS:
        return user_code_point(1, row, cell)
    return cp932_decode(row, cell)


def rule_ms0212(table, rc):
    row, cell = rc
    if row in USER_ROWS:
        return user_code_point(2, row, cell)
    return table.get(rc)


def lowest_codes(planes):
    """The code each code point takes when decoding gives it from more than
    one: JIS X 0208 before JIS X 0212, then the lower code."""
    inverse = {}
    for plane, decoded in planes:
        for rc in sorted(decoded):
            cp = decoded[rc]
            if cp is not None and cp not in inverse:
                inverse[cp] = (plane, rc)
    return inverse


def euc_bytes(plane, rc):
    return (b"" if plane == 1 else b"\x8f") + euc(*rc)


def rule_ms_encode(oneway, inverse, cp):
    if cp < 0x80 or (0x80 <= cp < 0xA0 and cp not in (0x8E, 0x8F)):
        return bytes([cp])
    if 0xFF61 <= cp <= 0xFF9F:
        return bytes([0x8E, cp - 0xFF61 + 0xA1])
    if cp in oneway:
        return oneway[cp]
    if cp in inverse:
        return euc_bytes(*inverse[cp])
    return None


def rule_jis_decode(departures, ms_value, absent, rc):
    if rc in departures:
        return departures[rc]
    return None if absent(rc) else ms_value(rc)


def rule_jis_encode(oneway, ms_code, jis_decode_code, cp):
    """The JIS convention encodes a code point as EUC-JP-MS does when its own
    decoding gives that code point back; its one-way codes come first."""
    if cp in oneway:
        return oneway[cp]
    code = ms_code(cp)
    if code is None or jis_decode_code(code) != cp:
        return None
    return code


def build():
    ms0208, ms0212, jis0208, jis0212, ms_codes, jis_codes = gather()
    for rc in cells():
        assert ms0208[rc] == rule_ms0208(rc), ("EUC-JP-MS row departs from code page 932", rc)
    table0212 = {rc: cp for rc, cp in ms0212.items() if cp is not None and rc[0] not in USER_ROWS}
    for rc in cells():
        assert ms0212[rc] == rule_ms0212(table0212, rc), ("user row", rc)
    for rc, cp in table0212.items():
        assert cp < 0x10000, "JIS X 0212 decodes to the BMP only"

    inverse = lowest_codes([(1, ms0208), (2, ms0212)])
    ms_oneway = {}
    for cp, code in ms_codes.items():
        if code != rule_ms_encode({}, inverse, cp):
            assert code is not None, ("EUC-JP-MS decodes U+%04X but does not encode it" % cp)
            ms_oneway[cp] = code
    for cp, code in ms_codes.items():
        assert code == rule_ms_encode(ms_oneway, inverse, cp), hex(cp)

    def jis_absent_0208(rc):
        return rc[0] in JIS_ABSENT_0208

    def jis_absent_0212(rc):
        return rc[0] > JIS_LAST_0212_ROW

    dep0208 = {rc: cp for rc, cp in jis0208.items()
               if cp != rule_jis_decode({}, rule_ms0208, jis_absent_0208, rc)}
    dep0212 = {rc: cp for rc, cp in jis0212.items()
               if cp != rule_jis_decode({}, lambda rc: rule_ms0212(table0212, rc),
                                        jis_absent_0212, rc)}
    for departures in (dep0208, dep0212):
        assert all(cp is not None for cp in departures.values()), "absent rows are whole"

    def jis_decode_code(code):
        if len(code) == 1:
            return code[0] if code[0] < 0x80 else None
        if code[0] == 0x8E:
            return 0xFF61 + code[1] - 0xA1
        plane, pair = (2, code[1:]) if code[0] == 0x8F else (1, code)
        rc = (pair[0] - 0xA0, pair[1] - 0xA0)
        if plane == 1:
            return rule_jis_decode(dep0208, rule_ms0208, jis_absent_0208, rc)
        return rule_jis_decode(dep0212, lambda rc: rule_ms0212(table0212, rc),
                               jis_absent_0212, rc)

    ms_code = lambda cp: rule_ms_encode(ms_oneway, inverse, cp)
    jis_oneway = {}
    for cp, code in jis_codes.items():
        if code != rule_jis_encode({}, ms_code, jis_decode_code, cp):
            assert code is not None, ("the JIS convention loses U+%04X" % cp)
            jis_oneway[cp] = code
    for cp, code in jis_codes.items():
        assert code == rule_jis_encode(jis_oneway, ms_code, jis_decode_code, cp), hex(cp)
    # Shift_JIS carries the same pairs, and its single bytes are ASCII's.
    for rc in cells():
        assert py_decode("shift_jis", jis_to_sjis(*rc)) == jis0208[rc], rc
    for cp in code_points():
        code = jis_codes[cp]
        sjis = py_encode("shift_jis", cp)
        if code is None or len(code) == 3:
            assert sjis is None, hex(cp)
        elif len(code) == 1 or code[0] == 0x8E:
            assert sjis == code[-1:], hex(cp)
        else:
            assert sjis == jis_to_sjis(code[0] - 0xA0, code[1] - 0xA0), hex(cp)

    encode0212 = sorted((cp, (rc[0] + 0x20) << 8 | (rc[1] + 0x20))
                        for cp, (plane, rc) in lowest_codes([(2, table0212)]).items())
    return table0212, encode0212, ms_oneway, dep0208, dep0212, jis_oneway


def code_of(data):
    """An EUC-JP code as a number: one byte, SS2 pair, pair, SS3 triple."""
    return int.from_bytes(data, "big")


def lines(values, per_line):
    return ["    " + ", ".join(values[i:i + per_line]) + "," for i in range(0, len(values), per_line)]


def source():
    table0212, encode0212, ms_oneway, dep0208, dep0212, jis_oneway = build()
    rows = sorted({row for row, _ in table0212})
    out = [
        "// Generated by charset/encodings/jis_unicode_tables.py from glibc iconv's EUC-JP-MS",
        "// and Python's euc_jp codec (Python %s, glibc %s); do not edit. The test"
        % (platform.python_version(), platform.libc_ver()[1]),
        "// nelkaconv.jis_unicode_tables checks that it is what they give today.",
        "#ifndef NELKACONV_ENCODINGS_JIS_UNICODE_TABLES_H",
        "#define NELKACONV_ENCODINGS_JIS_UNICODE_TABLES_H",
        "",
        "#include <cstdint>",
        "",
        "namespace nelkaconv {",
        "",
        "// clang-format off",
        "struct CodeMapping {",
        "    std::uint32_t from;",
        "    std::uint32_t to;",
        "};",
        "struct CodeMapping16 {",
        "    std::uint16_t from;",
        "    std::uint16_t to;",
        "};",
        "",
        "constexpr int JisX0212RowCount = %d;" % (len(rows) + 1),
        "",
        "// Which of JisX0212Cells holds each row of JIS X 0212 (row 1 first); 0,",
        "// the empty row, for the rows EUC-JP-MS leaves empty and its user rows.",
        "inline constexpr std::uint8_t JisX0212RowOf[94] = {",
    ]
    out += lines([str(rows.index(r) + 1 if r in rows else 0) for r in range(1, 95)], 16)
    out += ["};", "", "inline constexpr std::uint16_t JisX0212Cells[JisX0212RowCount][94] = {",
            "    {},"]
    for row in rows:
        out.append("    // row %d" % row)
        out.append("    {")
        values = ["0x%04X" % table0212.get((row, cell), 0) for cell in range(1, 95)]
        out += ["    " + l for l in lines(values, 12)]
        out.append("    },")
    out += ["};", "",
            "// Each code point JIS X 0212 decodes to, by code point, with its JIS",
            "// code (row + 0x20, cell + 0x20), the lower code where two decode to it.",
            "inline constexpr CodeMapping16 JisX0212FromUnicode[] = {"]
    out += lines(["{0x%04X, 0x%04X}" % m for m in encode0212], 6)
    out += ["};", "",
            "// The code points EUC-JP-MS encodes that it decodes from no code (or",
            "// from another), with their EUC-JP bytes as a number.",
            "inline constexpr CodeMapping EucJpMsOneWay[] = {"]
    out += lines(["{0x%04X, 0x%X}" % (cp, code_of(c)) for cp, c in sorted(ms_oneway.items())], 6)
    out += ["};", "",
            "// The JIS standard's convention where it departs from EUC-JP-MS on a",
            "// cell it has: JIS code, code point.",
            "inline constexpr CodeMapping JisX0208Departures[] = {"]
    out += lines(["{0x%04X, 0x%04X}" % ((r + 0x20) << 8 | (c + 0x20), cp)
                  for (r, c), cp in sorted(dep0208.items())], 6)
    out += ["};", "inline constexpr CodeMapping JisX0212Departures[] = {"]
    out += lines(["{0x%04X, 0x%04X}" % ((r + 0x20) << 8 | (c + 0x20), cp)
                  for (r, c), cp in sorted(dep0212.items())], 6)
    out += ["};", "",
            "// The code points the JIS convention encodes otherwise than EUC-JP-MS",
            "// where it decodes the code back: code point, EUC-JP bytes as a number.",
            "inline constexpr CodeMapping JisConventionCodes[] = {"]
    out += lines(["{0x%04X, 0x%X}" % (cp, code_of(c)) for cp, c in sorted(jis_oneway.items())], 6)
    out += ["};", "// clang-format on", "", "} // namespace nelkaconv", "", "#endif", ""]
    return "\n".join(out)


def main(argv):
    if len(argv) == 2 and not argv[1].startswith("-"):
        with open(argv[1], "w", encoding="utf-8") as f:
            f.write(source())
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            held = f.read()
        # The first lines name the versions; what follows must not differ.
        if held.split("\n")[3:] != source().split("\n")[3:]:
            print("%s is not what the codecs give; run %s %s" % (argv[2], argv[0], argv[2]))
            return 1
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
