// Half-width katakana of ISO-2022-JP (bytes 0x21-0x5F after ESC ( I) into
// UTF-16 units or UTF-8 forms with AVX-512, by arithmetic alone: the bytes
// of a window tested at once, widened to U+FF61 on (UTF-16, 32 a window) or
// spread to three bytes each, EF and BD or BE and the last six bits (UTF-8,
// 16 a window), and stored with one masked store. A window takes the
// katakana up to the first other byte, which the scalar loop takes; the
// next window only follows a whole one.
#ifndef NELKACONV_KERNELS_ISO2022JP_KANA_AVX512_H
#define NELKACONV_KERNELS_ISO2022JP_KANA_AVX512_H

#include "encodings/jis_codes.h"
#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Iso2022JpKanaWindows {
    static constexpr int KanaBytes = 0x5F - 0x21 + 1;

    // The katakana at src (n bytes there) into units at o within room
    // bytes; returns the bytes taken (two written for each).
    NELKACONV_AVX512_CODE static int ToUtf16(const unsigned char *src, int n, unsigned char *o,
                                             int room, bool bigEndian) {
        constexpr int Window = 32;
        int i = 0;
        while (n - i >= Window && room - 2 * i >= 2 * Window) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            const int taken =
                Leading(_mm256_cmplt_epu8_mask(_mm256_sub_epi8(bytes, _mm256_set1_epi8(0x21)),
                                               _mm256_set1_epi8(KanaBytes)),
                        Window);
            __m512i units =
                _mm512_add_epi16(_mm512_maskz_cvtepu8_epi16(~__mmask32{0}, bytes),
                                 _mm512_set1_epi16(static_cast<short>(HalfWidthKanaFirst - 0x21)));
            if (bigEndian)
                units = _mm512_shldi_epi16(units, units, 8);
            _mm512_mask_storeu_epi16(o + 2 * i, static_cast<__mmask32>(Low(taken)), units);
            i += taken;
            if (taken < Window)
                break;
        }
        return i;
    }

    // The same into forms: returns the bytes taken (three written for each).
    NELKACONV_AVX512_CODE static int ToUtf8(const unsigned char *src, int n, unsigned char *o,
                                            int room) {
        constexpr int Window = 16;
        // Byte t of the output from byte t / 3 of the window.
        alignas(64) static constexpr unsigned char Spread[64] = {
            0,  0,  0,  1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  4,  5,
            5,  5,  6,  6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9,  10, 10,
            10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15};
        constexpr __mmask64 Leads = 0x249249249249, Seconds = Leads << 1;
        const __m512i spread = _mm512_load_si512(Spread);
        int i = 0;
        while (n - i >= Window && room - 3 * i >= 3 * Window) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            const int taken = Leading(_mm_cmplt_epu8_mask(_mm_sub_epi8(bytes, _mm_set1_epi8(0x21)),
                                                          _mm_set1_epi8(KanaBytes)),
                                      Window);
            // The low byte of the code point, 0x61-0x9F.
            const __m512i low = _mm512_maskz_permutexvar_epi8(
                ~__mmask64{0}, spread,
                _mm512_zextsi128_si512(_mm_add_epi8(bytes, _mm_set1_epi8(0x61 - 0x21))));
            const __m512i last = _mm512_or_si512(_mm512_and_si512(low, _mm512_set1_epi8(0x3F)),
                                                 _mm512_set1_epi8(static_cast<char>(0x80)));
            const __m512i second = _mm512_mask_blend_epi8(
                _mm512_cmpge_epu8_mask(low, _mm512_set1_epi8(static_cast<char>(0x80))),
                _mm512_set1_epi8(static_cast<char>(0xBD)),
                _mm512_set1_epi8(static_cast<char>(0xBE)));
            const __m512i forms =
                _mm512_mask_mov_epi8(_mm512_mask_mov_epi8(last, Seconds, second), Leads,
                                     _mm512_set1_epi8(static_cast<char>(0xEF)));
            _mm512_mask_storeu_epi8(o + 3 * i, Low(3 * taken), forms);
            i += taken;
            if (taken < Window)
                break;
        }
        return i;
    }

  private:
    static constexpr std::uint64_t Low(int k) { return (std::uint64_t{1} << k) - 1; }

    // The katakana before the first other byte of a window.
    static int Leading(std::uint64_t kana, int window) {
        return std::countr_zero(~kana | std::uint64_t{1} << window);
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
