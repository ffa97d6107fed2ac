// The JIS standard's convention between the Japanese charsets and Unicode,
// exactly as Python's shift_jis, euc_jp, iso2022_jp and iso2022_jp_1 codecs
// have it: JIS X 0208 and JIS X 0212 without the vendors' rows, the
// standard's own code points for a few cells, and nothing in the C1 range.
//
// It is EUC-JP-MS's mapping (eucjp_ms.h) where it departs:
// - JIS X 0208 has no row 13 (NEC's symbols) and no rows 85-94; JIS X 0212
//   nothing from row 83 on (IBM's and the user's rows);
// - JisX0208Departures and JisX0212Departures: six JIS X 0208 cells (0x2141
//   is U+301C, not U+FF5E; 0x2142 U+2016, 0x215D U+2212, 0x2171 U+00A2,
//   0x2172 U+00A3, 0x224C U+00AC) and two JIS X 0212 cells (0x2237 U+007E,
//   0x2243 U+00A6);
// - a code point takes EUC-JP-MS's code when the convention decodes that
//   code back to it, and else has none, but for JisConventionCodes: U+00A5
//   as 0x5C and U+203E as 0x7E (in ISO-2022-JP, JIS X 0201 Roman under
//   ESC ( J), which it never decodes to, and U+2116 as JIS X 0212 0x2271,
//   where EUC-JP-MS has it in NEC row 13;
// - only ASCII is a character alone; Shift_JIS adds the half-width katakana.
#ifndef NELKACONV_ENCODINGS_JIS_CONVENTION_H
#define NELKACONV_ENCODINGS_JIS_CONVENTION_H

#include "encodings/code_mappings.h"
#include "encodings/eucjp_ms.h"
#include "encodings/jis_codes.h"
#include "encodings/jis_unicode_tables.h"

namespace nelkaconv {

constexpr int JisNecRow = 13;
constexpr int JisLastX0212Row = 82;

constexpr std::uint32_t JisCode(int row, int cell) {
    return std::uint32_t(row + JisOffset) << 8 | std::uint32_t(cell + JisOffset);
}

constexpr char32_t JisDecodeX0208(int row, int cell) {
    if (const char32_t cp = Lookup(JisX0208Departures, JisCode(row, cell)); cp != 0)
        return cp;
    return row == JisNecRow || row >= FirstUserRow ? 0 : EucJpMsDecodeX0208(row, cell);
}

constexpr char32_t JisDecodeX0212(int row, int cell) {
    if (const char32_t cp = Lookup(JisX0212Departures, JisCode(row, cell)); cp != 0)
        return cp;
    return row > JisLastX0212Row ? 0 : EucJpMsDecodeX0212(row, cell);
}

// The code point of an EucCode under the convention, or 0 for none.
constexpr char32_t JisDecodeCode(EucCode code) {
    if (code < 0x100)
        return code < 0x80 ? code : 0;
    if (code >> 8 == EucSs2)
        return (code & 0xFF) >= 0xA1 && (code & 0xFF) <= 0xDF
                   ? HalfWidthKanaFirst + (code & 0xFF) - 0xA1
                   : 0;
    const int row = int(code >> 8 & 0xFF) - EucOffset, cell = int(code & 0xFF) - EucOffset;
    return code > 0xFFFF ? JisDecodeX0212(row, cell) : JisDecodeX0208(row, cell);
}

// The convention's code of a code point from U+0001 on, or 0 when it has none.
constexpr EucCode JisEncode(char32_t cp) {
    if (const EucCode code = Lookup(JisConventionCodes, cp); code != 0)
        return code;
    const EucCode code = EucJpMsEncode(cp);
    return code != 0 && JisDecodeCode(code) == cp ? code : 0;
}

} // namespace nelkaconv

#endif
