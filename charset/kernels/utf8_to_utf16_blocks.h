// UTF-8 into UTF-16 (either order, or with its byte order mark once that is
// written) for CharsetTranscoder, in blocks: every well-formed sequence,
// four-byte ones as surrogate pairs, up to the first malformed or cut one.
//
// Portable (and SSE2, which has no byte shuffle to classify with): ASCII by
// the widening blocks (a word at a time where a run is shorter than their
// block), the other sequences one by one. AVX-512: windows of 64 bytes,
// each taking the characters whose lead byte is among its first 62
// (a three-byte sequence then ends inside it). Masks of the lead and
// continuation bytes say where each character starts and whether the
// continuation bytes are exactly the ones the leads ask for; the lead bytes,
// and the bytes one and two after them, are compressed to one character a
// byte, and the code points computed from them 32 at a time. AVX2: windows
// of 32 bytes checked alike, with the unit of every place computed as if a
// character started there and the lead bytes' packed together eight places
// at a time by a byte shuffle from a table. A
// window with a four-byte sequence or a malformed one goes sequence by
// sequence.
#ifndef NELKACONV_KERNELS_UTF8_TO_UTF16_BLOCKS_H
#define NELKACONV_KERNELS_UTF8_TO_UTF16_BLOCKS_H

#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "kernels/avx2_bytes.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf16_ascii_blocks.h"
#include "kernels/utf8_sequences.h"

#if defined(NELKACONV_AVX2)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>

namespace nelkaconv {

template <bool Big> inline void PutUtf16Unit(unsigned char *o, unsigned int unit) {
    o[Big ? 0 : 1] = static_cast<unsigned char>(unit >> 8);
    o[Big ? 1 : 0] = static_cast<unsigned char>(unit);
}

struct Utf8ToUtf16Blocks {
    // The most bytes a character writes: a surrogate pair.
    static constexpr int Widest = 4;

    template <bool Big>
    static BlocksTaken Portable(const unsigned char *p, int n, unsigned char *o, int room) {
        int i = 0, j = 0;
        while (i < n && room - j >= Widest) {
            if (n - i >= WordSize && room - j >= 2 * WordSize &&
                (LoadWord(p + i) & EveryByte(0x80)) == 0) {
                int ascii = TakeUtf16Blocks<WidenAscii>(p + i, std::min(n - i, (room - j) / 2),
                                                        o + j, Big, false);
                if (ascii == 0) {
                    for (int k = 0; k < WordSize; ++k)
                        PutUtf16Unit<Big>(o + j + 2 * k, p[i + k]);
                    ascii = WordSize;
                }
                i += ascii;
                j += 2 * ascii;
                continue;
            }
            if (p[i] < 0x80) {
                PutUtf16Unit<Big>(o + j, p[i]);
                i += 1;
                j += 2;
                continue;
            }
            const Utf8Sequence s = MultiByteSequence(p + i, n - i);
            if (s.length == 0)
                break;
            if (s.cp < 0x10000) {
                PutUtf16Unit<Big>(o + j, s.cp);
                j += 2;
            } else {
                const char32_t v = s.cp - 0x10000;
                PutUtf16Unit<Big>(o + j, 0xD800 + (v >> 10));
                PutUtf16Unit<Big>(o + j + 2, 0xDC00 + (v & 0x3FF));
                j += 4;
            }
            i += s.length;
        }
        return {i, j};
    }

#if defined(NELKACONV_AVX2)
    NELKACONV_AVX2_CODE static __m256i Widened(const unsigned char *p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    }

