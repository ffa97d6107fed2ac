// What the AVX2 blocks from UTF-8 into Shift_JIS and into EUC-JP-MS share:
// the test for 32 bytes of ASCII and well-formed three-byte sequences alone,
// each sequence's code point, and the byte shuffles that pack what a block
// keeps.
#ifndef NELKACONV_KERNELS_UTF8_WINDOWS_AVX2_H
#define NELKACONV_KERNELS_UTF8_WINDOWS_AVX2_H

#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

namespace nelkaconv::avx2 {

struct Utf8Windows {
    // The characters that start in a block's first 32 bytes.
    static constexpr int Starts = 32;

    NELKACONV_AVX2_CODE static __m256i load(const unsigned char *p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    }
    NELKACONV_AVX2_CODE static __m256i every(int b) {
        return _mm256_set1_epi8(static_cast<char>(b));
    }
    NELKACONV_AVX2_CODE static std::uint32_t bits(__m256i v) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    // Bit k where byte k, of the bits in mask, is equal.
    NELKACONV_AVX2_CODE static std::uint32_t bitsWhere(__m256i v, int mask, int equal) {
        return bits(_mm256_cmpeq_epi8(_mm256_and_si256(v, every(mask)), every(equal)));
    }

    // Whether the block is ASCII and three-byte sequences alone: b0 its
    // bytes, b1 and b2 the same a byte and two bytes on.
    NELKACONV_AVX2_CODE static bool wellFormed(__m256i b0, __m256i b1, __m256i b2,
                                               std::uint32_t leads) {
        const std::uint32_t ascii = ~bits(b0);
        const std::uint32_t continuations = bitsWhere(b0, 0xC0, 0x80);
        // Bytes 32 and 33, which the last characters may reach.
        const std::uint64_t after = bitsWhere(b2, 0xC0, 0x80) >> 30;
        // E0 before 80-9F is an overlong form, ED before A0-BF a surrogate:
        // bit 5 of the byte after tells them apart.
        const std::uint32_t bit5After = bits(_mm256_slli_epi16(b1, 2));
        const std::uint32_t outOfRange =
            (bitsWhere(b0, 0xFF, 0xE0) & ~bit5After) | (bitsWhere(b0, 0xFF, 0xED) & bit5After);
        const std::uint64_t wanted = std::uint64_t{leads} << 1 | std::uint64_t{leads} << 2;
        const std::uint64_t found = continuations | after << Starts;
        return (ascii | leads | continuations) == ~std::uint32_t{0} &&
               ((wanted ^ found) & (0xFFFFFFFFu | wanted)) == 0 && (outOfRange & leads) == 0;
    }

    // The code point of a three-byte sequence at each byte, of no meaning
    // where none starts: two byte planes, then sixteen-bit lanes in byte
    // order (an unpack works within each half of the register, hence the
    // swap of the middle quarters before it).
    NELKACONV_AVX2_CODE static void codePoints(__m256i b0, __m256i b1, __m256i b2,
                                               std::uint16_t *cps) {
        const __m256i high =
            _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, every(0x0F)), 4),
                            _mm256_srli_epi16(_mm256_and_si256(b1, every(0x3C)), 2));
        const __m256i low = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b1, every(0x03)), 6),
                                            _mm256_and_si256(b2, every(0x3F)));
        const __m256i h = _mm256_permute4x64_epi64(high, 0xD8);
        const __m256i l = _mm256_permute4x64_epi64(low, 0xD8);
        _mm256_store_si256(reinterpret_cast<__m256i *>(cps), _mm256_unpacklo_epi8(l, h));
        _mm256_store_si256(reinterpret_cast<__m256i *>(cps + 16), _mm256_unpackhi_epi8(l, h));
    }

    // Writes at o the bytes among the first end whose bits are set in kept,
    // in order, eight at a time (up to eight bytes of scratch after them),
    // and returns how many it kept.
    NELKACONV_AVX2_CODE static int pack(const unsigned char *bytes, std::uint64_t kept, int end,
                                        unsigned char *o) {
        int w = 0;
        for (int c = 0; c < end; c += 8) {
            const auto mask = static_cast<unsigned>(kept >> c & 0xFF);
            const __m128i part = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + c));
            const __m128i order =
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(PackOf[mask].data()));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o + w), _mm_shuffle_epi8(part, order));
            w += std::popcount(mask);
        }
        return w;
    }

  private:
    // For each mask of eight bytes to keep, the shuffle that moves them to
    // the front, in order (0x80 where a byte is left out).
    static constexpr auto PackOf = [] {
        std::array<std::array<unsigned char, 8>, 256> shuffles{};
        for (int mask = 0; mask < 256; ++mask) {
            int kept = 0;
            for (int k = 0; k < 8; ++k)
                if (mask >> k & 1)
                    shuffles[mask][kept++] = static_cast<unsigned char>(k);
            while (kept < 8)
                shuffles[mask][kept++] = 0x80;
        }
        return shuffles;
    }();
};

} // namespace nelkaconv::avx2

#endif

#endif
