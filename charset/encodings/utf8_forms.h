// Code page 932's characters in their UTF-8 form, for Shift_JIS to UTF-8:
// made from the code-point tables at compile time, in one table so that a
// pair and a single byte take the same load: the single bytes first, then
// each lead byte's row; length 0 where a pair is none. A form is stored as
// four bytes, of which `length` count, so that it can be written with one
// store whatever its length.
#ifndef NELKACONV_ENCODINGS_UTF8_FORMS_H
#define NELKACONV_ENCODINGS_UTF8_FORMS_H

#include "encodings/cp932.h"
#include "encodings/utf8.h"

#include <array>

namespace nelkaconv {

struct Utf8Form {
    std::array<unsigned char, 3> bytes;
    unsigned char length;
};

constexpr Utf8Form Utf8FormOf(char32_t cp) {
    unsigned char bytes[3] = {};
    const int length = PutUtf8(cp, bytes);
    return {{bytes[0], bytes[1], bytes[2]}, static_cast<unsigned char>(length)};
}

inline constexpr auto Utf8Forms = [] {
    std::array<Utf8Form, 256 * (1 + Cp932LeadBytes)> forms{};
    for (int b = 0; b < 256; ++b)
        forms[b] = Utf8FormOf(Cp932Singles[b]);
    for (int row = 0; row < Cp932LeadBytes; ++row)
        for (int trail = 0; trail < 256; ++trail)
            if (const char32_t cp = Cp932Pairs[row][trail]; cp != 0)
                forms[256 * (row + 1) + trail] = Utf8FormOf(cp);
    return forms;
}();

// Where a lead byte and the byte after it find their form; a single byte
// finds it at its own value.
constexpr int Utf8PairForm(unsigned char lead, unsigned char trail) {
    return 256 * (RowOf(lead) + 1) + trail;
}

} // namespace nelkaconv

#endif
