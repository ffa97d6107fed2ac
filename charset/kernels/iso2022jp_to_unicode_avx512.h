// JIS X 0208 pairs of ISO-2022-JP into UTF-16 units or UTF-8 forms with
// AVX-512, sixteen pairs a window: the bytes tested at once (each 0x21-0x7E),
// each pair's cell index computed in a 32-bit lane, its code point gathered
// from the table of cells (as the 32 bits that hold it and its neighbour,
// which never reach past the table), and the units or forms stored with one
// masked store. A window takes its pairs up to the first byte outside the
// range, the first cell without a character and, for UTF-8, the first code
// point below U+0800 (a two-byte form); the scalar loop takes what stops it.
#ifndef NELKACONV_KERNELS_ISO2022JP_TO_UNICODE_AVX512_H
#define NELKACONV_KERNELS_ISO2022JP_TO_UNICODE_AVX512_H

#include "encodings/jis_codes.h"
#include "encodings/unicode_decoders.h"
#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Iso2022JpPairWindows {
    static constexpr int Pairs = 16;
    static constexpr int Bytes = 2 * Pairs;
    static_assert(JisCells * JisCells % 2 == 0 &&
                      sizeof(X0208Table) == JisCells * JisCells * sizeof(std::uint16_t),
                  "a 32-bit gather reads two cells, all in the table");

    // The pairs at src, window after window while each is whole, into units
    // at o within room bytes; returns the input bytes taken, and `written`
    // the output bytes.
    NELKACONV_AVX512_CODE static int ToUtf16(const X0208Table &cells, const unsigned char *src,
                                             int n, unsigned char *o, int room, bool bigEndian,
                                             int &written) {
        int i = 0, w = 0;
        while (n - i >= Bytes && room - w >= 2 * Pairs) {
            __m512i cps;
            const int taken = Gather(cells, src + i, cps, false);
            __m256i units = _mm512_maskz_cvtepi32_epi16(All, cps);
            if (bigEndian)
                units = _mm256_shldi_epi16(units, units, 8);
            _mm256_mask_storeu_epi16(o + w, Low16(taken), units);
            i += 2 * taken;
            w += 2 * taken;
            if (taken < Pairs)
                break;
        }
        written = w;
        return i;
    }

    NELKACONV_AVX512_CODE static int ToUtf8(const X0208Table &cells, const unsigned char *src,
                                            int n, unsigned char *o, int room, int &written) {
        // Bytes 0-2 of each lane, packed.
        alignas(64) static constexpr unsigned char Pack[64] = {
            0,  1,  2,  4,  5,  6,  8,  9,  10, 12, 13, 14, 16, 17, 18, 20,
            21, 22, 24, 25, 26, 28, 29, 30, 32, 33, 34, 36, 37, 38, 40, 41,
            42, 44, 45, 46, 48, 49, 50, 52, 53, 54, 56, 57, 58, 60, 61, 62};
        const __m512i pack = _mm512_load_si512(Pack);
        const __m512i low6 = _mm512_set1_epi32(0x3F), cont = _mm512_set1_epi32(0x80);
        int i = 0, w = 0;
        while (n - i >= Bytes && room - w >= 3 * Pairs) {
            __m512i cps;
            const int taken = Gather(cells, src + i, cps, true);
            const __m512i lead = _mm512_or_si512(Shr(cps, 12), _mm512_set1_epi32(0xE0));
            const __m512i middle = _mm512_or_si512(_mm512_and_si512(Shr(cps, 6), low6), cont);
            const __m512i last = _mm512_or_si512(_mm512_and_si512(cps, low6), cont);
            const __m512i forms =
                _mm512_or_si512(lead, _mm512_or_si512(Shl(middle, 8), Shl(last, 16)));
            _mm512_mask_storeu_epi8(o + w,
                                    _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(3 * taken)),
                                    _mm512_maskz_permutexvar_epi8(~__mmask64{0}, pack, forms));
            i += 2 * taken;
            w += 3 * taken;
            if (taken < Pairs)
                break;
        }
        written = w;
        return i;
    }

  private:
    // GCC 12 gives the plain forms of these an undefined source, which
    // -Wmaybe-uninitialized reports; the zero-masked forms have none.
    static constexpr __mmask16 All = 0xFFFF;
    NELKACONV_AVX512_CODE static __m512i Shr(__m512i v, unsigned k) {
        return _mm512_maskz_srli_epi32(All, v, k);
    }
    NELKACONV_AVX512_CODE static __m512i Shl(__m512i v, unsigned k) {
        return _mm512_maskz_slli_epi32(All, v, k);
    }
    NELKACONV_AVX512_CODE static __m512i ShrEach(__m512i v, __m512i k) {
        return _mm512_maskz_srlv_epi32(All, v, k);
    }
    static constexpr __mmask16 Low16(int k) { return static_cast<__mmask16>((1u << k) - 1); }

    // The code points of the pairs at src in 32-bit lanes, and how many of
    // them a window takes.
    NELKACONV_AVX512_CODE static int Gather(const X0208Table &cells, const unsigned char *src,
                                            __m512i &cps, bool utf8) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src));
        const __m256i offsets = _mm256_sub_epi8(bytes, _mm256_set1_epi8(0x21));
        const __mmask32 outside = _mm256_cmpge_epu8_mask(offsets, _mm256_set1_epi8(JisCells));
        // Whole pairs before the first byte outside the range.
        const int pairs = std::countr_zero(outside | std::uint64_t{1} << Bytes) / 2;
        const __m512i words = _mm512_maskz_cvtepu16_epi32(All, offsets);
        const __m512i index =
            _mm512_add_epi32(_mm512_mullo_epi32(_mm512_and_si512(words, _mm512_set1_epi32(0xFF)),
                                                _mm512_set1_epi32(JisCells)),
                             Shr(words, 8));
        const __mmask16 lanes = Low16(pairs);
        const __m512i both = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes,
                                                         Shr(index, 1), cells[0].data(), 4);
        cps = _mm512_and_si512(ShrEach(both, Shl(_mm512_and_si512(index, _mm512_set1_epi32(1)), 4)),
                               _mm512_set1_epi32(0xFFFF));
        __mmask16 stops = _mm512_mask_cmpeq_epi32_mask(lanes, cps, _mm512_setzero_si512());
        if (utf8)
            stops |= _mm512_mask_cmplt_epu32_mask(lanes, cps, _mm512_set1_epi32(0x800));
        return std::countr_zero(static_cast<unsigned>(stops) | 1u << pairs);
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
