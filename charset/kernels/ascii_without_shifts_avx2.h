// ASCII without ESC, SO and SI (what passes an ISO-2022-JP decoder or
// encoder in ASCII mode unchanged) with AVX2: 32 bytes a step copied, 16
// widened to UTF-16 units, or 16 units narrowed. Each takes the whole steps
// at the start of its input that hold nothing else and returns how many
// characters it took.
#ifndef NELKACONV_KERNELS_ASCII_WITHOUT_SHIFTS_AVX2_H
#define NELKACONV_KERNELS_ASCII_WITHOUT_SHIFTS_AVX2_H

#include "encodings/iso2022jp.h"
#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

namespace nelkaconv::avx2 {

struct AsciiWithoutShiftsRuns {
    NELKACONV_AVX2_CODE static int Copy(const unsigned char *src, int n, unsigned char *dst) {
        int i = 0;
        for (; n - i >= 32; i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            if (_mm256_movemask_epi8(Stops(v)) != 0)
                break;
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), v);
        }
        return i;
    }

    NELKACONV_AVX2_CODE static int Widen(const unsigned char *src, int n, unsigned char *dst,
                                         bool bigEndian) {
        int i = 0;
        for (; n - i >= 16; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            if (_mm_movemask_epi8(Stops(v)) != 0)
                break;
            const __m256i units = _mm256_cvtepu8_epi16(v);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + 2 * i),
                                bigEndian ? _mm256_slli_epi16(units, 8) : units);
        }
        return i;
    }

    // n is the count of units at src.
    NELKACONV_AVX2_CODE static int Narrow(const unsigned char *src, int n, unsigned char *dst,
                                          bool bigEndian) {
        int i = 0;
        for (; n - i >= 16; i += 16) {
            __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 2 * i));
            if (bigEndian)
                units = _mm256_or_si256(_mm256_slli_epi16(units, 8), _mm256_srli_epi16(units, 8));
            if (!_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80))))
                break;
            const __m128i bytes =
                _mm_packus_epi16(_mm256_castsi256_si128(units), _mm256_extracti128_si256(units, 1));
            if (_mm_movemask_epi8(Stops(bytes)) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), bytes);
        }
        return i;
    }

  private:
    // 0xFF in each byte from 0x80 up (its top bit), ESC, SO or SI.
    NELKACONV_AVX2_CODE static __m256i Stops(__m256i v) {
        const __m256i shifts = _mm256_or_si256(
            _mm256_cmpeq_epi8(v, _mm256_set1_epi8(Esc)),
            _mm256_cmpeq_epi8(_mm256_or_si256(v, _mm256_set1_epi8(1)), _mm256_set1_epi8(ShiftIn)));
        return _mm256_or_si256(v, shifts);
    }
    NELKACONV_AVX2_CODE static __m128i Stops(__m128i v) {
        const __m128i shifts =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(Esc)),
                         _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(1)), _mm_set1_epi8(ShiftIn)));
        return _mm_or_si128(v, shifts);
    }
};

} // namespace nelkaconv::avx2

#endif

#endif
