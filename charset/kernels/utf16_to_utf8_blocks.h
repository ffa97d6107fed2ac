// UTF-16 (in an order known: a byte order mark still to be read is the unit
// loop's) into UTF-8 for CharsetTranscoder, in blocks: every unit that is no
// surrogate, and each high surrogate with its low one as four bytes, up to
// the first lone surrogate or unit cut.
//
// Portable (and SSE2): four ASCII units a word at a time, the others one by
// one. AVX-512: windows of 32 units with no surrogate among them; ASCII
// alone is narrowed, other text has each unit's one to three bytes put in a
// 32-bit lane, and the bytes each lane keeps compressed together, 16 units
// at a time.
#ifndef NELKACONV_KERNELS_UTF16_TO_UTF8_BLOCKS_H
#define NELKACONV_KERNELS_UTF16_TO_UTF8_BLOCKS_H

#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "encodings/utf8.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"

#if defined(NELKACONV_AVX512)
#include <immintrin.h>
#endif

#include <cstdint>

namespace nelkaconv {

struct Utf16ToUtf8Blocks {
    // The most bytes a unit or a surrogate pair writes.
    static constexpr int Widest = 4;

    template <bool Big> static unsigned int UnitAt(const unsigned char *p) {
        return Big ? unsigned(p[0]) << 8 | p[1] : unsigned(p[1]) << 8 | p[0];
    }