    // The 16 units of the characters that would start at p to p + 15, each
    // from the byte there and the two after it.
    NELKACONV_AVX2_CODE static __m256i UnitsAt(const unsigned char *p, bool big) {
        const __m256i lead = Widened(p), c1 = Widened(p + 1), c2 = Widened(p + 2);
        const __m256i low6 = _mm256_set1_epi16(0x3F);
        const __m256i two =
            _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(lead, _mm256_set1_epi16(0x1F)), 6),
                            _mm256_and_si256(c1, low6));
        const __m256i three =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(lead, 12),
                                            _mm256_slli_epi16(_mm256_and_si256(c1, low6), 6)),
                            _mm256_and_si256(c2, low6));
        const __m256i unit = _mm256_blendv_epi8(
            _mm256_blendv_epi8(three, two, _mm256_cmpgt_epi16(_mm256_set1_epi16(0xE0), lead)), lead,
            _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), lead));
        return big ? _mm256_or_si256(_mm256_slli_epi16(unit, 8), _mm256_srli_epi16(unit, 8)) : unit;
    }

    // The byte shuffle that packs the 16-bit lanes of a 128-bit register
    // whose bits are set in the index together, first lane first.
    static constexpr std::array<std::array<unsigned char, 16>, 256> Packings = [] {
        std::array<std::array<unsigned char, 16>, 256> packings{};
        for (int index = 0; index < 256; ++index) {
            packings[index].fill(0x80);
            int at = 0;
            for (int lane = 0; lane < 8; ++lane)
                if ((index >> lane & 1) != 0) {
                    packings[index][at++] = static_cast<unsigned char>(2 * lane);
                    packings[index][at++] = static_cast<unsigned char>(2 * lane + 1);
                }
        }
        return packings;
    }();

    // The units of `units` whose bits are set in kept, at o: the bytes
    // written, after a 16-byte store.
    NELKACONV_AVX2_CODE static int PutEight(__m128i units, unsigned int kept, unsigned char *o) {
        const __m128i order =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(Packings[kept].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_shuffle_epi8(units, order));
        return 2 * __builtin_popcount(kept);
    }

    // The window of 32 bytes at p, as TakeWindow's of 64 with AVX-512, but
    // with the units of every place computed and those of the lead bytes
    // picked out one by one.
    NELKACONV_AVX2_CODE static int TakeWindowAvx2(const unsigned char *p, unsigned char *o,
                                                  bool big, int &written) {
        using namespace avx2;
        constexpr int Size = 32;
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const std::uint32_t high = Bits(in);
        if (high == 0) {
            for (int half = 0; half < 2; ++half) {
                __m256i units = Widened(p + 16 * half);
                if (big)
                    units =
                        _mm256_or_si256(_mm256_slli_epi16(units, 8), _mm256_srli_epi16(units, 8));
                _mm256_storeu_si256(reinterpret_cast<__m256i *>(o + 32 * half), units);
            }
            written = 2 * Size;
            return Size;
        }
        const std::uint32_t continuation =
            Bits(_mm256_cmpeq_epi8(_mm256_and_si256(in, Splat(0xC0)), Splat(0x80)));
        const std::uint32_t leads = ~continuation;
        const std::uint32_t later = leads >> (Size - 2);
        const int taken = later == 0 ? Size : Size - 2 + __builtin_ctz(later);
        const std::uint32_t inside = taken == Size ? ~0u : (1u << taken) - 1;
        const std::uint32_t starts = leads & ((1u << (Size - 2)) - 1);
        const std::uint32_t several = starts & high;
        const std::uint32_t three = several & Bits(AtLeast(in, 0xE0));
        if ((continuation & inside) != (several << 1 | three << 2))
            return 0;
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 1));
        const __m256i secondA0 = AtLeast(second, 0xA0);
        // C0 and C1, F0 up, E0 before 80-9F and ED before A0-BF.
        const __m256i refused = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(in, Splat(0xC0)), _mm256_cmpeq_epi8(in, Splat(0xC1))),
            _mm256_or_si256(
                AtLeast(in, 0xF0),
                _mm256_or_si256(_mm256_andnot_si256(secondA0, _mm256_cmpeq_epi8(in, Splat(0xE0))),
                                _mm256_and_si256(secondA0, _mm256_cmpeq_epi8(in, Splat(0xED))))));
        if ((Bits(refused) & starts) != 0)
            return 0;
        const __m256i first = UnitsAt(p, big), second16 = UnitsAt(p + 16, big);
        int at = PutEight(_mm256_castsi256_si128(first), starts & 0xFF, o);
        at += PutEight(_mm256_extracti128_si256(first, 1), starts >> 8 & 0xFF, o + at);
        at += PutEight(_mm256_castsi256_si128(second16), starts >> 16 & 0xFF, o + at);
        at += PutEight(_mm256_extracti128_si256(second16, 1), starts >> 24, o + at);
        written = at;
        return taken;
    }

    template <bool Big>
    NELKACONV_AVX2_CODE static BlocksTaken Avx2(const unsigned char *p, int n, unsigned char *o,
                                                int room) {
        // A window reads two bytes past itself, for UnitsAt.
        constexpr int Size = 32, Reads = Size + 2;
        int i = 0, j = 0;
        while (n - i >= Reads && room - j >= 2 * Size) {
            int written = 0;
            const int taken = TakeWindowAvx2(p + i, o + j, Big, written);
            if (taken == 0) {
                const BlocksTaken some = Portable<Big>(p + i, Size, o + j, room - j);
                if (some.consumed == 0)
                    return {i, j};
                i += some.consumed;
                j += some.written;
                continue;
            }
            i += taken;
            j += written;
        }
        const BlocksTaken rest = Portable<Big>(p + i, n - i, o + j, room - j);
        return {i + rest.consumed, j + rest.written};
    }
