// UTF-8 into EUC-JP-MS a block at a time with AVX2, the 32-bit DLL's form:
// the characters that start in 32 bytes, when they are ASCII and
// well-formed three-byte sequences alone, as the blocks into Shift_JIS take
// them (utf8_to_sjis_avx2.h). A block of mixed text is copied aside, each
// sequence's first two bytes overwritten with its code from EucJpMsFormOf,
// and the bytes that stay (ASCII, the codes) packed together by byte
// shuffles; a block of three-byte sequences alone has its codes written one
// after another. Only the code lookups go a character at a time. A block
// with a code point whose form is not two bytes is left to the portable
// form, which stops before it.
#ifndef NELKACONV_KERNELS_UTF8_TO_EUC_AVX2_H
#define NELKACONV_KERNELS_UTF8_TO_EUC_AVX2_H

#include "encodings/eucjp_ms_forms.h"
#include "kernels/dispatch.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf8_windows_avx2.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <bit>
#include <cstdint>

namespace nelkaconv::avx2 {

struct Utf8ToEucBlocks : private Utf8Windows {
    // A block is the characters that start in its first 32 bytes; the last
    // may end two bytes after them, the copy aside reaches 48, and the
    // packing writes up to 8 bytes of scratch past its output, which is no
    // longer than its input.
    static constexpr int Starts = Utf8Windows::Starts;
    static constexpr int Size = 48;

    // The block at p when it is the text above: the bytes taken and the
    // bytes written at o; {0, 0} for other text.
    NELKACONV_AVX2_CODE static BlocksTaken Take(const unsigned char *p, unsigned char *o) {
        const __m256i b0 = load(p), b1 = load(p + 1), b2 = load(p + 2);
        const std::uint32_t leads = bitsWhere(b0, 0xF0, 0xE0);
        if (leads == 0 || !wellFormed(b0, b1, b2, leads))
            return {0, 0};
        alignas(32) std::uint16_t cps[Starts];
        codePoints(b0, b1, b2, cps);
        const int end = Starts + static_cast<int>(std::uint64_t{leads} << 2 >> Starts);
        if (bits(b0) == ~std::uint32_t{0}) {
            int w = 0;
            for (std::uint32_t rest = leads; rest != 0; rest &= rest - 1, w += 2)
                if (!put(cps[std::countr_zero(rest)], o + w))
                    return {0, 0};
            return {end, w};
        }
        alignas(32) unsigned char bytes[Size];
        _mm256_store_si256(reinterpret_cast<__m256i *>(bytes), b0);
        _mm_store_si128(reinterpret_cast<__m128i *>(bytes + Starts),
                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + Starts)));
        for (std::uint32_t rest = leads; rest != 0; rest &= rest - 1) {
            const int k = std::countr_zero(rest);
            if (!put(cps[k], bytes + k))
                return {0, 0};
        }
        // Each sequence's third byte goes.
        const std::uint64_t kept = ~(std::uint64_t{leads} << 2) & ((std::uint64_t{1} << end) - 1);
        return {end, pack(bytes, kept, end, o)};
    }

  private:
    // The two bytes of a code point's code at o, or false where it has no
    // code of two bytes.
    static bool put(std::uint16_t cp, unsigned char *o) {
        const std::uint16_t code = EucJpMsFormOf[cp];
        o[0] = static_cast<unsigned char>(code >> 8);
        o[1] = static_cast<unsigned char>(code);
        return IsEucPair(code);
    }
};

} // namespace nelkaconv::avx2

#endif

#endif
