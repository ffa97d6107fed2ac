// The EUC-JP-MS code of each code point of the Basic Multilingual Plane
// whose form is one byte below 0x80 or two bytes, in one table, for block
// code: one load gives a character's bytes, whichever kind it is. A code is
// an EucCode: below 0x80 a byte (ASCII, and U+00A5 and U+203E one way),
// 0x8EA1-0x8EDF SS2 and a half-width katakana, 0xA1A1-0xFEFE a JIS X 0208
// pair with the high bits set (less 0x8080, its ISO-2022-JP bytes). 0 for
// U+0000 and where the form is a C1 control, three bytes (JIS X 0212) or
// none: those go a unit at a time. The codes are EucJpMsEncode's (a test
// holds the table to it over the whole plane). One entry of padding keeps
// a vector gather of four bytes at any code point inside it.
#ifndef NELKACONV_ENCODINGS_EUCJP_MS_FORMS_H
#define NELKACONV_ENCODINGS_EUCJP_MS_FORMS_H

#include "encodings/eucjp_ms.h"

#include <array>
#include <cstdint>

namespace nelkaconv {

// Built from the pairs of the rows code page 932 shares with EUC-JP-MS,
// each code point they decode to given the encoder's own pair, and
// EucJpMsEncode for the code points it encodes otherwise (the half-width
// katakana, the one-way codes, the user-defined rows): a pass over every
// code point, or a search of EucJpMsEncode's lists for each, would take
// more steps than compilers allow a constant.
inline constexpr auto EucJpMsFormOf = [] {
    std::array<std::uint16_t, 0x10000 + 1> codes{};
    const auto put = [&codes](char32_t cp, EucCode code) {
        codes[cp] =
            code < 0x80 || (code > 0xFF && code <= 0xFFFF) ? static_cast<std::uint16_t>(code) : 0;
    };
    for (char32_t cp = 1; cp < 0x80; ++cp)
        put(cp, cp);
    for (int lead = 0x81; lead <= 0xEA; lead = lead == 0x9F ? 0xE0 : lead + 1)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (const char32_t cp = Cp932Pairs[lead - (lead < 0xA0 ? 0x81 : 0xC1)][trail];
                cp != 0 && cp < 0x10000)
                put(cp, EucJpMsSharedPair(cp));
    for (char32_t cp = HalfWidthKanaFirst; cp <= HalfWidthKanaLast; ++cp)
        put(cp, EucJpMsEncode(cp));
    for (const CodeMapping &oneWay : EucJpMsOneWay)
        put(oneWay.from, EucJpMsEncode(oneWay.from));
    for (char32_t cp = FirstUserCodePoint; cp < FirstUserCodePoint + UserCodePointsPerPlane; ++cp)
        put(cp, EucJpMsEncode(cp));
    return codes;
}();

// Whether a code from EucJpMsFormOf is two bytes (else one).
constexpr bool IsEucPair(std::uint16_t code) {
    return code > 0xFF;
}

} // namespace nelkaconv

#endif
