// UTF-8 into Shift_JIS a block at a time with AVX2: the characters that
// start in 32 bytes, when they are ASCII and well-formed three-byte
// sequences alone, as the SSE2 blocks take them, with one register for the
// block's bytes and without a step for each ASCII character. A block of
// mixed text is copied aside, each sequence's first two bytes overwritten
// with its Shift_JIS form, and the bytes that stay (ASCII, the forms)
// packed together by byte shuffles; a block of kana and kanji alone has its
// forms written one after another. Only the form lookups go a character at
// a time: the forms follow no order that vector code could compute.
#ifndef NELKACONV_KERNELS_UTF8_TO_SJIS_AVX2_H
#define NELKACONV_KERNELS_UTF8_TO_SJIS_AVX2_H

#include "encodings/sjis_forms.h"
#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv::avx2 {

struct Utf8ToSjisBlocks {
    // A block is the characters that start in its first 32 bytes; the last
    // may end two bytes after them, and the copy aside reaches 48.
    static constexpr int Starts = 32;
    static constexpr int Size = 48;
    // A block writes up to this many scratch bytes past its output, which
    // the steps after it must write over before the call ends: it takes
    // untested steps that reach this far from its start, the scratch bytes'
    // worth (three input bytes write at least one, a half-width katakana)
    // and a sequence that the input's end may cut after its last character.
    static constexpr int Scratch = 8;
    static constexpr int Reach = Starts + 2 + 3 * Scratch + 3;

    // Every form is written as its block is taken: nothing waits.
    static void Flush(unsigned int &) {}

    // Takes the block at src[i] when it is the text above, writing its
    // Shift_JIS bytes at o and up to Scratch bytes after them. Returns where
    // the character after the block starts, or i (nothing written) for
    // another kind of text. A character starts at i.
    NELKACONV_AVX2_CODE static int Take(const unsigned char *src, int i, unsigned char *&o,
                                        unsigned int &replaced) {
        const unsigned char *block = src + i;
        const __m256i b0 = load(block), b1 = load(block + 1), b2 = load(block + 2);
        const std::uint32_t leads = bitsWhere(b0, 0xF0, 0xE0);
        if (!wellFormed(b0, b1, b2, leads))
            return i;
        alignas(32) std::uint16_t cps[Starts];
        codePoints(b0, b1, b2, cps);
        const std::uint32_t ascii = ~bits(b0);
        const int end = Starts + static_cast<int>(std::uint64_t{leads} << 2 >> Starts);
        unsigned int count = 0;
        if (ascii == 0) {
            for (std::uint32_t rest = leads; rest != 0; rest &= rest - 1) {
                const SjisForm &form = FormOf[cps[std::countr_zero(rest)]];
                std::memcpy(o, form.bytes.data(), 2);
                o += form.length;
                count += form.replaced;
            }
        } else {
            alignas(32) unsigned char bytes[Size];
            _mm256_store_si256(reinterpret_cast<__m256i *>(bytes), b0);
            _mm_store_si128(reinterpret_cast<__m128i *>(bytes + Starts),
                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + Starts)));
            for (std::uint32_t rest = leads; rest != 0; rest &= rest - 1) {
                const int k = std::countr_zero(rest);
                const SjisForm &form = FormOf[cps[k]];
                std::memcpy(bytes + k, form.bytes.data(), 2);
                count += form.replaced;
            }
            // Each sequence's third byte goes, and its second where its form
            // is one byte, which left a 0 there.
            const std::uint64_t zeros =
                bits(_mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i *>(bytes)),
                                       _mm256_setzero_si256())) |
                std::uint64_t{bytes[Starts] == 0} << Starts;
            const std::uint64_t dropped =
                std::uint64_t{leads} << 2 | (std::uint64_t{leads} << 1 & zeros);
            pack(bytes, ~dropped & ((std::uint64_t{1} << end) - 1), o);
        }
        replaced += count;
        return i + end;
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

    // Writes the bytes whose bits are set in kept, in order, eight at a
    // time.
    NELKACONV_AVX2_CODE static void pack(const unsigned char *bytes, std::uint64_t kept,
                                         unsigned char *&o) {
        for (int c = 0; c < Size - 8; c += 8) {
            const auto mask = static_cast<unsigned>(kept >> c & 0xFF);
            const __m128i part = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + c));
            const __m128i order =
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(PackOf[mask].data()));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_shuffle_epi8(part, order));
            o += std::popcount(mask);
        }
    }
};

} // namespace nelkaconv::avx2

#endif

#endif
