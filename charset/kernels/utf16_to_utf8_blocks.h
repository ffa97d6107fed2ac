// UTF-16 (in an order known: a byte order mark still to be read is the unit
// loop's) into UTF-8 for CharsetTranscoder, in blocks: every unit that is no
// surrogate, and each high surrogate with its low one as four bytes, up to
// the first lone surrogate or unit cut.
//
// Portable (and SSE2): ASCII by the narrowing blocks (four units a word at
// a time where a run is shorter than their block), the other units one by
// one. AVX-512: windows of 32 units with no surrogate among them; ASCII
// alone is narrowed, other text has each unit's one to three bytes put in a
// 32-bit lane, and the bytes each lane keeps compressed together, 16 units
// at a time. AVX2: windows of 16 units, made alike, with the bytes packed
// four units at a time by a byte shuffle from a table.
#ifndef NELKACONV_KERNELS_UTF16_TO_UTF8_BLOCKS_H
#define NELKACONV_KERNELS_UTF16_TO_UTF8_BLOCKS_H

#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "encodings/utf8.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf16_ascii_blocks.h"

#if defined(NELKACONV_AVX2)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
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
                int ascii = TakeUtf16Blocks<NarrowAscii>(
                    p + i, std::min(n - i, 2 * room - 2 * j) / 2, o + j, Big, false);
                if (ascii == 0) {
                    for (int k = 0; k < WordSize / 2; ++k)
                        o[j + k] = p[i + 2 * k + (Big ? 1 : 0)];
                    ascii = WordSize / 2;
                }
                i += 2 * ascii;
                j += ascii;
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

#if defined(NELKACONV_AVX2)
    // How four units' bytes, one unit to each 32-bit lane of a 128-bit lane
    // (lead byte first), pack together: the byte shuffle and the bytes it
    // keeps, by two bits a unit, its low one set from 0x80 up and its high
    // one from 0x800 up.
    struct Packing {
        std::array<unsigned char, 16> shuffle;
        int length;
    };
    static constexpr std::array<Packing, 256> Packings = [] {
        std::array<Packing, 256> packings{};
        for (int index = 0; index < 256; ++index) {
            Packing &packing = packings[index];
            packing.shuffle.fill(0x80);
            for (int unit = 0; unit < 4; ++unit) {
                const int bits = index >> 2 * unit & 3;
                const int length = bits == 0 ? 1 : bits == 1 ? 2 : 3;
                for (int k = 0; k < length; ++k)
                    packing.shuffle[packing.length++] = static_cast<unsigned char>(4 * unit + k);
            }
        }
        return packings;
    }();

    NELKACONV_AVX2_CODE static __m256i Every16Avx2(unsigned int v) {
        return _mm256_set1_epi16(static_cast<short>(v));
    }

    // The packed bytes of four units (lanes of `bytes` chosen by the
    // caller) at o: the bytes written, up to 12, after a 16-byte store.
    NELKACONV_AVX2_CODE static int PutFour(__m128i bytes, unsigned int index, unsigned char *o) {
        const Packing &packing = Packings[index];
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                         _mm_shuffle_epi8(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i *>(
                                                     packing.shuffle.data()))));
        return packing.length;
    }

    // The window of 16 units at p, as TakeWindow's of 32 with AVX-512, but
    // the bytes packed four units at a time by a shuffle from Packings.
    NELKACONV_AVX2_CODE static bool TakeWindowAvx2(const unsigned char *p, unsigned char *o,
                                                   bool big, int &written) {
        __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        if (big)
            in = _mm256_or_si256(_mm256_slli_epi16(in, 8), _mm256_srli_epi16(in, 8));
        const __m256i zero = _mm256_setzero_si256();
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_and_si256(in, Every16Avx2(0xF800)),
                                                    Every16Avx2(0xD800))) != 0)
            return false;
        const __m256i one = _mm256_cmpeq_epi16(_mm256_and_si256(in, Every16Avx2(0xFF80)), zero);
        if (_mm256_movemask_epi8(one) == -1) {
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(in, in), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm256_castsi256_si128(packed));
            written = 16;
            return true;
        }
        const __m256i upToTwo = _mm256_cmpeq_epi16(_mm256_and_si256(in, Every16Avx2(0xF800)), zero);
        const __m256i low6 = Every16Avx2(0x3F), mark = Every16Avx2(0x80);
        const __m256i lead = _mm256_blendv_epi8(
            _mm256_blendv_epi8(_mm256_or_si256(_mm256_srli_epi16(in, 12), Every16Avx2(0xE0)),
                               _mm256_or_si256(_mm256_srli_epi16(in, 6), Every16Avx2(0xC0)),
                               upToTwo),
            in, one);
        const __m256i middle = _mm256_or_si256(
            _mm256_and_si256(_mm256_blendv_epi8(_mm256_srli_epi16(in, 6), in, upToTwo), low6),
            mark);
        const __m256i firstTwo = _mm256_or_si256(lead, _mm256_slli_epi16(middle, 8));
        const __m256i last = _mm256_or_si256(_mm256_and_si256(in, low6), mark);
        // Two bits a unit, in the units' order.
        const auto lengths = static_cast<unsigned int>(_mm256_movemask_epi8(
            _mm256_andnot_si256(_mm256_or_si256(_mm256_and_si256(one, Every16Avx2(0x00FF)),
                                                _mm256_and_si256(upToTwo, Every16Avx2(0xFF00))),
                                _mm256_cmpeq_epi16(zero, zero))));
        // Units 0-3 and 8-11, and 4-7 and 12-15.
        const __m256i low = _mm256_unpacklo_epi16(firstTwo, last),
                      high = _mm256_unpackhi_epi16(firstTwo, last);
        int at = PutFour(_mm256_castsi256_si128(low), lengths & 0xFF, o);
        at += PutFour(_mm256_castsi256_si128(high), lengths >> 8 & 0xFF, o + at);
        at += PutFour(_mm256_extracti128_si256(low, 1), lengths >> 16 & 0xFF, o + at);
        at += PutFour(_mm256_extracti128_si256(high, 1), lengths >> 24, o + at);
        written = at;
        return true;
    }

    template <bool Big>
    NELKACONV_AVX2_CODE static BlocksTaken Avx2(const unsigned char *p, int n, unsigned char *o,
                                                int room) {
        constexpr int Size = 32, Room = 48 + 16;
        int i = 0, j = 0;
        while (n - i >= Size && room - j >= Room) {
            int written = 0;
            if (!TakeWindowAvx2(p + i, o + j, Big, written)) {
                const BlocksTaken some = Portable<Big>(p + i, Size, o + j, room - j);
                if (some.consumed == 0)
                    return {i, j};
                i += some.consumed;
                j += some.written;
                continue;
            }
            i += Size;
            j += written;
        }
        const BlocksTaken rest = Portable<Big>(p + i, n - i, o + j, room - j);
        return {i + rest.consumed, j + rest.written};
    }
#endif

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
#if defined(NELKACONV_AVX2)
        if (OnAvx2())
            return big ? Utf16ToUtf8Blocks::Avx2<true>(p, n, o, room)
                       : Utf16ToUtf8Blocks::Avx2<false>(p, n, o, room);
#endif
        return big ? Utf16ToUtf8Blocks::Portable<true>(p, n, o, room)
                   : Utf16ToUtf8Blocks::Portable<false>(p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
