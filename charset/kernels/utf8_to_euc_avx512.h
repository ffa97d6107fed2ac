// UTF-8 into EUC-JP-MS a window at a time with AVX-512: the characters
// that start in 64 bytes, when they are ASCII and well-formed three-byte
// sequences alone, as the blocks into Shift_JIS take them
// (utf8_to_sjis_avx512.h). Each sequence's code point is packed into one
// register, its code gathered from EucJpMsFormOf and spread back onto the
// sequence's first two lanes, and one compress packs the window's output,
// so ASCII costs nothing. A window of three-byte sequences alone stores the
// gathered codes as they are. A window with a code point whose form is not
// two bytes is left to the portable form, which stops before it.
#ifndef NELKACONV_KERNELS_UTF8_TO_EUC_AVX512_H
#define NELKACONV_KERNELS_UTF8_TO_EUC_AVX512_H

#include "encodings/eucjp_ms_forms.h"
#include "kernels/dispatch.h"
#include "kernels/transcoder_blocks.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Utf8ToEucBlocks {
    // A window is the characters that start in its 64 bytes but one that
    // starts in the last; the last taken may end one byte after the window,
    // and the loads reach two.
    static constexpr int Starts = 64;
    static constexpr int Size = Starts + 2;

    // The window at p when it is the text above: the bytes taken and the
    // bytes written at o, no more than taken; {0, 0} for other text.
    NELKACONV_AVX512_CODE static BlocksTaken Take(const unsigned char *p, unsigned char *o) {
        const __m512i b0 = load(p), b1 = load(p + 1), b2 = load(p + 2);
        const __mmask64 lead3 = bitsWhere(b0, 0xF0, 0xE0);
        const __mmask64 continuations = bitsWhere(b0, 0xC0, 0x80);
        const __mmask64 ascii = ~_mm512_movepi8_mask(b0);
        if ((ascii | lead3 | continuations) != ~__mmask64{0})
            return {0, 0};
        const __mmask64 cut = lead3 >> 63; // a sequence in the last byte
        const __mmask64 leads = lead3 & ~(cut << 63);
        const __mmask64 last = leads >> 62; // a sequence in the last two bytes
        // E0 before 80-9F is an overlong form, ED before A0-BF a surrogate:
        // bit 5 of the byte after tells them apart.
        const __mmask64 bit5After = _mm512_test_epi8_mask(b1, every(0x20));
        const __mmask64 refused = (equal(b0, 0xE0) & ~bit5After) | (equal(b0, 0xED) & bit5After);
        if (continuations != (leads << 1 | leads << 2) || (refused & leads) != 0 ||
            (last & ~(bitsWhere(b2, 0xC0, 0x80) >> 62)) != 0)
            return {0, 0};
        const int taken = Starts - static_cast<int>(cut) + static_cast<int>(last & 1);
        if (leads == 0)
            return {0, 0}; // ASCII alone: the ASCII blocks' text

        const auto n = static_cast<unsigned>(std::popcount(leads));
        const __m512i cps = packedCodePoints(leads, b0, b1, lowByte(b1, b2));
        const __m512i zero = _mm512_setzero_si512();
        __m512i got[2] = {zero, zero};
        for (unsigned h = 0; h < 2 && 16 * h < n; ++h) {
            const auto lanes = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n - 16 * h));
            got[h] = _mm512_mask_i32gather_epi32(
                zero, lanes,
                _mm512_maskz_permutexvar_epi16(0x55555555, load(Widen.data() + 32 * h), cps),
                EucJpMsFormOf.data(), 2);
        }
        const __m512i codes = _mm512_permutex2var_epi16(got[0], load(Narrow.data()), got[1]);
        const auto all = static_cast<__mmask32>(_bzhi_u32(~0u, n));
        if ((_mm512_cmpgt_epu16_mask(codes, _mm512_set1_epi16(0xFF)) & all) != all)
            return {0, 0};
        const __m512i forms = _mm512_shldi_epi16(codes, codes, 8); // first byte first
        if (ascii == 0) {
            _mm512_mask_storeu_epi8(o, _bzhi_u64(~std::uint64_t{0}, 2 * n), forms);
            return {taken, static_cast<int>(2 * n)};
        }
        const __mmask64 pairs = leads | leads << 1;
        const __mmask64 kept = ascii | pairs;
        const auto written = static_cast<unsigned>(std::popcount(kept));
        _mm512_mask_storeu_epi8(
            o, _bzhi_u64(~std::uint64_t{0}, written),
            _mm512_maskz_compress_epi8(kept, _mm512_mask_expand_epi8(b0, pairs, forms)));
        return {taken, static_cast<int>(written)};
    }

  private:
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
    // Half h of the 16-bit lanes in 32-bit lanes (the high halves zeroed by
    // the mask), and back: the low 16 bits of each 32-bit lane of two
    // registers, the first's then the second's.
    alignas(64) static constexpr std::array<std::uint16_t, 64> Widen = [] {
        std::array<std::uint16_t, 64> order{};
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < 16; ++k)
                order[32 * h + 2 * k] = static_cast<std::uint16_t>(16 * h + k);
        return order;
    }();
    alignas(64) static constexpr std::array<std::uint16_t, 32> Narrow = [] {
        std::array<std::uint16_t, 32> order{};
        for (int k = 0; k < 32; ++k)
            order[k] = static_cast<std::uint16_t>(2 * k);
        return order;
    }();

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
    // (a word shift: the bits it moves across bytes are masked off).
    NELKACONV_AVX512_CODE static __m512i lowByte(__m512i second, __m512i third) {
        return _mm512_ternarylogic_epi32(_mm512_slli_epi16(second, 6), third, every(0xC0), 0xE4);
    }
    // The lead byte's last four bits above the second byte's middle four.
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
};

} // namespace nelkaconv::avx512

#endif

#endif
