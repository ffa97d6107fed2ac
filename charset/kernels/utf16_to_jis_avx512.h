// UTF-16 into EUC-JP-MS or code page 932 a window of 32 units at a time
// with AVX-512: each unit's form gathered from the table of forms (sixteen
// loads an instruction), put in byte order in its 16-bit lane, and the
// window's output packed by one compress that drops the second byte of each
// one-byte form. A window stops before the first unit without a form; one
// that starts with 16 units of ASCII is left to the ASCII blocks.
#ifndef NELKACONV_KERNELS_UTF16_TO_JIS_AVX512_H
#define NELKACONV_KERNELS_UTF16_TO_JIS_AVX512_H

#include "encodings/eucjp_ms_forms.h"
#include "encodings/sjis_forms.h"
#include "kernels/dispatch.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/word_lanes_avx512.h"

#include <cstddef>
#include <cstdint>

namespace nelkaconv {

// The table of forms a block writes from.
enum class JisForms : unsigned char { EucJpMs, Cp932 };

} // namespace nelkaconv

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <bit>

namespace nelkaconv::avx512 {

struct Utf16ToJisBlocks : private WordLanes {
    static constexpr int Units = 32;

    // The windows from p on, of `units`, in the given order: the input bytes
    // taken and the bytes written at o, no more than two a unit.
    template <JisForms Table>
    NELKACONV_AVX512_CODE static BlocksTaken Take(const unsigned char *p, int units,
                                                  unsigned char *o, bool bigEndian) {
        int i = 0, w = 0;
        while (units - i >= Units) {
            __m512i v = _mm512_loadu_si512(p + 2 * i);
            if (bigEndian)
                v = _mm512_shldi_epi16(v, v, 8);
            if (static_cast<std::uint16_t>(_mm512_cmplt_epu16_mask(v, _mm512_set1_epi16(0x80))) ==
                0xFFFF)
                break;
            __mmask32 none = 0;
            const __m512i bytes = formsOf<Table>(v, none);
            const int lanes = none != 0 ? std::countr_zero(none) : Units;
            const std::uint64_t seconds = _mm512_test_epi8_mask(bytes, bytes) & Odd;
            const std::uint64_t keep = (~Odd | seconds) & _bzhi_u64(~std::uint64_t{0}, 2 * lanes);
            const auto n = static_cast<unsigned>(std::popcount(keep));
            _mm512_mask_storeu_epi8(o + w, _bzhi_u64(~std::uint64_t{0}, n),
                                    _mm512_maskz_compress_epi8(keep, bytes));
            w += static_cast<int>(n);
            i += lanes;
            if (none != 0)
                break;
        }
        return {2 * i, w};
    }

  private:
    static constexpr std::uint64_t Odd = 0xAAAAAAAAAAAAAAAAu;

    // Each unit's form in its 16-bit lane, first byte first (a one-byte
    // form's second byte 0), and in `none` the units without one.
    template <JisForms Table>
    NELKACONV_AVX512_CODE static __m512i formsOf(__m512i units, __mmask32 &none) {
        const __m512i low = widened(units, 0), high = widened(units, 1);
        const __m512i all = _mm512_setzero_si512();
        if constexpr (Table == JisForms::EucJpMs) {
            static_assert(sizeof(EucJpMsFormOf[0]) == 2 && EucJpMsFormOf.size() > 0x10000);
            const __m512i codes =
                narrowed(_mm512_mask_i32gather_epi32(all, 0xFFFF, low, EucJpMsFormOf.data(), 2),
                         _mm512_mask_i32gather_epi32(all, 0xFFFF, high, EucJpMsFormOf.data(), 2));
            none = _mm512_testn_epi16_mask(codes, codes);
            const __mmask32 pairs = _mm512_cmpgt_epu16_mask(codes, _mm512_set1_epi16(0xFF));
            return _mm512_mask_mov_epi16(codes, pairs, _mm512_shldi_epi16(codes, codes, 8));
        } else {
            static_assert(sizeof(SjisForm) == 4 && offsetof(SjisForm, replaced) == 3);
            const __m512i formsLow =
                _mm512_mask_i32gather_epi32(all, 0xFFFF, low, FormOf.data(), 4);
            const __m512i formsHigh =
                _mm512_mask_i32gather_epi32(all, 0xFFFF, high, FormOf.data(), 4);
            const __m512i replaced = _mm512_set1_epi32(1 << 24);
            none = static_cast<__mmask32>(_mm512_test_epi32_mask(formsLow, replaced) |
                                          _mm512_test_epi32_mask(formsHigh, replaced) << 16);
            return narrowed(formsLow, formsHigh);
        }
    }
};

} // namespace nelkaconv::avx512

#endif

#endif
