// Half-width katakana (JIS X 0201, one byte 0xA1-0xDF in Shift_JIS) widened to
// full-width Shift_JIS, joining a voiced or semi-voiced sound mark that follows.
#ifndef NELKACONV_ENCODINGS_HANKAKU_H
#define NELKACONV_ENCODINGS_HANKAKU_H

#include "encodings/sjis.h"

#include <array>

namespace nelkaconv {

using SjisCode = std::array<unsigned char, 2>; // lead byte first

// Row of each byte 0x80-0xFF in the Zenkaku tables: b - 0xA0 for a
// half-width katakana, -1 for any other byte.
inline constexpr std::array<signed char, 128> KanaIndexTable = [] {
    std::array<signed char, 128> table{};
    for (int b = 0x80; b <= 0xFF; ++b)
        table[b - 0x80] = static_cast<signed char>(
            IsHalfWidthKana(static_cast<unsigned char>(b)) ? b - FirstHalfWidthKana : -1);
    return table;
}();

// The usual JIS X 0201 to JIS X 0208 correspondence, by row (byte - 0xA0). The
// sound marks 0xDE and 0xDF become the spacing marks; 0xA0, unassigned in
// JIS X 0201, becomes the full-width space.
inline constexpr std::array<SjisCode, 64> ZenkakuPlainTable = {{
    {0x81, 0x40}, {0x81, 0x42}, {0x81, 0x75}, {0x81, 0x76}, // 　。「」
    {0x81, 0x41}, {0x81, 0x45}, {0x83, 0x92}, {0x83, 0x40}, // 、・ヲァ
    {0x83, 0x42}, {0x83, 0x44}, {0x83, 0x46}, {0x83, 0x48}, // ィゥェォ
    {0x83, 0x83}, {0x83, 0x85}, {0x83, 0x87}, {0x83, 0x62}, // ャュョッ
    {0x81, 0x5B}, {0x83, 0x41}, {0x83, 0x43}, {0x83, 0x45}, // ーアイウ
    {0x83, 0x47}, {0x83, 0x49}, {0x83, 0x4A}, {0x83, 0x4C}, // エオカキ
    {0x83, 0x4E}, {0x83, 0x50}, {0x83, 0x52}, {0x83, 0x54}, // クケコサ
    {0x83, 0x56}, {0x83, 0x58}, {0x83, 0x5A}, {0x83, 0x5C}, // シスセソ
    {0x83, 0x5E}, {0x83, 0x60}, {0x83, 0x63}, {0x83, 0x65}, // タチツテ
    {0x83, 0x67}, {0x83, 0x69}, {0x83, 0x6A}, {0x83, 0x6B}, // トナニヌ
    {0x83, 0x6C}, {0x83, 0x6D}, {0x83, 0x6E}, {0x83, 0x71}, // ネノハヒ
    {0x83, 0x74}, {0x83, 0x77}, {0x83, 0x7A}, {0x83, 0x7D}, // フヘホマ
    {0x83, 0x7E}, {0x83, 0x80}, {0x83, 0x81}, {0x83, 0x82}, // ミムメモ
    {0x83, 0x84}, {0x83, 0x86}, {0x83, 0x88}, {0x83, 0x89}, // ヤユヨラ
    {0x83, 0x8A}, {0x83, 0x8B}, {0x83, 0x8C}, {0x83, 0x8D}, // リルレロ
    {0x83, 0x8F}, {0x83, 0x93}, {0x81, 0x4A}, {0x81, 0x4B}, // ワン゛゜
}};

namespace detail {
// Adds offset to the second byte of the rows of bytes first..last.
constexpr std::array<SjisCode, 64> plusInRows(std::array<SjisCode, 64> table, int first, int last,
                                              int offset) {
    for (int b = first; b <= last; ++b)
        table[b - FirstHalfWidthKana][1] =
            static_cast<unsigned char>(table[b - FirstHalfWidthKana][1] + offset);
    return table;
}
} // namespace detail

// In JIS X 0208 a voiced katakana directly follows its plain form and the
// semi-voiced one follows the voiced form. Rows without such a form keep the
// plain code, so 0xB3 with a voiced mark stays U, not VU.
inline constexpr std::array<SjisCode, 64> ZenkakuVoicedTable = detail::plusInRows(
    detail::plusInRows(ZenkakuPlainTable, 0xB6, 0xC4, 1), 0xCA, 0xCE, 1); // KA..TO, HA..HO
inline constexpr std::array<SjisCode, 64> ZenkakuSemiVoicedTable =
    detail::plusInRows(ZenkakuPlainTable, 0xCA, 0xCE, 2); // HA..HO

// The code a byte gets when it has no row: a byte outside 0xA0-0xDF, which
// only malformed ISO-2022-JP katakana input can produce. 0x81 0xAC is the geta
// mark, the usual stand-in for a character that cannot be shown.
inline constexpr SjisCode GetaMark = {0x81, 0xAC};

constexpr unsigned char VoicedMark = 0xDE;
constexpr unsigned char SemiVoicedMark = 0xDF;

// pair[0] holds the half-width byte and pair[1] the byte after it in the text.
// On return the pair holds the full-width code. The result is the number of
// input bytes the code stands for: 2 when pair[1] was a sound mark, which is
// then used up whatever pair[0] was, else 1.
constexpr int HankakuToZenkaku(unsigned char *pair) {
    const int row = pair[0] >= 0x80 ? KanaIndexTable[pair[0] - 0x80] : -1;
    const bool voiced = pair[1] == VoicedMark;
    const bool semiVoiced = pair[1] == SemiVoicedMark;
    const SjisCode &code = row < 0      ? GetaMark
                           : voiced     ? ZenkakuVoicedTable[row]
                           : semiVoiced ? ZenkakuSemiVoicedTable[row]
                                        : ZenkakuPlainTable[row];
    pair[0] = code[0];
    pair[1] = code[1];
    return voiced || semiVoiced ? 2 : 1;
}

} // namespace nelkaconv

#endif
