// UTF-16 into EUC-JP-MS a block of 16 units at a time with AVX2, the 32-bit
// DLL's form: each unit's code gathered from EucJpMsFormOf (eight loads an
// instruction), put in byte order in its 16-bit
// lane, and each half of the block packed by one byte shuffle, chosen by
// which of its eight forms are two bytes, that drops the second byte of the
// one-byte forms. A block stops before the first unit without a form; one
// that is all ASCII is left to the ASCII blocks. Each half stores 16 bytes,
// of which those past its forms are scratch that the next half or the
// caller's bound covers.
#ifndef NELKACONV_KERNELS_UTF16_TO_JIS_AVX2_H
#define NELKACONV_KERNELS_UTF16_TO_JIS_AVX2_H

#include "encodings/eucjp_ms_forms.h"
#include "kernels/dispatch.h"
#include "kernels/transcoder_blocks.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace nelkaconv::avx2 {

struct Utf16ToJisBlocks {
    static constexpr int Units = 16;

    // The blocks from p on, of `units`, in the given order: the input bytes
    // taken and the bytes written at o, no more than two a unit, and no
    // scratch past two bytes a unit.
    NELKACONV_AVX2_CODE static BlocksTaken Take(const unsigned char *p, int units, unsigned char *o,
                                                bool bigEndian) {
        const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                              1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        int i = 0, w = 0;
        while (units - i >= Units) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 2 * i));
            if (bigEndian)
                v = _mm256_shuffle_epi8(v, swap);
            if (_mm256_testz_si256(v, _mm256_set1_epi16(static_cast<short>(0xFF80))) != 0)
                break;
            unsigned none = 0, pairs = 0;
            const __m256i bytes = formsOf(v, none, pairs, swap);
            const int lanes = none != 0 ? std::countr_zero(none) : Units;
            for (int h = 0; h < 2 && 8 * h < lanes; ++h) {
                const unsigned count = static_cast<unsigned>(std::min(8, lanes - 8 * h));
                const unsigned twos = pairs >> (8 * h) & 0xFF;
                const __m128i half =
                    h == 0 ? _mm256_castsi256_si128(bytes) : _mm256_extracti128_si256(bytes, 1);
                _mm_storeu_si128(
                    reinterpret_cast<__m128i *>(o + w),
                    _mm_shuffle_epi8(half, _mm_loadu_si128(reinterpret_cast<const __m128i *>(
                                               Packs[twos].data()))));
                w += static_cast<int>(count + std::popcount(twos & ((1u << count) - 1)));
            }
            i += lanes;
            if (none != 0)
                break;
        }
        return {2 * i, w};
    }

  private:
    // For each set of two-byte forms among eight, the shuffle that keeps
    // every first byte and the second bytes of those (0x80 zeroes the rest).
    static constexpr auto Packs = [] {
        std::array<std::array<unsigned char, 16>, 256> packs{};
        for (int twos = 0; twos < 256; ++twos) {
            int at = 0;
            for (int k = 0; k < 8; ++k) {
                packs[twos][at++] = static_cast<unsigned char>(2 * k);
                if ((twos >> k & 1) != 0)
                    packs[twos][at++] = static_cast<unsigned char>(2 * k + 1);
            }
            while (at < 16)
                packs[twos][at++] = 0x80;
        }
        return packs;
    }();

    // Each unit's form in its 16-bit lane, first byte first; in `none` the
    // units without one and in `pairs` those whose form is two bytes, a bit
    // each.
    NELKACONV_AVX2_CODE static __m256i formsOf(__m256i units, unsigned &none, unsigned &pairs,
                                               __m256i swap) {
        static_assert(sizeof(EucJpMsFormOf[0]) == 2 && EucJpMsFormOf.size() > 0x10000);
        const int *table = reinterpret_cast<const int *>(EucJpMsFormOf.data());
        const __m256i zero = _mm256_setzero_si256();
        const __m256i codes = narrowed(
            _mm256_i32gather_epi32(table, _mm256_cvtepu16_epi32(_mm256_castsi256_si128(units)), 2),
            _mm256_i32gather_epi32(table, _mm256_cvtepu16_epi32(_mm256_extracti128_si256(units, 1)),
                                   2));
        none = unitBits(_mm256_cmpeq_epi16(codes, zero));
        const __m256i one = _mm256_cmpeq_epi16(_mm256_srli_epi16(codes, 8), zero);
        pairs = ~unitBits(one) & 0xFFFF;
        return _mm256_blendv_epi8(_mm256_shuffle_epi8(codes, swap), codes, one);
    }

    // The low 16 bits of each 32-bit lane of two registers, the first's
    // then the second's.
    NELKACONV_AVX2_CODE static __m256i narrowed(__m256i first, __m256i second) {
        const __m256i mask = _mm256_set1_epi32(0xFFFF);
        return _mm256_permute4x64_epi64(
            _mm256_packus_epi32(_mm256_and_si256(first, mask), _mm256_and_si256(second, mask)),
            0xD8);
    }

    // One bit a 16-bit lane of a comparison's result: the even bits of its
    // byte mask, gathered.
    NELKACONV_AVX2_CODE static unsigned unitBits(__m256i lanes) {
        unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(lanes)) & 0x55555555u;
        bits = (bits | bits >> 1) & 0x33333333u;
        bits = (bits | bits >> 2) & 0x0F0F0F0Fu;
        bits = (bits | bits >> 4) & 0x00FF00FFu;
        return (bits | bits >> 8) & 0xFFFFu;
    }
};

} // namespace nelkaconv::avx2

#endif

#endif
