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
#include "kernels/utf8_windows_avx2.h"

#if defined(NELKACONV_AVX2)

#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv::avx2 {

struct Utf8ToSjisBlocks : private Utf8Windows {
    // A block is the characters that start in its first 32 bytes; the last
    // may end two bytes after them, and the copy aside reaches 48.
    static constexpr int Starts = Utf8Windows::Starts;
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
            o += pack(bytes, ~dropped & ((std::uint64_t{1} << end) - 1), end, o);
        }
        replaced += count;
        return i + end;
    }
};

} // namespace nelkaconv::avx2

#endif

#endif