#endif

#if defined(NELKACONV_AVX512)
    static constexpr int Window = 64;
    // A window writes two registers of units, whatever it takes.
    static constexpr int WindowRoom = 2 * Window;

    // Bytes 32 * half to 32 * half + 31 widened to 16-bit lanes (by a byte
    // permutation: the casts to 256 bits trip GCC 12's uninitialized-value
    // warning).
    NELKACONV_AVX512_CODE static __m512i Widened(__m512i bytes, int half) {
        const __m512i lanes = _mm512_set_epi64(
            0x001F001E001D001C, 0x001B001A00190018, 0x0017001600150014, 0x0013001200110010,
            0x000F000E000D000C, 0x000B000A00090008, 0x0007000600050004, 0x0003000200010000);
        const __m512i index = _mm512_add_epi16(lanes, _mm512_set1_epi16(short(32 * half)));
        return _mm512_maskz_permutexvar_epi8(0x5555555555555555, index, bytes);
    }
    NELKACONV_AVX512_CODE static __m512i Low(__m512i bytes) {
        return Widened(bytes, 0);
    }
    NELKACONV_AVX512_CODE static __m512i High(__m512i bytes) {
        return Widened(bytes, 1);
    }
    NELKACONV_AVX512_CODE static __m512i SwapBytes(__m512i units) {
        return _mm512_or_si512(_mm512_slli_epi16(units, 8), _mm512_srli_epi16(units, 8));
    }

    // The units of 32 characters from their lead bytes and the two bytes
    // after each, one character to a 16-bit lane.
    NELKACONV_AVX512_CODE static __m512i UnitsOf(__m512i lead, __m512i c1, __m512i c2, bool big) {
        const __m512i low6 = _mm512_set1_epi16(0x3F);
        const __m512i two =
            _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(lead, _mm512_set1_epi16(0x1F)), 6),
                            _mm512_and_si512(c1, low6));
        // The shift leaves the lead byte's low four bits.
        const __m512i three =
            _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(lead, 12),
                                            _mm512_slli_epi16(_mm512_and_si512(c1, low6), 6)),
                            _mm512_and_si512(c2, low6));
        __m512i unit = _mm512_mask_mov_epi16(
            lead, _mm512_cmpge_epu16_mask(lead, _mm512_set1_epi16(0x80)), two);
        unit = _mm512_mask_mov_epi16(unit, _mm512_cmpge_epu16_mask(lead, _mm512_set1_epi16(0xE0)),
                                     three);
        return big ? SwapBytes(unit) : unit;
    }

    // The window at p, its units at o: the input bytes it took, or 0 (and
    // nothing meant at o) where the sequences go one by one.
    NELKACONV_AVX512_CODE static int TakeWindow(const unsigned char *p, unsigned char *o, bool big,
                                                int &written) {
        const __m512i in = _mm512_loadu_si512(p);
        const std::uint64_t high = _mm512_movepi8_mask(in);
        if (high == 0) {
            const __m512i low = _mm512_cvtepu8_epi16(
                              _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p))),
                          upper = _mm512_cvtepu8_epi16(_mm256_loadu_si256(
                              reinterpret_cast<const __m256i *>(p + Window / 2)));
            _mm512_storeu_si512(o, big ? SwapBytes(low) : low);
            _mm512_storeu_si512(o + Window, big ? SwapBytes(upper) : upper);
            written = 2 * Window;
            return Window;
        }
        const std::uint64_t continuation = _mm512_cmpeq_epi8_mask(
            _mm512_and_si512(in, _mm512_set1_epi8(char(0xC0))), _mm512_set1_epi8(char(0x80)));
        const std::uint64_t leads = ~continuation;
        const std::uint64_t later = leads >> (Window - 2);
        const int taken = later == 0 ? Window : Window - 2 + __builtin_ctzll(later);
        const std::uint64_t inside = taken == Window ? ~0ull : (1ull << taken) - 1;
        const std::uint64_t starts = leads & ((1ull << (Window - 2)) - 1);
        const std::uint64_t three =
            starts & _mm512_cmpge_epu8_mask(in, _mm512_set1_epi8(char(0xE0)));
        const std::uint64_t several = starts & high;
        if ((continuation & inside) != (several << 1 | three << 2))
            return 0;
        const __m512i iota = _mm512_set_epi64(
            0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928, 0x2726252423222120,
            0x1F1E1D1C1B1A1918, 0x1716151413121110, 0x0F0E0D0C0B0A0908, 0x0706050403020100);
        const __m512i one = _mm512_set1_epi8(1);
        const __m512i second = _mm512_maskz_permutexvar_epi8(~0ull, _mm512_add_epi8(iota, one), in);
        const __m512i third = _mm512_maskz_permutexvar_epi8(
            ~0ull, _mm512_add_epi8(iota, _mm512_add_epi8(one, one)), in);
        // C0 and C1 (overlong), F0 up (four bytes, or none), E0 before 80-9F
        // (overlong) and ED before A0-BF (surrogates).
        const std::uint64_t refused =
            (several & _mm512_cmplt_epu8_mask(in, _mm512_set1_epi8(char(0xC2)))) |
            (starts & _mm512_cmpge_epu8_mask(in, _mm512_set1_epi8(char(0xF0)))) |
            (starts & _mm512_cmpeq_epi8_mask(in, _mm512_set1_epi8(char(0xE0))) &
             _mm512_cmplt_epu8_mask(second, _mm512_set1_epi8(char(0xA0)))) |
            (starts & _mm512_cmpeq_epi8_mask(in, _mm512_set1_epi8(char(0xED))) &
             _mm512_cmpge_epu8_mask(second, _mm512_set1_epi8(char(0xA0))));
        if (refused != 0)
            return 0;
        const __m512i b0 = _mm512_maskz_compress_epi8(starts, in);
        const __m512i b1 = _mm512_maskz_compress_epi8(starts, second);
        const __m512i b2 = _mm512_maskz_compress_epi8(starts, third);
        const int count = __builtin_popcountll(starts);
        _mm512_storeu_si512(o, UnitsOf(Low(b0), Low(b1), Low(b2), big));
        _mm512_storeu_si512(o + Window, UnitsOf(High(b0), High(b1), High(b2), big));
        written = 2 * count;
        return taken;
    }

    template <bool Big>
    NELKACONV_AVX512_CODE static BlocksTaken Avx512(const unsigned char *p, int n, unsigned char *o,
                                                    int room) {
        int i = 0, j = 0;
        while (n - i >= Window && room - j >= WindowRoom) {
            int written = 0;
            const int taken = TakeWindow(p + i, o + j, Big, written);
            if (taken == 0) {
                const BlocksTaken some = Portable<Big>(p + i, Window, o + j, room - j);
                if (some.consumed == 0)
                    return {i, j};
                i += some.consumed;
                j += some.written;
                continue;
            }
            i += taken;
            j += written;
        }
        const BlocksTaken rest = Portable<Big>(p + i, n - i, o + j, room - j);
        return {i + rest.consumed, j + rest.written};
    }
#endif
};

template <> struct PairBlocks<Utf8Decoder, Utf16Encoder> {
    static constexpr bool Has = true;

    static BlocksTaken Take(const Utf8Decoder &, const Utf16Encoder &encoder, unsigned char &,
                            EncoderState out, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        if (!encoder.Ready(out))
            return {0, 0};
        const bool big = encoder.BigEndian();
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return big ? Utf8ToUtf16Blocks::Avx512<true>(p, n, o, room)
                       : Utf8ToUtf16Blocks::Avx512<false>(p, n, o, room);
#endif
#if defined(NELKACONV_AVX2)
        if (OnAvx2())
            return big ? Utf8ToUtf16Blocks::Avx2<true>(p, n, o, room)
                       : Utf8ToUtf16Blocks::Avx2<false>(p, n, o, room);
#endif
        return big ? Utf8ToUtf16Blocks::Portable<true>(p, n, o, room)
                   : Utf8ToUtf16Blocks::Portable<false>(p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
