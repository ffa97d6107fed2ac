// ASCII without ESC, SO and SI (what passes an ISO-2022-JP decoder or
// encoder in ASCII mode unchanged) with AVX-512: 64 bytes a step copied,
// 32 widened to UTF-16 units, or 32 units narrowed. Each takes the whole
// steps at the start of its input that hold nothing else and returns how
// many characters it took.
#ifndef NELKACONV_KERNELS_ASCII_WITHOUT_SHIFTS_AVX512_H
#define NELKACONV_KERNELS_ASCII_WITHOUT_SHIFTS_AVX512_H

#include "encodings/iso2022jp.h"
#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

namespace nelkaconv::avx512 {

struct AsciiWithoutShiftsRuns {
    NELKACONV_AVX512_CODE static int Copy(const unsigned char *src, int n, unsigned char *dst) {
        int i = 0;
        for (; n - i >= 64; i += 64) {
            const __m512i v = _mm512_loadu_si512(src + i);
            if (Stops(v) != 0)
                break;
            _mm512_storeu_si512(dst + i, v);
        }
        return i;
    }

    NELKACONV_AVX512_CODE static int Widen(const unsigned char *src, int n, unsigned char *dst,
                                           bool bigEndian) {
        int i = 0;
        for (; n - i >= 32; i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            if (Stops(v) != 0)
                break;
            const __m512i units = _mm512_cvtepu8_epi16(v);
            _mm512_storeu_si512(dst + 2 * i, bigEndian ? _mm512_slli_epi16(units, 8) : units);
        }
        return i;
    }

    // n is the count of units at src.
    NELKACONV_AVX512_CODE static int Narrow(const unsigned char *src, int n, unsigned char *dst,
                                            bool bigEndian) {
        int i = 0;
        for (; n - i >= 32; i += 32) {
            __m512i units = _mm512_loadu_si512(src + 2 * i);
            if (bigEndian)
                units = _mm512_shldi_epi16(units, units, 8);
            if (_mm512_cmpge_epu16_mask(units, _mm512_set1_epi16(0x80)) != 0)
                break;
            const __m256i bytes = _mm512_maskz_cvtepi16_epi8(~__mmask32{0}, units);
            if (Stops(bytes) != 0)
                break;
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), bytes);
        }
        return i;
    }

  private:
    // A bit for each byte from 0x80 up, ESC, SO or SI (SO is SI but for bit 0).
    NELKACONV_AVX512_CODE static __mmask64 Stops(__m512i v) {
        return _mm512_movepi8_mask(v) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(Esc)) |
               _mm512_cmpeq_epi8_mask(_mm512_or_si512(v, _mm512_set1_epi8(1)),
                                      _mm512_set1_epi8(ShiftIn));
    }
    NELKACONV_AVX512_CODE static __mmask32 Stops(__m256i v) {
        return _mm256_movepi8_mask(v) | _mm256_cmpeq_epi8_mask(v, _mm256_set1_epi8(Esc)) |
               _mm256_cmpeq_epi8_mask(_mm256_or_si256(v, _mm256_set1_epi8(1)),
                                      _mm256_set1_epi8(ShiftIn));
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
