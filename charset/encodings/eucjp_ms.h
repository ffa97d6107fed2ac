// The mapping of glibc iconv's EUC-JP-MS between the JIS charsets and
// Unicode, both ways, and so of this library's euc-jp and iso-2022-jp.
//
// JIS X 0208 rows 1-84 are code page 932's (the Shift_JIS pair of the same
// code, through cp932_tables.h): NEC row 13 included. Where it departs:
// - rows 85-94 are user-defined (U+E000 on, jis_codes.h), where code page
//   932 has the NEC-selected IBM kanji in rows 89-92; those kanji are in JIS
//   X 0212 instead, as are the IBM extensions (rows 83-84 of JIS X 0212);
// - JIS X 0212 by SS3 (0x8F), rows 85-94 user-defined from U+E3AC;
// - the bytes 0x80-0x8D and 0x90-0x9F are the C1 controls U+0080-U+009F;
// - it encodes some code points it never decodes to (EucJpMsOneWay): U+00A5
//   as 0x5C and U+203E as 0x7E, U+2014, U+2016, U+2212, U+301C, U+00A2,
//   U+00A3, U+00AC as the JIS X 0208 forms of their look-alikes, U+00A6 as
//   JIS X 0212 0x2243;
// - a code point that two codes decode to takes the JIS X 0208 one, then the
//   lower code (code page 932's own choice on rows 1-84).
// glibc writes nothing for the tag characters U+E0000-U+E007F; here they
// have no form, like any other code point it lacks.
#ifndef NELKACONV_ENCODINGS_EUCJP_MS_H
#define NELKACONV_ENCODINGS_EUCJP_MS_H

#include "encodings/code_mappings.h"
#include "encodings/cp932_tables.h"
#include "encodings/jis.h"
#include "encodings/jis_codes.h"
#include "encodings/jis_unicode_tables.h"

namespace nelkaconv {

// The code point of a JIS X 0208 cell, or 0 for none.
constexpr char32_t EucJpMsDecodeX0208(int row, int cell) {
    if (row >= FirstUserRow)
        return UserCodePoint(JisPlane::X0208, row, cell);
    unsigned char pair[2] = {static_cast<unsigned char>(row + JisOffset),
                             static_cast<unsigned char>(cell + JisOffset)};
    JisToSjis(pair);
    return Cp932Pairs[pair[0] - (pair[0] < 0xA0 ? 0x81 : 0xC1)][pair[1]];
}

// The code point of a JIS X 0212 cell, or 0 for none.
constexpr char32_t EucJpMsDecodeX0212(int row, int cell) {
    if (row >= FirstUserRow)
        return UserCodePoint(JisPlane::X0212, row, cell);
    return JisX0212Cells[JisX0212RowOf[row - 1]][cell - 1];
}

// The code point of a byte that is a character alone (below 0x80, a C1
// control but SS2 and SS3), or of SS2 and its second byte; 0 for none.
constexpr char32_t EucJpMsDecodeSingle(unsigned char b) {
    return b < 0xA0 && b != EucSs2 && b != EucSs3 ? b : 0;
}

// Code page 932's pair of a code point as an EUC-JP pair, where it lies in
// the rows the two share; 0 for any other.
constexpr EucCode EucJpMsSharedPair(char32_t cp) {
    if (cp >= 0x10000)
        return 0;
    const std::uint16_t sjis = Cp932Blocks[Cp932BlockOf[cp >> 8]][cp & 0xFF];
    unsigned char pair[2] = {static_cast<unsigned char>(sjis >> 8),
                             static_cast<unsigned char>(sjis)};
    SjisToJis(pair);
    const int row = pair[0] - JisOffset, cell = pair[1] - JisOffset;
    return sjis >= 0x100 && row >= 1 && row < FirstUserRow && cell >= 1 && cell <= JisCells
               ? EucPair(JisPlane::X0208, row, cell)
               : 0;
}

// The EUC-JP-MS code of a code point from U+0001 on, or 0 when it has none
// (ASCII is itself and needs no lookup).
constexpr EucCode EucJpMsEncode(char32_t cp) {
    if (cp < 0xA0)
        return EucJpMsDecodeSingle(static_cast<unsigned char>(cp)) == cp ? cp : 0;
    if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast)
        return EucCode(EucSs2) << 8 | (cp - HalfWidthKanaFirst + 0xA1);
    if (const EucCode code = Lookup(EucJpMsOneWay, cp); code != 0)
        return code;
    if (const EucCode code = UserCode(cp); code != 0)
        return code;
    if (const EucCode code = EucJpMsSharedPair(cp); code != 0)
        return code;
    if (const EucCode code = Lookup(JisX0212FromUnicode, cp); code != 0)
        return EucCode(EucSs3) << 16 | code | 0x8080;
    return 0;
}

} // namespace nelkaconv

#endif
