// UTF-16 units and UTF-8 sequences into the JIS X 0208 pairs of
// ISO-2022-JP with AVX-512, sixteen characters a window, in JIS X 0208 mode:
// each code point in a 32-bit lane, its EUC-JP-MS code gathered from
// EucJpMsFormOf (four bytes from its entry, the table's padding keeping the
// last inside), and the pairs stored with one masked store. UTF-8 windows
// take three-byte sequences alone (lead, two continuations, no overlong
// form). A window takes its characters up to the first without a JIS X
// 0208 pair there (ASCII, half-width katakana, surrogates, what is written
// in another mode or not at all) or, for UTF-8, the first of another length;
// the scalar loop takes what stops it. Half-width katakana from UTF-16 in
// katakana mode go the same way, each to its byte by arithmetic.
#ifndef NELKACONV_KERNELS_UNICODE_TO_ISO2022JP_AVX512_H
#define NELKACONV_KERNELS_UNICODE_TO_ISO2022JP_AVX512_H

#include "encodings/eucjp_ms_forms.h"
#include "encodings/jis_codes.h"
#include "kernels/dispatch.h"

#include <cstdint>

namespace nelkaconv {

// The least EUC-JP-MS code of a JIS X 0208 pair (EucJpMsFormOf): the codes
// below are ASCII and half-width katakana.
constexpr std::uint16_t FirstEucPair = 0xA1A1;

} // namespace nelkaconv

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Iso2022JpPairWindowsOut {
    static constexpr int Characters = 16;
    static_assert(EucJpMsFormOf.size() == 0x10000 + 1,
                  "the padding keeps a 32-bit gather inside the table");

    // Units at src (n bytes), window after window while each is whole, into
    // pairs at o within room bytes; returns the input bytes taken, and
    // `written` the output bytes.
    NELKACONV_AVX512_CODE static int FromUtf16(const unsigned char *src, int n, unsigned char *o,
                                               int room, bool bigEndian, int &written) {
        int i = 0, w = 0;
        while (n - i >= 2 * Characters && room - w >= 2 * Characters) {
            __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            if (bigEndian)
                units = _mm256_shldi_epi16(units, units, 8);
            const int taken = Put(_mm512_maskz_cvtepu16_epi32(All, units), ~__mmask16{0}, o + w);
            i += 2 * taken;
            w += 2 * taken;
            if (taken < Characters)
                break;
        }
        written = w;
        return i;
    }

    NELKACONV_AVX512_CODE static int FromUtf8(const unsigned char *src, int n, unsigned char *o,
                                              int room, int &written) {
        const __m512i spread = _mm512_load_si512(Spread);
        int i = 0, w = 0;
        while (n - i >= 64 && room - w >= 2 * Characters) {
            __mmask16 shaped;
            const __m512i cps = ThreeByteCodePoints(src + i, spread, shaped);
            const __mmask16 whole = shaped & _mm512_cmpge_epu32_mask(cps, _mm512_set1_epi32(0x800));
            const int taken = Put(cps, whole, o + w);
            i += 3 * taken;
            w += 2 * taken;
            if (taken < Characters)
                break;
        }
        written = w;
        return i;
    }

    // Half-width katakana in katakana mode, each to its byte 0x21-0x5F, the
    // same way but by arithmetic, up to the first other character.
    NELKACONV_AVX512_CODE static int KanaFromUtf16(const unsigned char *src, int n,
                                                   unsigned char *o, int room, bool bigEndian) {
        int i = 0;
        while (n - i >= 2 * Characters && room - i / 2 >= Characters) {
            __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            if (bigEndian)
                units = _mm256_shldi_epi16(units, units, 8);
            const int taken = PutKana(_mm512_maskz_cvtepu16_epi32(All, units), o + i / 2);
            i += 2 * taken;
            if (taken < Characters)
                break;
        }
        return i;
    }

  private:
    // Bytes 3k, 3k + 1 and 3k + 2 into lane k, as its bytes 2, 1 and 0.
    alignas(64) static constexpr unsigned char Spread[64] = {
        2,  1,  0,  64, 5,  4,  3,  64, 8,  7,  6,  64, 11, 10, 9,  64, 14, 13, 12, 64, 17, 16,
        15, 64, 20, 19, 18, 64, 23, 22, 21, 64, 26, 25, 24, 64, 29, 28, 27, 64, 32, 31, 30, 64,
        35, 34, 33, 64, 38, 37, 36, 64, 41, 40, 39, 64, 44, 43, 42, 64, 47, 46, 45, 64};

    // The code points of the 16 sequences of three bytes at src, and in
    // `shaped` the lanes that hold one (lead 1110xxxx, two 10xxxxxx).
    NELKACONV_AVX512_CODE static __m512i ThreeByteCodePoints(const unsigned char *src,
                                                             __m512i spread, __mmask16 &shaped) {
        const __m512i bytes = _mm512_loadu_si512(src);
        // Index 64 is past the source: a zero byte (maskz on bit 6).
        const __m512i lanes = _mm512_maskz_permutexvar_epi8(
            ~_mm512_test_epi8_mask(spread, _mm512_set1_epi8(64)), spread, bytes);
        shaped = _mm512_cmpeq_epi32_mask(_mm512_and_si512(lanes, _mm512_set1_epi32(0xF0C0C0)),
                                         _mm512_set1_epi32(0xE08080));
        return _mm512_or_si512(
            _mm512_or_si512(Shr(_mm512_and_si512(lanes, _mm512_set1_epi32(0x0F0000)), 4),
                            Shr(_mm512_and_si512(lanes, _mm512_set1_epi32(0x3F00)), 2)),
            _mm512_and_si512(lanes, _mm512_set1_epi32(0x3F)));
    }

    NELKACONV_AVX512_CODE static int PutKana(__m512i cps, unsigned char *o) {
        const __mmask16 kana = _mm512_cmplt_epu32_mask(
            _mm512_sub_epi32(cps, _mm512_set1_epi32(static_cast<int>(HalfWidthKanaFirst))),
            _mm512_set1_epi32(static_cast<int>(HalfWidthKanaLast - HalfWidthKanaFirst + 1)));
        const int taken = std::countr_zero(static_cast<unsigned>(~kana) | 1u << Characters);
        const __m128i bytes = _mm512_maskz_cvtepi32_epi8(
            All,
            _mm512_sub_epi32(cps, _mm512_set1_epi32(static_cast<int>(HalfWidthKanaFirst) - 0x21)));
        _mm_mask_storeu_epi8(o, static_cast<__mmask16>((1u << taken) - 1), bytes);
        return taken;
    }

    // GCC 12 gives the plain forms of these an undefined source, which
    // -Wmaybe-uninitialized reports; the zero-masked forms have none.
    static constexpr __mmask16 All = 0xFFFF;
    NELKACONV_AVX512_CODE static __m512i Shr(__m512i v, unsigned k) {
        return _mm512_maskz_srli_epi32(All, v, k);
    }

    // The pairs of the code points in the lanes up to the first not in
    // `valid` or without a pair, stored at o first byte first; returns how
    // many.
    NELKACONV_AVX512_CODE static int Put(__m512i cps, __mmask16 valid, unsigned char *o) {
        const int first = std::countr_zero(static_cast<unsigned>(~valid) | 1u << Characters);
        const __mmask16 lanes = static_cast<__mmask16>((1u << first) - 1);
        // Four bytes at each code point's entry, the padding keeping the last
        // in the table.
        const __m512i codes =
            _mm512_and_si512(_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, cps,
                                                         EucJpMsFormOf.data(), 2),
                             _mm512_set1_epi32(0xFFFF));
        const __m512i pairs = _mm512_and_si512(codes, _mm512_set1_epi32(0x7F7F));
        const __mmask16 none =
            _mm512_mask_cmplt_epu32_mask(lanes, codes, _mm512_set1_epi32(FirstEucPair));
        const int taken = std::countr_zero(static_cast<unsigned>(none) | 1u << first);
        __m256i bytes = _mm512_maskz_cvtepi32_epi16(All, pairs);
        bytes = _mm256_shldi_epi16(bytes, bytes, 8);
        _mm256_mask_storeu_epi16(o, static_cast<__mmask16>((1u << taken) - 1), bytes);
        return taken;
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
