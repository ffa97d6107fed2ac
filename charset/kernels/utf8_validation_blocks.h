// UTF-8 into UTF-8 for CharsetTranscoder, in blocks: the well-formed text
// copied as it is (U+FEFF too, a character like any other), up to the first
// malformed or cut sequence, which is the unit loop's.
//
// Each stretch of the text is checked, then copied while it is still in the
// cache. Portable (and SSE2): a word of ASCII or a sequence at a time.
// AVX-512 and AVX2: windows of 64 or 32 bytes one after another, the sequences that cross
// from one to the next carried as the continuation bytes they ask for. The
// continuation bytes must be exactly the ones the lead bytes ask for, and no
// lead byte may start an overlong form, a surrogate or a code point past
// U+10FFFF (C0, C1, F5-FF, and E0, ED, F0 and F4 before a second byte out of
// their range). Where a window is not so, its sequences go one by one from
// the start of the character that crosses into it.
#ifndef NELKACONV_KERNELS_UTF8_VALIDATION_BLOCKS_H
#define NELKACONV_KERNELS_UTF8_VALIDATION_BLOCKS_H

#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "kernels/avx2_bytes.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf8_sequences.h"

#if defined(NELKACONV_AVX2)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

struct Utf8ValidationBlocks {
    // The bytes checked before they are copied.
    static constexpr int Stretch = 4096;

    // The well-formed bytes at the start of the n at p.
    static int WellFormed(const unsigned char *p, int n) {
        int i = 0;
        while (i < n) {
            // Four words at once while ASCII lasts: one test a word ran at
            // half the speed of a copy.
            if (n - i >= 4 * WordSize &&
                ((LoadWord(p + i) | LoadWord(p + i + WordSize) | LoadWord(p + i + 2 * WordSize) |
                  LoadWord(p + i + 3 * WordSize)) &
                 EveryByte(0x80)) == 0) {
                i += 4 * WordSize;
                continue;
            }
            if (n - i >= WordSize && (LoadWord(p + i) & EveryByte(0x80)) == 0) {
                i += WordSize;
                continue;
            }
            if (p[i] < 0x80) {
                ++i;
                continue;
            }
            const int length = MultiByteSequence(p + i, n - i).length;
            if (length == 0)
                break;
            i += length;
        }
        return i;
    }

    // The text checked by wellFormed (which returns how many bytes at the
    // start of the n at p are well-formed) a stretch at a time, each copied
    // after it: a copy that followed each window's check would have to wait
    // for its stores before the next window's loads, where input and output
    // lie the same distance from a page's start.
    template <class WellFormedBytes>
    static BlocksTaken Copy(const unsigned char *p, int n, unsigned char *o, int room,
                            WellFormedBytes wellFormed) {
        const int limit = std::min(n, room);
        int i = 0;
        while (i < limit) {
            const int good = wellFormed(p + i, std::min(limit - i, Stretch));
            std::memcpy(o + i, p + i, good);
            i += good;
            if (good == 0)
                break;
        }
        return {i, i};
    }

    static BlocksTaken Portable(const unsigned char *p, int n, unsigned char *o, int room) {
        return Copy(p, n, o, room, WellFormed);
    }

    // Where the character that the bytes before p[i] leave unfinished
    // started, or i (p[i] starts one, or i is 0).
    static int CharacterStart(const unsigned char *p, int i) {
        for (int back = 1; back <= 3 && back <= i; ++back)
            if (!IsContinuation(p[i - back]))
                return SequenceLength(p[i - back]) > back ? i - back : i;
        return i;
    }

#if defined(NELKACONV_AVX2)
    // The same windows as the AVX-512 ones, of 32 bytes, their masks made
    // from byte comparisons.
    NELKACONV_AVX2_CODE static bool CheckWindowAvx2(const unsigned char *p, std::uint32_t &carry) {
        using namespace avx2;
        constexpr int Size = 32;
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const std::uint32_t high = Bits(in);
        if (high == 0)
            return carry == 0;
        const std::uint32_t continuation =
            Bits(_mm256_cmpeq_epi8(_mm256_and_si256(in, Splat(0xC0)), Splat(0x80)));
        const std::uint32_t several = high & ~continuation;
        const std::uint32_t three = several & Bits(AtLeast(in, 0xE0));
        const std::uint32_t four = several & Bits(AtLeast(in, 0xF0));
        const std::uint32_t asked = several << 1 | three << 2 | four << 3 | carry;
        carry = several >> (Size - 1) | three >> (Size - 2) | four >> (Size - 3);
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 1));
        const __m256i secondA0 = AtLeast(second, 0xA0), second90 = AtLeast(second, 0x90);
        const __m256i refused = _mm256_or_si256(
            _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpeq_epi8(in, Splat(0xC0)),
                                _mm256_cmpeq_epi8(in, Splat(0xC1))),
                _mm256_or_si256(AtLeast(in, 0xF5),
                                _mm256_andnot_si256(secondA0, _mm256_cmpeq_epi8(in, Splat(0xE0))))),
            _mm256_or_si256(
                _mm256_or_si256(_mm256_and_si256(secondA0, _mm256_cmpeq_epi8(in, Splat(0xED))),
                                _mm256_andnot_si256(second90, _mm256_cmpeq_epi8(in, Splat(0xF0)))),
                _mm256_and_si256(second90, _mm256_cmpeq_epi8(in, Splat(0xF4)))));
        return continuation == asked && Bits(refused) == 0;
    }

    NELKACONV_AVX2_CODE static int WellFormedAvx2(const unsigned char *p, int n) {
        constexpr int Size = 32;
        int i = 0;
        for (;;) {
            std::uint32_t carry = 0;
            while (n - i > Size && CheckWindowAvx2(p + i, carry))
                i += Size;
            i = CharacterStart(p, i);
            const int some = WellFormed(p + i, std::min(n - i, Size));
            i += some;
            if (some == 0 || n - i <= Size)
                return some == 0 ? i : i + WellFormed(p + i, n - i);
        }
    }

    static BlocksTaken Avx2(const unsigned char *p, int n, unsigned char *o, int room) {
        return Copy(p, n, o, room, WellFormedAvx2);
    }
