// JIS X 0208 code arithmetic: the Shift_JIS representation of a JIS X 0208
// code and back.
//
// Shift_JIS folds the 94x94 JIS X 0208 table into lead bytes that each cover
// two consecutive rows: second bytes 0x40-0x9E (0x7F skipped) are the 94 cells
// of the odd row, 0x9F-0xFC those of the even row. EUC-JP carries the JIS code
// with the high bit of both bytes set, ISO-2022-JP as it is after ESC $ B.
//
// Both functions rewrite a code pair in place, lead byte first. Neither tests
// its input: every byte value goes through the same formulas, and all
// arithmetic is on bytes, modulo 256.
#ifndef NELKACONV_ENCODINGS_JIS_H
#define NELKACONV_ENCODINGS_JIS_H

namespace nelkaconv {

constexpr unsigned char byte(int v) {
    return static_cast<unsigned char>(v);
}

// Without branches: the rows of a text come in no order a predictor could
// follow. A second byte above 0x9E is the even row's cell, 0x5E further on.
constexpr void SjisToJis(unsigned char *pair) {
    const unsigned s1 = pair[0], s2 = pair[1];
    const unsigned evenRow = s2 > 0x9E;
    pair[0] = byte(static_cast<int>(2 * s1 + (s1 <= 0x9F ? 0x1F : 0x9F) + evenRow));
    pair[1] = byte(static_cast<int>(s2 - 0x1F - (s2 >= 0x80) - evenRow * 0x5E));
}

constexpr void JisToSjis(unsigned char *pair) {
    const unsigned char j1 = pair[0];
    const unsigned char j2 = pair[1];
    if (j1 & 1) {
        const unsigned char t = byte(j2 + 0x1F);
        pair[1] = t < 0x7F ? t : byte(t + 1);
    } else {
        pair[1] = byte(j2 + 0x7E);
    }
    const unsigned char half = byte(j1 + 1) >> 1;
    pair[0] = byte(j1 <= 0x5E ? half + 0x70 : half + 0xB0);
}

} // namespace nelkaconv

#endif
