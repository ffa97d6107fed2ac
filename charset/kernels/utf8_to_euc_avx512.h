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
#include "kernels/utf8_windows_avx512.h"
#include "kernels/word_lanes_avx512.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

namespace nelkaconv::avx512 {

struct Utf8ToEucBlocks : private Utf8Windows {
    using Utf8Windows::Size;
    using Utf8Windows::Starts;

    // The window at p when it is the text above: the bytes taken and the
    // bytes written at o, no more than taken; {0, 0} for other text.
    NELKACONV_AVX512_CODE static BlocksTaken Take(const unsigned char *p, unsigned char *o) {
        const __m512i b0 = load(p), b1 = load(p + 1), b2 = load(p + 2);
        Sequences s;
        if (!wellFormed(b0, b1, b2, 0, s))
            return {0, 0};
        const __mmask64 ascii = s.ascii, leads = s.leads;
        const int taken = s.Taken();
        if (leads == 0)
            return {0, 0}; // ASCII alone: the ASCII blocks' text

        const auto n = static_cast<unsigned>(std::popcount(leads));
        const __m512i cps = packedCodePoints(leads, b0, b1, lowByte(b1, b2));
        const __m512i zero = _mm512_setzero_si512();
        __m512i got[2] = {zero, zero};
        for (unsigned h = 0; h < 2 && 16 * h < n; ++h) {
            const auto lanes = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n - 16 * h));
            got[h] = _mm512_mask_i32gather_epi32(zero, lanes, WordLanes::widened(cps, h),
                                                 EucJpMsFormOf.data(), 2);
        }
        const __m512i codes = WordLanes::narrowed(got[0], got[1]);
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
};

} // namespace nelkaconv::avx512

#endif

#endif
