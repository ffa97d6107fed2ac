// JIS X 0208 and JIS X 0212 codes as the Unicode mappings of this folder
// name them, and the user-defined rows that code page 932's heirs map to the
// Private Use Area by arithmetic.
//
// A character of a Japanese charset is held as its EUC-JP bytes read as one
// number (an EucCode): a byte below 0x80 (or a C1 control, in EUC-JP-MS), SS2
// and a half-width katakana (0x8EA1-0x8EDF), a JIS X 0208 pair with the high
// bits set (0xA1A1-0xFEFE), or SS3 and a JIS X 0212 pair (0x8FA1A1-0x8FFEFE).
// Shift_JIS and ISO-2022-JP carry the same characters in other bytes; 0 is
// "no character" (U+0000 is byte 0x00, which needs no lookup).
#ifndef NELKACONV_ENCODINGS_JIS_CODES_H
#define NELKACONV_ENCODINGS_JIS_CODES_H

#include <cstdint>

namespace nelkaconv {

using EucCode = std::uint32_t;

constexpr int JisCells = 94;                    // rows and cells are numbered 1..94
constexpr unsigned char EucSs2 = 0x8E;          // a half-width katakana follows
constexpr unsigned char EucSs3 = 0x8F;          // a JIS X 0212 pair follows
constexpr unsigned char EucOffset = 0xA0;       // row or cell + 0xA0 is its EUC-JP byte
constexpr unsigned char JisOffset = 0x20;       // row or cell + 0x20 is its ISO-2022-JP byte
constexpr char32_t HalfWidthKanaFirst = 0xFF61; // byte 0xA1 of JIS X 0201
constexpr char32_t HalfWidthKanaLast = 0xFF9F;  // byte 0xDF

enum class JisPlane : unsigned char {
    X0208 = 1,
    X0212 = 2,
};

constexpr EucCode EucPair(JisPlane plane, int row, int cell) {
    const EucCode pair = EucCode(row + EucOffset) << 8 | EucCode(cell + EucOffset);
    return plane == JisPlane::X0208 ? pair : EucCode(EucSs3) << 16 | pair;
}

// The rows 85-94 of either plane are user-defined: U+E000-U+E3AB in JIS X
// 0208, U+E3AC-U+E757 in JIS X 0212, 94 code points a row (the 1,880 code
// points code page 932 gives to its lead bytes F0-F9).
constexpr int FirstUserRow = 85;
constexpr int UserRows = 10;
constexpr char32_t FirstUserCodePoint = 0xE000;
constexpr char32_t UserCodePointsPerPlane = UserRows * JisCells;

constexpr char32_t UserCodePoint(JisPlane plane, int row, int cell) {
    return FirstUserCodePoint + (plane == JisPlane::X0212 ? UserCodePointsPerPlane : 0) +
           char32_t(row - FirstUserRow) * JisCells + char32_t(cell - 1);
}

// The code of a user-defined code point, or 0 for any other.
constexpr EucCode UserCode(char32_t cp) {
    if (cp < FirstUserCodePoint || cp >= FirstUserCodePoint + 2 * UserCodePointsPerPlane)
        return 0;
    const int index = int(cp - FirstUserCodePoint);
    const JisPlane plane = index < int(UserCodePointsPerPlane) ? JisPlane::X0208 : JisPlane::X0212;
    const int inPlane = index % int(UserCodePointsPerPlane);
    return EucPair(plane, FirstUserRow + inPlane / JisCells, 1 + inPlane % JisCells);
}

} // namespace nelkaconv

#endif
