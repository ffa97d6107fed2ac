// The Shift_JIS form of each code point of the Basic Multilingual Plane,
// ASCII included, in one table, for the UTF-8 blocks: one load gives a
// character's bytes, how many of them count and whether it was replaced,
// whichever kind it is, so that nothing branches on the kind. The geta mark
// where the codec encodes none; the second byte of a single byte is 0.
#ifndef NELKACONV_ENCODINGS_SJIS_FORMS_H
#define NELKACONV_ENCODINGS_SJIS_FORMS_H

#include "encodings/cp932.h"

#include <array>
#include <cstdint>

namespace nelkaconv {

struct SjisForm {
    std::array<unsigned char, 2> bytes;
    unsigned char length;
    unsigned char replaced;
};

inline constexpr auto FormOf = [] {
    std::array<SjisForm, 0x10000> forms{};
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        const std::uint16_t code = cp < 0x80 ? static_cast<std::uint16_t>(cp) : EncodeCodePoint(cp);
        const bool none = code == 0 && cp != 0;
        const std::uint16_t put = none ? GetaCode : code;
        forms[cp] =
            put > 0xFF
                ? SjisForm{{static_cast<unsigned char>(put >> 8), static_cast<unsigned char>(put)},
                           2,
                           none}
                : SjisForm{{static_cast<unsigned char>(put), 0}, 1, 0};
    }
    return forms;
}();

} // namespace nelkaconv

#endif
