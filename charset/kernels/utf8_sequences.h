// Well-formed UTF-8 read a sequence at a time, for the portable block code
// and the windows its vector forms leave: the sequence at p when it is whole
// before the input's end, as the Unicode Standard's table 3-7 has them
// (encodings/utf8.h), with the lead bytes of Japanese text tested first.
#ifndef NELKACONV_KERNELS_UTF8_SEQUENCES_H
#define NELKACONV_KERNELS_UTF8_SEQUENCES_H

#include "encodings/utf8.h"

namespace nelkaconv {

struct Utf8Sequence {
    int length; // 0: no well-formed sequence whole in the bytes left
    char32_t cp;
};

inline bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The well-formed sequence of two bytes or more at p, with left bytes there.
inline Utf8Sequence MultiByteSequence(const unsigned char *p, int left) {
    const unsigned char b = p[0];
    if ((b & 0xF0) == 0xE0 && left >= 3) {
        // Kana and kanji: the code point's range stands for E0's and ED's
        // narrower second bytes.
        const char32_t cp = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        const bool wellFormed = IsContinuation(p[1]) && IsContinuation(p[2]) && cp >= 0x800 &&
                                (cp < 0xD800 || cp > 0xDFFF);
        return {wellFormed ? 3 : 0, cp};
    }
    const int length = SequenceLength(b);
    if (length < 2 || length > left || !Continues(b, 1, p[1]))
        return {0, 0};
    if (length == 2)
        return {2, char32_t(b & 0x1F) << 6 | (p[1] & 0x3F)};
    if (!IsContinuation(p[2]))
        return {0, 0};
    if (length == 3)
        return {3, char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F)};
    if (!IsContinuation(p[3]))
        return {0, 0};
    return {4, DecodeSequence(p, 4)};
}

} // namespace nelkaconv

#endif
