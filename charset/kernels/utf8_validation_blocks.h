// UTF-8 into UTF-8 for CharsetTranscoder, in blocks: the well-formed text
// copied as it is (U+FEFF too, a character like any other), up to the first
// malformed or cut sequence, which is the unit loop's.
//
// Portable (and SSE2): each stretch checked a word of ASCII or a sequence at
// a time, then copied while it is still in the cache. AVX-512: windows of 64
// bytes, each taking the characters whose lead byte is among its first 61 (a
// four-byte sequence then ends inside it): the continuation bytes must be
// exactly the ones the lead bytes ask for, and no lead byte may start an
// overlong form, a surrogate or a code point past U+10FFFF (C0, C1, F5-FF,
// and E0, ED, F0 and F4 before a second byte out of their range).
#ifndef NELKACONV_KERNELS_UTF8_VALIDATION_BLOCKS_H
#define NELKACONV_KERNELS_UTF8_VALIDATION_BLOCKS_H

#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf8_sequences.h"

#if defined(NELKACONV_AVX512)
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

    static BlocksTaken Portable(const unsigned char *p, int n, unsigned char *o, int room) {
        const int limit = std::min(n, room);
        int i = 0;
        while (i < limit) {
            const int stretch = std::min(limit - i, Stretch);
            const int good = WellFormed(p + i, stretch);
            std::memcpy(o + i, p + i, good);
            i += good;
            if (good == 0)
                break;
        }
        return {i, i};
    }

#if defined(NELKACONV_AVX512)
    static constexpr int Window = 64;

    NELKACONV_AVX512_CODE static __m512i Every(unsigned char b) {
        return _mm512_set1_epi8(static_cast<char>(b));
    }

    // The window at p copied to o: the bytes it took, or 0 where the
    // sequences go one by one.
    NELKACONV_AVX512_CODE static int TakeWindow(const unsigned char *p, unsigned char *o) {
        const __m512i in = _mm512_loadu_si512(p);
        _mm512_storeu_si512(o, in);
        const std::uint64_t high = _mm512_movepi8_mask(in);
        if (high == 0)
            return Window;
        const std::uint64_t continuation =
            _mm512_cmpeq_epi8_mask(_mm512_and_si512(in, Every(0xC0)), Every(0x80));
        const std::uint64_t leads = ~continuation;
        const std::uint64_t later = leads >> (Window - 3);
        const int taken = later == 0 ? Window : Window - 3 + __builtin_ctzll(later);
        const std::uint64_t inside = taken == Window ? ~0ull : (1ull << taken) - 1;
        const std::uint64_t starts = leads & ((1ull << (Window - 3)) - 1);
        const std::uint64_t several = starts & high;
        const std::uint64_t three = starts & _mm512_cmpge_epu8_mask(in, Every(0xE0));
        const std::uint64_t four = starts & _mm512_cmpge_epu8_mask(in, Every(0xF0));
        if ((continuation & inside) != (several << 1 | three << 2 | four << 3))
            return 0;
        const __m512i next = _mm512_set_epi64(
            0x003F3E3D3C3B3A39, 0x3837363534333231, 0x302F2E2D2C2B2A29, 0x2827262524232221,
            0x201F1E1D1C1B1A19, 0x1817161514131211, 0x100F0E0D0C0B0A09, 0x0807060504030201);
        const __m512i second = _mm512_maskz_permutexvar_epi8(~0ull, next, in);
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
        return (refused & starts) == 0 ? taken : 0;
    }

    NELKACONV_AVX512_CODE static BlocksTaken Avx512(const unsigned char *p, int n, unsigned char *o,
                                                    int room) {
        const int limit = std::min(n, room);
        int i = 0;
        while (limit - i >= Window) {
            const int taken = TakeWindow(p + i, o + i);
            if (taken == 0) {
                const int some = WellFormed(p + i, Window);
                std::memcpy(o + i, p + i, some);
                if (some == 0)
                    return {i, i};
                i += some;
                continue;
            }
            i += taken;
        }
        const BlocksTaken rest = Portable(p + i, limit - i, o + i, limit - i);
        return {i + rest.consumed, i + rest.written};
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
        return Utf8ValidationBlocks::Portable(p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