#endif

#if defined(NELKACONV_AVX512)
    static constexpr int Window = 64;

    NELKACONV_AVX512_CODE static __m512i Every(unsigned char b) {
        return _mm512_set1_epi8(static_cast<char>(b));
    }

    // Whether the window at p is well-formed, given the continuation bytes
    // that the window before it asks of its first three (carry, updated to
    // what this one asks of the next). The byte after the window is read,
    // for a lead byte in its last place.
    NELKACONV_AVX512_CODE static bool CheckWindow(const unsigned char *p, std::uint64_t &carry) {
        const __m512i in = _mm512_loadu_si512(p);
        const std::uint64_t high = _mm512_movepi8_mask(in);
        if (high == 0)
            return carry == 0;
        const std::uint64_t continuation =
            _mm512_cmpeq_epi8_mask(_mm512_and_si512(in, Every(0xC0)), Every(0x80));
        const std::uint64_t several = high & ~continuation;
        const std::uint64_t three = several & _mm512_cmpge_epu8_mask(in, Every(0xE0));
        const std::uint64_t four = several & _mm512_cmpge_epu8_mask(in, Every(0xF0));
        const std::uint64_t asked = several << 1 | three << 2 | four << 3 | carry;
        carry = several >> (Window - 1) | three >> (Window - 2) | four >> (Window - 3);
        const __m512i second = _mm512_loadu_si512(p + 1);
        const std::uint64_t refused =
            (several & _mm512_cmplt_epu8_mask(in, Every(0xC2))) |
            _mm512_cmpge_epu8_mask(in, Every(0xF5)) |
            (_mm512_cmpeq_epi8_mask(in, Every(0xE0)) &
             _mm512_cmplt_epu8_mask(second, Every(0xA0))) |
            (_mm512_cmpeq_epi8_mask(in, Every(0xED)) &
             _mm512_cmpge_epu8_mask(second, Every(0xA0))) |
            (_mm512_cmpeq_epi8_mask(in, Every(0xF0)) &
             _mm512_cmplt_epu8_mask(second, Every(0x90))) |
            (_mm512_cmpeq_epi8_mask(in, Every(0xF4)) & _mm512_cmpge_epu8_mask(second, Every(0x90)));
        return continuation == asked && refused == 0;
    }

    NELKACONV_AVX512_CODE static int WellFormedAvx512(const unsigned char *p, int n) {
        int i = 0;
        for (;;) {
            std::uint64_t carry = 0;
            // Windows one after another, without waiting for each other.
            while (n - i > Window && CheckWindow(p + i, carry))
                i += Window;
            i = CharacterStart(p, i);
            const int some = WellFormed(p + i, std::min(n - i, Window));
            i += some;
            if (some == 0 || n - i <= Window)
                return some == 0 ? i : i + WellFormed(p + i, n - i);
        }
    }

    static BlocksTaken Avx512(const unsigned char *p, int n, unsigned char *o, int room) {
        return Copy(p, n, o, room, WellFormedAvx512);
    }
#endif
};

template <> struct PairBlocks<Utf8Decoder, Utf8Encoder> {
    static constexpr bool Has = true;

    static BlocksTaken Take(const Utf8Decoder &, const Utf8Encoder &, unsigned char &, EncoderState,
                            const unsigned char *p, int n, unsigned char *o, int room) {
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return Utf8ValidationBlocks::Avx512(p, n, o, room);
#endif
#if defined(NELKACONV_AVX2)
        if (OnAvx2())
            return Utf8ValidationBlocks::Avx2(p, n, o, room);
#endif
        return Utf8ValidationBlocks::Portable(p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
