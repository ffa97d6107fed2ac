// The designations and shifts of ISO-2022-JP (RFC 1468) that the converters
// know, with JIS X 0201 katakana by ESC ( I or SO/SI as Japanese mail and
// Windows also write it.
#ifndef NELKACONV_ENCODINGS_ISO2022JP_H
#define NELKACONV_ENCODINGS_ISO2022JP_H

#include <array>

namespace nelkaconv {

// The shift modes, numbered alike in both directions; an ISO-2022-JP
// converter's object carries its input mode as one of these.
enum JisMode : unsigned char {
    JisModeAscii = 0, // ASCII, or JIS X 0201 Roman read as ASCII
    JisModeKana = 1,  // JIS X 0201 katakana
    JisModeKanji = 2, // JIS X 0208
};

constexpr unsigned char Esc = 0x1B;
constexpr unsigned char ShiftOut = 0x0E; // to katakana
constexpr unsigned char ShiftIn = 0x0F;  // back to ASCII

// The bytes that steer the input whatever the mode.
constexpr bool IsEscOrShift(unsigned char b) {
    return b == Esc || (b | 1) == ShiftIn;
}

// JIS X 0208 bytes, and 0x7F: nothing that steers the input, and never a
// zero first byte.
constexpr bool IsJisByte(unsigned char b) {
    return static_cast<unsigned char>(b - 0x21) < 0x5F;
}

// What the output writes to enter each mode, indexed by JisMode.
inline constexpr std::array<std::array<unsigned char, 3>, 3> EscapeSequenceOf = {{
    {Esc, '(', 'B'}, // ASCII
    {Esc, '(', 'I'}, // JIS X 0201 katakana
    {Esc, '$', 'B'}, // JIS X 0208-1983
}};

// The mode an input escape sequence ESC intermediate final selects. Every
// sequence is taken as three bytes; one not listed here leaves the mode as it
// is.
constexpr JisMode ModeAfterEscape(unsigned char intermediate, unsigned char final, JisMode mode) {
    if (intermediate == '$' && (final == '@' || final == 'B'))
        return JisModeKanji; // JIS C 6226-1978, JIS X 0208-1983
    if (intermediate == '(' && (final == 'B' || final == 'J'))
        return JisModeAscii; // ASCII; JIS X 0201 Roman passes as ASCII
    if (intermediate == '(' && final == 'I')
        return JisModeKana;
    return mode;
}

} // namespace nelkaconv

#endif
