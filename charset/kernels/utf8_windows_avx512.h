// What the AVX-512 windows from UTF-8 into Shift_JIS and into EUC-JP-MS
// share: the test for 64 bytes of ASCII and well-formed three-byte sequences
// alone, the bytes of each sequence's code point and the code points packed
// in order, and the orders that move 16-bit lanes to 32-bit ones and back.
#ifndef NELKACONV_KERNELS_UTF8_WINDOWS_AVX512_H
#define NELKACONV_KERNELS_UTF8_WINDOWS_AVX512_H

#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Utf8Windows {
    // A window is the characters that start in its 64 bytes but one that
    // starts in the last; the last taken may end one byte after the window,
    // and the loads reach two.
    static constexpr int Starts = 64;
    static constexpr int Size = Starts + 2;

    // A window's three-byte sequences: where they start (leads), whether
    // one starts in the last byte (cut, left to the next window) and in the
    // last two (last, bit 0: it ends after the window).
    struct Sequences {
        __mmask64 ascii, leads, cut, last;
        // The bytes up to the character after the window.
        int Taken() const { return Starts - static_cast<int>(cut) + static_cast<int>(last & 1); }
    };

    // Whether the window of b0 (b1 and b2 the same a byte and two bytes on)
    // is ASCII and well-formed three-byte sequences alone, none starting
    // where refused is set, and its sequences in s when it is.
    NELKACONV_AVX512_CODE static bool wellFormed(__m512i b0, __m512i b1, __m512i b2,
                                                 __mmask64 refused, Sequences &s) {
        const __mmask64 lead3 = bitsWhere(b0, 0xF0, 0xE0);
        const __mmask64 continuations = bitsWhere(b0, 0xC0, 0x80);
        s.ascii = ~_mm512_movepi8_mask(b0);
        if ((s.ascii | lead3 | continuations) != ~__mmask64{0})
            return false;
        s.cut = lead3 >> 63;
        s.leads = lead3 & ~(s.cut << 63);
        s.last = s.leads >> 62;
        // E0 before 80-9F is an overlong form, ED before A0-BF a surrogate:
        // bit 5 of the byte after tells them apart.
        const __mmask64 bit5After = _mm512_test_epi8_mask(b1, every(0x20));
        refused |= (equal(b0, 0xE0) & ~bit5After) | (equal(b0, 0xED) & bit5After);
        return continuations == (s.leads << 1 | s.leads << 2) && (refused & s.leads) == 0 &&
               (s.last & ~(bitsWhere(b2, 0xC0, 0x80) >> 62)) == 0;
    }

    NELKACONV_AVX512_CODE static __m512i load(const void *p) { return _mm512_loadu_si512(p); }
    NELKACONV_AVX512_CODE static __m512i every(int b) {
        return _mm512_set1_epi8(static_cast<char>(b));
    }
    NELKACONV_AVX512_CODE static __mmask64 equal(__m512i v, int b) {
        return _mm512_cmpeq_epi8_mask(v, every(b));
    }
    // Bit k where byte k, of the bits in mask, is equal.
    NELKACONV_AVX512_CODE static __mmask64 bitsWhere(__m512i v, int mask, int b) {
        return _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, every(mask)), every(b));
    }
    // The last two bits of each byte of second above the last six of third
    // (a word shift: the bits it moves across bytes are masked off): the low
    // byte of the code point of a sequence starting a lane before second.
    NELKACONV_AVX512_CODE static __m512i lowByte(__m512i second, __m512i third) {
        return _mm512_ternarylogic_epi32(_mm512_slli_epi16(second, 6), third, every(0xC0), 0xE4);
    }
    // The high byte of the code point of a sequence starting at each lane:
    // the lead byte's last four bits above the second byte's middle four.
    NELKACONV_AVX512_CODE static __m512i highByte(__m512i first, __m512i second) {
        return _mm512_ternarylogic_epi32(_mm512_slli_epi16(first, 4), _mm512_srli_epi16(second, 2),
                                         every(0xF0), 0xE4);
    }
    // The code points of the sequences that start on the lanes of which,
    // in order, in 16-bit lanes.
    NELKACONV_AVX512_CODE static __m512i packedCodePoints(__mmask64 which, __m512i b0, __m512i b1,
                                                          __m512i lowHere) {
        return _mm512_permutex2var_epi8(_mm512_maskz_compress_epi8(which, lowHere),
                                        load(Interleave.data()),
                                        _mm512_maskz_compress_epi8(which, highByte(b0, b1)));
    }

    // The two packed byte lists of code points to 16-bit lanes: low bytes
    // from the first operand, high bytes from the second. A window's
    // sequences, a lane in three, fit the 32 lanes.
    static_assert((Starts + 2) / 3 <= 32);
    alignas(64) static constexpr std::array<unsigned char, 64> Interleave = [] {
        std::array<unsigned char, 64> order{};
        for (int k = 0; k < 32; ++k) {
            order[2 * k] = static_cast<unsigned char>(k);
            order[2 * k + 1] = static_cast<unsigned char>(64 + k);
        }
        return order;
    }();
};

} // namespace nelkaconv::avx512

#endif

#endif