    template <bool Big>
    static BlocksTaken Portable(const unsigned char *p, int n, unsigned char *o, int room) {
        // The bits that are 0 in four units below 0x80, as the word holds them.
        constexpr std::uint64_t notAscii = Big ? 0x80FF80FF80FF80FFu : 0xFF80FF80FF80FF80u;
        int i = 0, j = 0;
        while (n - i >= 2 && room - j >= Widest) {
            if (n - i >= WordSize && (LoadWord(p + i) & notAscii) == 0) {
                for (int k = 0; k < WordSize / 2; ++k)
                    o[j + k] = p[i + 2 * k + (Big ? 1 : 0)];
                i += WordSize;
                j += WordSize / 2;
                continue;
            }
            const unsigned int unit = UnitAt<Big>(p + i);
            if (unit < 0xD800 || unit > 0xDFFF) {
                j += PutUtf8(unit, o + j);
                i += 2;
                continue;
            }
            if (unit > 0xDBFF || n - i < 4)
                break;
            const unsigned int low = UnitAt<Big>(p + i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                break;
            const char32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            o[j] = static_cast<unsigned char>(0xF0 | cp >> 18);
            o[j + 1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
            o[j + 2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
            o[j + 3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            i += 4;
            j += 4;
        }
        return {i, j};
    }

#if defined(NELKACONV_AVX512)
    static constexpr int Window = 64;
    // Each half of a window writes a register, from up to 48 bytes in.
    static constexpr int WindowRoom = 48 + 64;

    NELKACONV_AVX512_CODE static __m512i Every16(unsigned int v) {
        return _mm512_set1_epi16(static_cast<short>(v));
    }
    // Elements 16 * half + k of a and of b, for each k below 16, side by side
    // in 32-bit lanes.
    NELKACONV_AVX512_CODE static __m512i Paired(__m512i a, __m512i b, int half) {
        const __m512i k = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        const __m512i from = _mm512_add_epi32(k, _mm512_set1_epi32(16 * half));
        const __m512i index =
            _mm512_or_si512(from, _mm512_mullo_epi32(_mm512_add_epi32(from, _mm512_set1_epi32(32)),
                                                     _mm512_set1_epi32(0x10000)));
        return _mm512_permutex2var_epi16(a, index, b);
    }

    // The window at p: its UTF-8 at o and the bytes written, or false where
    // a surrogate leaves it to the units one by one. Each unit's bytes are
    // made in 16-bit lanes, the first two in one lane and the third in
    // another, which Paired puts together for the compression.
    NELKACONV_AVX512_CODE static bool TakeWindow(const unsigned char *p, unsigned char *o, bool big,
                                                 int &written) {
        __m512i in = _mm512_loadu_si512(p);
        if (big)
            in = _mm512_or_si512(_mm512_slli_epi16(in, 8), _mm512_srli_epi16(in, 8));
        if (_mm512_cmpeq_epi16_mask(_mm512_and_si512(in, Every16(0xF800)), Every16(0xD800)) != 0)
            return false;
        const __mmask32 two = _mm512_cmpge_epu16_mask(in, Every16(0x80));
        if (two == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(o),
                                _mm512_maskz_cvtepi16_epi8(~0u, in));
            written = Window / 2;
            return true;
        }
        const __mmask32 three = _mm512_cmpge_epu16_mask(in, Every16(0x800));
        const __m512i low6 = Every16(0x3F), mark = Every16(0x80);
        const __m512i lead = _mm512_mask_mov_epi16(
            _mm512_mask_mov_epi16(in, two,
                                  _mm512_or_si512(_mm512_srli_epi16(in, 6), Every16(0xC0))),
            three, _mm512_or_si512(_mm512_srli_epi16(in, 12), Every16(0xE0)));
        const __m512i middle = _mm512_or_si512(
            _mm512_and_si512(_mm512_mask_mov_epi16(in, three, _mm512_srli_epi16(in, 6)), low6),
            mark);
        const __m512i firstTwo = _mm512_or_si512(lead, _mm512_slli_epi16(middle, 8));
        const __m512i last = _mm512_or_si512(_mm512_and_si512(in, low6), mark);
        // Byte 0 of every unit, byte 1 from 0x80 up, byte 2 from 0x800 up.
        const __m512i keepTwo = _mm512_mask_mov_epi16(Every16(0x00FF), two, Every16(0xFFFF));
        const __m512i keepLast = _mm512_maskz_mov_epi16(three, Every16(0x00FF));
        written = 0;
        for (int half = 0; half < 2; ++half) {
            const std::uint64_t kept = _mm512_movepi8_mask(Paired(keepTwo, keepLast, half));
            _mm512_storeu_si512(o + written,
                                _mm512_maskz_compress_epi8(kept, Paired(firstTwo, last, half)));
            written += __builtin_popcountll(kept);
        }
        return true;
    }

    template <bool Big>
    NELKACONV_AVX512_CODE static BlocksTaken Avx512(const unsigned char *p, int n, unsigned char *o,
                                                    int room) {
        int i = 0, j = 0;
        while (n - i >= Window && room - j >= WindowRoom) {
            int written = 0;
            if (!TakeWindow(p + i, o + j, Big, written)) {
                const BlocksTaken some = Portable<Big>(p + i, Window, o + j, room - j);
                if (some.consumed == 0)
                    return {i, j};
                i += some.consumed;
                j += some.written;
                continue;
            }
            i += Window;
            j += written;
        }
        const BlocksTaken rest = Portable<Big>(p + i, n - i, o + j, room - j);
        return {i + rest.consumed, j + rest.written};
    }
#endif
};

template <> struct PairBlocks<Utf16Decoder, Utf8Encoder> {
    static constexpr bool Has = true;

    static BlocksTaken Take(const Utf16Decoder &, const Utf8Encoder &, unsigned char &inMode,
                            EncoderState, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        const auto order = static_cast<Utf16Order>(inMode);
        if (order == Utf16Order::ByMark)
            return {0, 0};
        const bool big = order == Utf16Order::BigEndian;
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return big ? Utf16ToUtf8Blocks::Avx512<true>(p, n, o, room)
                       : Utf16ToUtf8Blocks::Avx512<false>(p, n, o, room);
#endif
        return big ? Utf16ToUtf8Blocks::Portable<true>(p, n, o, room)
                   : Utf16ToUtf8Blocks::Portable<false>(p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
