// The orders that move sixteen-bit lanes into thirty-two-bit ones, for a
// gather, and back, which the AVX-512 windows from UTF-8 and from UTF-16
// share.
#ifndef NELKACONV_KERNELS_WORD_LANES_AVX512_H
#define NELKACONV_KERNELS_WORD_LANES_AVX512_H

#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <cstdint>

namespace nelkaconv::avx512 {

struct WordLanes {
    // Half h of the 16-bit lanes in 32-bit lanes, zero-extended.
    NELKACONV_AVX512_CODE static __m512i widened(__m512i words, int h) {
        return _mm512_maskz_permutexvar_epi16(0x55555555, _mm512_load_si512(Widen.data() + 32 * h),
                                              words);
    }
    // The low 16 bits of each 32-bit lane of two registers, the first's
    // then the second's.
    NELKACONV_AVX512_CODE static __m512i narrowed(__m512i first, __m512i second) {
        return _mm512_permutex2var_epi16(first, _mm512_load_si512(Evens.data()), second);
    }

    // 0, 2, 4 ... 62 in 16-bit lanes.
    alignas(64) static constexpr std::array<std::uint16_t, 32> Evens = [] {
        std::array<std::uint16_t, 32> evens{};
        for (int k = 0; k < 32; ++k)
            evens[k] = static_cast<std::uint16_t>(2 * k);
        return evens;
    }();

  private:
    alignas(64) static constexpr std::array<std::uint16_t, 64> Widen = [] {
        std::array<std::uint16_t, 64> order{};
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k < 16; ++k)
                order[32 * h + 2 * k] = static_cast<std::uint16_t>(16 * h + k);
        return order;
    }();
};

} // namespace nelkaconv::avx512

#endif

#endif
