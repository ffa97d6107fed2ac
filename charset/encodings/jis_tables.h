// The JIS X 0208 arithmetic of jis.h as tables, for the converters' inner
// loops: loads in place of the branches on both bytes, which text takes
// either way at random. The tables are made from the arithmetic at compile
// time, so jis.h stays the definition; a test holds each of them to it over
// every pair it answers for.
#ifndef NELKACONV_ENCODINGS_JIS_TABLES_H
#define NELKACONV_ENCODINGS_JIS_TABLES_H

#include "encodings/jis.h"

#include <array>
#include <cstring>

namespace nelkaconv {

// Shift_JIS to JIS: j1 depends on the lead byte and on whether the second
// byte is of the even row (above 0x9E), which adds one to it in both halves
// of the lead bytes; j2 depends on the second byte alone.
struct SjisToJisTable {
    std::array<unsigned char, 256> oddRow;  // j1, by lead byte, for s2 <= 0x9E
    std::array<unsigned char, 256> evenRow; // 1 for s2 > 0x9E, else 0
    std::array<unsigned char, 256> cell;    // j2, by second byte
};

inline constexpr SjisToJisTable SjisToJisBytes = [] {
    SjisToJisTable t{};
    for (int b = 0; b < 256; ++b) {
        unsigned char odd[2] = {byte(b), 0x40};
        SjisToJis(odd);
        t.oddRow[b] = odd[0];
        unsigned char pair[2] = {0x81, byte(b)};
        SjisToJis(pair);
        t.cell[b] = pair[1];
        t.evenRow[b] = b > 0x9E ? 1 : 0;
    }
    return t;
}();

// The pair SjisToJis makes of s1, s2.
constexpr void SjisToJisByTable(unsigned char s1, unsigned char s2, unsigned char *jis) {
    jis[0] = byte(SjisToJisBytes.oddRow[s1] + SjisToJisBytes.evenRow[s2]);
    jis[1] = SjisToJisBytes.cell[s2];
}

// JIS to Shift_JIS for the codes whose bytes are both below 0x80 (EUC-JP's
// with the high bits cleared, and every JIS X 0208 code), indexed by
// 128 * j1 + j2: one load for the whole character. 32 KiB, of which a text
// touches the rows of the characters it uses, each row 256 bytes together.
inline constexpr std::array<std::array<unsigned char, 2>, 128 * 128> Jis7ToSjisTable = [] {
    std::array<std::array<unsigned char, 2>, 128 * 128> t{};
    for (int j2 = 0; j2 < 128; ++j2) {
        for (int j1 = 0; j1 < 128; ++j1) {
            unsigned char pair[2] = {byte(j1), byte(j2)};
            JisToSjis(pair);
            t[128 * j1 + j2] = {pair[0], pair[1]};
        }
    }
    return t;
}();

// The pair JisToSjis makes of j1, j2, both below 0x80, written to sjis.
inline void Jis7ToSjis(unsigned char j1, unsigned char j2, unsigned char *sjis) {
    std::memcpy(sjis, Jis7ToSjisTable[128 * j1 + j2].data(), 2);
}

} // namespace nelkaconv

#endif
