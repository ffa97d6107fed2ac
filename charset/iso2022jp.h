// The designations and shifts of ISO-2022-JP (RFC 1468) that the converters
// know, with JIS X 0201 katakana by ESC ( I or SO/SI as Japanese mail and
// Windows also write it.
#ifndef NELKACONV_ISO2022JP_H
#define NELKACONV_ISO2022JP_H

#include "stream_state.h"

#include <array>

namespace nelkaconv {

constexpr unsigned char Esc = 0x1B;
constexpr unsigned char ShiftOut = 0x0E; // to katakana
constexpr unsigned char ShiftIn = 0x0F;  // back to ASCII

// The bytes that steer the input whatever the mode.
constexpr bool IsEscOrShift(unsigned char b) {
    return b == Esc || (b | 1) == ShiftIn;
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
