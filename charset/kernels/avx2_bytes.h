// Byte comparisons for AVX2 code, which compares bytes only as signed and
// only for equal or greater: unsigned "at least" as equal to the maximum,
// and the result as a mask of 32 bits.
#ifndef NELKACONV_KERNELS_AVX2_BYTES_H
#define NELKACONV_KERNELS_AVX2_BYTES_H

#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <cstdint>

namespace nelkaconv::avx2 {

NELKACONV_AVX2_CODE inline __m256i Splat(unsigned char b) {
    return _mm256_set1_epi8(static_cast<char>(b));
}

NELKACONV_AVX2_CODE inline __m256i AtLeast(__m256i v, unsigned char b) {
    return _mm256_cmpeq_epi8(_mm256_max_epu8(v, Splat(b)), v);
}

NELKACONV_AVX2_CODE inline std::uint32_t Bits(__m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}

} // namespace nelkaconv::avx2

#endif

#endif
