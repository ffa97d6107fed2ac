// Code page 932 between Shift_JIS and Unicode, as Python's cp932 codec has
// it: its 9,604 pairs (the NEC and IBM rows and the user-defined area F040-F9FC
// as U+E000-U+E757 among them), its single bytes (0x80 as U+0080, 0xA0 and
// 0xFD-0xFF as U+F8F0-U+F8F3), and the code points it encodes one way only
// (U+301C as 81 60, U+2016 as 81 61, U+2212 as 81 7C, U+00A2, U+00A3, U+00AC).
// The tables are generated from the codec by cp932_tables.py, beside them,
// into cp932_tables.h; a test holds them to it. They hold:
// - Cp932Singles: the code point of each byte that is a character alone
//   (0 for the lead bytes);
// - Cp932Pairs: the code point of each lead byte (a row, in byte order) and
//   second byte, 0 where the codec decodes no character;
// - Cp932Blocks and Cp932BlockOf: the Shift_JIS code of each code point of
//   the Basic Multilingual Plane from U+0080 on, 0 where the codec encodes
//   none, in blocks of 256 code points; identical blocks are stored once
//   (block 0 is the empty one).
#ifndef NELKACONV_ENCODINGS_CP932_H
#define NELKACONV_ENCODINGS_CP932_H

#include "encodings/cp932_tables.h"
#include "encodings/hankaku.h"
#include "encodings/sjis.h"

#include <array>

#include <cstdint>

namespace nelkaconv {

// The code point of a byte that is no lead byte.
constexpr char32_t DecodeSingle(unsigned char b) {
    return Cp932Singles[b];
}

// The code point of a lead byte and the byte after it, or 0 when the codec
// decodes none: then the lead byte alone is a malformed unit, and the byte
// after it starts the next one.
constexpr int RowOf(unsigned char lead) {
    return lead - (lead < 0xA0 ? 0x81 : 0xC1);
}
constexpr char32_t DecodePair(unsigned char lead, unsigned char trail) {
    return Cp932Pairs[RowOf(lead)][trail];
}

// The Shift_JIS code of a code point from U+0080 on (a single byte below
// 0x100, else lead byte * 256 + second byte), or 0 when the codec encodes
// none. ASCII is itself and needs no lookup.
constexpr std::uint16_t EncodeCodePoint(char32_t cp) {
    return cp < 0x10000 ? Cp932Blocks[Cp932BlockOf[cp >> 8]][cp & 0xFF] : 0;
}

// The geta mark as a code, for what has no Shift_JIS form.
constexpr std::uint16_t GetaCode = GetaMark[0] << 8 | GetaMark[1];

// Writes a Shift_JIS code at o; returns its length.
inline int PutSjis(std::uint16_t code, unsigned char *o) {
    if (code < 0x100) {
        o[0] = static_cast<unsigned char>(code);
        return 1;
    }
    o[0] = static_cast<unsigned char>(code >> 8);
    o[1] = static_cast<unsigned char>(code);
    return 2;
}

} // namespace nelkaconv

#endif
