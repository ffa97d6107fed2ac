// Shift_JIS as Windows code page 932 defines it: which bytes open a
// double-byte character.
//
// A fixed table, not the platform's IsDBCSLeadByte: that answers for the
// system's ANSI code page, which is 932 only on a Japanese system (elsewhere
// it would split every kanji), and Linux has no such call.
#ifndef NELKACONV_ENCODINGS_SJIS_H
#define NELKACONV_ENCODINGS_SJIS_H

#include <array>

namespace nelkaconv {

inline constexpr std::array<bool, 256> LeadByteTable = [] {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return table;
}();

constexpr bool IsLeadByte(unsigned char b) {
    return LeadByteTable[b];
}

// Single bytes 0xA1-0xDF are JIS X 0201 katakana; 0xA0, unassigned, is
// treated as one of them.
constexpr unsigned char FirstHalfWidthKana = 0xA0;
constexpr unsigned char LastHalfWidthKana = 0xDF;

constexpr bool IsHalfWidthKana(unsigned char b) {
    return b >= FirstHalfWidthKana && b <= LastHalfWidthKana;
}

} // namespace nelkaconv

#endif
