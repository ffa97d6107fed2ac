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

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>

namespace nelkaconv::avx2 {

struct Utf8ToEucBlocks {
    // A block is the characters that start in its first 32 bytes; the last
    // may end two bytes after them, the copy aside reaches 48, and the
    // packing writes up to 8 bytes of scratch past its output, which is no
    // longer than its input.
    static constexpr int Starts = 32;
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
        int w = 0;
        for (int c = 0; c < end; c += 8) {
            const auto mask = static_cast<unsigned>(kept >> c & 0xFF);
            const __m128i part = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + c));
            const __m128i order =
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(PackOf[mask].data()));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o + w), _mm_shuffle_epi8(part, order));
            w += std::popcount(mask);
        }
        return {end, w};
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
};

} // namespace nelkaconv::avx2

#endif

#endif
