// UTF-16 into UTF-16 for CharsetTranscoder, in blocks: every unit that is no
// surrogate and each high surrogate with its low one, copied or with its
// bytes swapped, up to the first lone surrogate or unit cut; with a byte
// order mark to read or to write, the unit loop's first.
//
// Portable (and SSE2): four units a word at a time where none is a
// surrogate, the rest one by one. AVX2 and AVX-512: windows of 16 or 32
// units with no surrogate among them; a window with one goes unit by unit.
#ifndef NELKACONV_KERNELS_UTF16_BLOCKS_H
#define NELKACONV_KERNELS_UTF16_BLOCKS_H

#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"

#if defined(NELKACONV_AVX2)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

struct Utf16Blocks {
    static constexpr std::uint64_t EveryUnit(unsigned int unit) {
        return 0x0001000100010001u * unit;
    }
    static constexpr std::uint64_t SwappedUnits(std::uint64_t word) {
        return (word & EveryUnit(0x00FF)) << 8 | (word >> 8 & EveryUnit(0x00FF));
    }

    // Bytes in the input's order at p, with the output's at o, over n bytes
    // (the room for them at o too).
    static int Portable(const unsigned char *p, int n, unsigned char *o, bool big, bool swap) {
        int i = 0;
        while (n - i >= 2) {
            if (n - i >= WordSize) {
                std::uint64_t word = LoadWord(p + i);
                // Each unit's surrogate bits, 0 in a surrogate's lane.
                const std::uint64_t tops = (big ? SwappedUnits(word) : word) & EveryUnit(0xF800);
                const std::uint64_t flagged = tops ^ EveryUnit(0xD800);
                if (((flagged - EveryUnit(1)) & ~flagged & EveryUnit(0x8000)) == 0) {
                    if (swap)
                        word = SwappedUnits(word);
                    std::memcpy(o + i, &word, WordSize);
                    i += WordSize;
                    continue;
                }
            }
            const unsigned int unit = Utf16Decoder::Read(p + i, big);
            int length = 2;
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (unit > 0xDBFF || n - i < 4)
                    break;
                const unsigned int low = Utf16Decoder::Read(p + i + 2, big);
                if (low < 0xDC00 || low > 0xDFFF)
                    break;
                length = 4;
            }
            for (int k = 0; k < length; k += 2) {
                o[i + k] = p[i + k + (swap ? 1 : 0)];
                o[i + k + 1] = p[i + k + (swap ? 0 : 1)];
            }
            i += length;
        }
        return i;
    }

#if defined(NELKACONV_AVX2)
    NELKACONV_AVX2_CODE static int Avx2(const unsigned char *p, int n, unsigned char *o, bool big,
                                        bool swap) {
        constexpr int Size = 32;
        const __m256i swapBytes =
            _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4,
                             7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
        int i = 0;
        while (n - i >= Size) {
            __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            const __m256i inOrder = big ? _mm256_shuffle_epi8(in, swapBytes) : in;
            if (_mm256_movemask_epi8(
                    _mm256_cmpeq_epi16(_mm256_and_si256(inOrder, _mm256_set1_epi16(short(0xF800))),
                                       _mm256_set1_epi16(short(0xD800)))) != 0) {
                const int some = Portable(p + i, Size, o + i, big, swap);
                if (some == 0)
                    return i;
                i += some;
                continue;
            }
            if (swap)
                in = _mm256_shuffle_epi8(in, swapBytes);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(o + i), in);
            i += Size;
        }
        return i + Portable(p + i, n - i, o + i, big, swap);
    }
#endif

#if defined(NELKACONV_AVX512)
    NELKACONV_AVX512_CODE static int Avx512(const unsigned char *p, int n, unsigned char *o,
                                            bool big, bool swap) {
        constexpr int Size = 64;
        int i = 0;
        while (n - i >= Size) {
            __m512i in = _mm512_loadu_si512(p + i);
            const __m512i swapped =
                _mm512_or_si512(_mm512_slli_epi16(in, 8), _mm512_srli_epi16(in, 8));
            if (_mm512_cmpeq_epi16_mask(
                    _mm512_and_si512(big ? swapped : in, _mm512_set1_epi16(short(0xF800))),
                    _mm512_set1_epi16(short(0xD800))) != 0) {
                const int some = Portable(p + i, Size, o + i, big, swap);
                if (some == 0)
                    return i;
                i += some;
                continue;
            }
            _mm512_storeu_si512(o + i, swap ? swapped : in);
            i += Size;
        }
        return i + Portable(p + i, n - i, o + i, big, swap);
    }
#endif
};

template <> struct PairBlocks<Utf16Decoder, Utf16Encoder> {
    static constexpr bool Has = true;

    static BlocksTaken Take(const Utf16Decoder &, const Utf16Encoder &encoder,
                            unsigned char &inMode, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        const auto order = static_cast<Utf16Order>(inMode);
        if (order == Utf16Order::ByMark || !encoder.Ready(out))
            return {0, 0};
        const bool big = order == Utf16Order::BigEndian, swap = big != encoder.BigEndian();
        const int limit = std::min(n, room);
#if defined(NELKACONV_AVX512)
        if (OnAvx512()) {
            const int taken = Utf16Blocks::Avx512(p, limit, o, big, swap);
            return {taken, taken};
        }
#endif
#if defined(NELKACONV_AVX2)
        if (OnAvx2()) {
            const int taken = Utf16Blocks::Avx2(p, limit, o, big, swap);
            return {taken, taken};
        }
#endif
        const int taken = Utf16Blocks::Portable(p, limit, o, big, swap);
        return {taken, taken};
    }
};

} // namespace nelkaconv

#endif
