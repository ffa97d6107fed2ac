// UTF-8 as the Unicode Standard defines its well-formed byte sequences
// (chapter 3, table 3-7).
//
// A sequence is a lead byte and one to three continuation bytes 0x80-0xBF;
// the second byte's range is narrower after E0 (no overlong forms), ED (no
// surrogates), F0 (no overlong forms) and F4 (nothing above U+10FFFF).
// Malformed input is cut into maximal subparts, as Unicode recommends and
// WHATWG decoders do: the longest start of a well-formed sequence, or else
// one byte, is one unit, which becomes one replacement; the byte that broke
// it starts the next unit.
#ifndef NELKACONV_ENCODINGS_UTF8_H
#define NELKACONV_ENCODINGS_UTF8_H

#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

// The bytes a sequence that starts with lead has, or 0 for a byte that
// starts none (a continuation byte, C0, C1, F5-FF).
constexpr int SequenceLength(unsigned char lead) {
    return lead < 0x80   ? 1
           : lead < 0xC2 ? 0
           : lead < 0xE0 ? 2
           : lead < 0xF0 ? 3
           : lead < 0xF5 ? 4
                         : 0;
}

// Whether b may be the byte after the first `held` bytes of a sequence that
// starts with lead (held 1 to 3, less than its length).
constexpr bool Continues(unsigned char lead, int held, unsigned char b) {
    if (held > 1)
        return b >= 0x80 && b <= 0xBF;
    switch (lead) {
    case 0xE0:
        return b >= 0xA0 && b <= 0xBF;
    case 0xED:
        return b >= 0x80 && b <= 0x9F;
    case 0xF0:
        return b >= 0x90 && b <= 0xBF;
    case 0xF4:
        return b >= 0x80 && b <= 0x8F;
    default:
        return b >= 0x80 && b <= 0xBF;
    }
}

// The code point of a well-formed sequence of n bytes.
constexpr char32_t DecodeSequence(const unsigned char *s, int n) {
    switch (n) {
    case 1:
        return s[0];
    case 2:
        return char32_t(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
    case 3:
        return char32_t(s[0] & 0x0F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    default:
        return char32_t(s[0] & 0x07) << 18 | char32_t(s[1] & 0x3F) << 12 |
               char32_t(s[2] & 0x3F) << 6 | (s[3] & 0x3F);
    }
}

// U+FFFD, the replacement character, for what has no code point.
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Writes the UTF-8 form of cp, a code point of the Basic Multilingual Plane
// (the only plane code page 932 decodes to), at o; returns its length.
constexpr int PutUtf8(char32_t cp, unsigned char *o) {
    if (cp < 0x80) {
        o[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
        o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    o[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
    o[1] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
}

// PutUtf8 for block code: a three-byte form in one store of four, the
// fourth a byte of scratch that the next character overwrites, so the
// output needs a byte of room past the form.
inline int PutUtf8WithScratch(char32_t cp, unsigned char *o) {
    if (std::endian::native != std::endian::little || cp < 0x800)
        return PutUtf8(cp, o);
    const std::uint32_t form =
        (0xE0 | cp >> 12) | (0x80 | (cp >> 6 & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
    std::memcpy(o, &form, sizeof form);
    return 3;
}

} // namespace nelkaconv

#endif
