// Blocks of mixed Japanese text for the UTF-8 runs: the bytes of a block
// sorted into bit masks (bit k for byte k), from which the runs find where
// each character starts without reading the bytes one after another. Mixed
// text changes between ASCII, kana and kanji every few characters, and a
// branch on each byte's kind would guess wrong at every change.
//
// Each has an SSE2 form and a portable one (Utf8Blocks::Sse2, ::Portable),
// which give the same bits (a test holds them to it); the runs take the one
// of the active path (kernels/dispatch.h), as the other block code does.
#ifndef NELKACONV_KERNELS_UTF8_BLOCKS_H
#define NELKACONV_KERNELS_UTF8_BLOCKS_H

#include "encodings/sjis.h"
#include "kernels/dispatch.h"
#include "kernels/pair_starts.h"
#include "kernels/sse2.h"

#include <cstdint>

namespace nelkaconv {

// A block is the characters that start in its first Utf8BlockStarts bytes;
// the bytes after them hold the rest of the last of them, and the bytes the
// vector loads reach. Its masks are as wide as a register: 32 starts on a
// 64-bit processor, 16 on a 32-bit one, where a 64-bit mask would take a
// pair of registers and calls for its bit scans.
using BlockMask = std::uintptr_t;
constexpr int Utf8BlockStarts = static_cast<int>(sizeof(BlockMask)) * 4;
constexpr int Utf8BlockSize = Utf8BlockStarts + 16;
constexpr BlockMask StartsMask = (BlockMask{1} << Utf8BlockStarts) - 1;

// The kinds of the block's bytes that a run of ASCII and three-byte
// sequences (all of kana and kanji) is made of.
struct Utf8Kinds {
    // Of the first Utf8BlockStarts bytes, where characters start:
    BlockMask ascii;     // 00-7F
    BlockMask threeByte; // E0-EF, lead bytes of three-byte sequences
    // E0 before a byte below A0 (an overlong form) or ED before one above 9F
    // (a surrogate).
    BlockMask outOfRange;
    // Of all the block's bytes, as the last character reaches past them:
    BlockMask continuation; // 80-BF
};

struct Utf8Blocks {
    struct Portable {

        static Utf8Kinds KindsOf(const unsigned char *block) {
            Utf8Kinds kinds{};
            for (int k = 0; k < Utf8BlockSize; ++k) {
                const BlockMask bit = BlockMask{1} << k;
                const unsigned char b = block[k];
                kinds.continuation |= (b & 0xC0) == 0x80 ? bit : 0;
                if (k < Utf8BlockStarts) {
                    const unsigned char next = block[k + 1];
                    kinds.ascii |= b < 0x80 ? bit : 0;
                    kinds.threeByte |= (b & 0xF0) == 0xE0 ? bit : 0;
                    kinds.outOfRange |=
                        (b == 0xE0 && next < 0xA0) || (b == 0xED && next > 0x9F) ? bit : 0;
                }
            }
            return kinds;
        }

        // The code point of each of the first Utf8BlockStarts bytes, were a
        // character to start there: the byte itself where it is ASCII, else the
        // three-byte sequence from it on (of no meaning where none starts).
        static void CodePointsOf(const unsigned char *block, std::uint16_t *cps) {
            for (int k = 0; k < Utf8BlockStarts; ++k) {
                const unsigned char *s = block + k;
                cps[k] = static_cast<std::uint16_t>(
                    s[0] < 0x80 ? s[0] : (s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
            }
        }

        // The Shift_JIS bytes that may open a double-byte character, of the first
        // Utf8BlockStarts (those after them cannot change which of these do).
        static BlockMask LeadBytesOf(const unsigned char *block) {
            BlockMask mask = 0;
            for (int k = 0; k < Utf8BlockStarts; ++k)
                mask |= IsLeadByte(block[k]) ? BlockMask{1} << k : 0;
            return mask;
        }

        // Where each of the first Utf8BlockStarts bytes finds its UTF-8 form (its
        // place in Utf8Forms, encodings/utf8_forms.h), were a character to start
        // there: a byte whose bit in pairs is set with the byte after it, any
        // other alone.
        static void FormIndicesOf(const unsigned char *block, BlockMask pairs, std::uint16_t *at) {
            for (int k = 0; k < Utf8BlockStarts; ++k) {
                const unsigned char b = block[k];
                at[k] = static_cast<std::uint16_t>(
                    pairs >> k & 1 ? (b - (b < 0xA0 ? 0x80 : 0xC0)) << 8 | block[k + 1] : b);
            }
        }
    };

#if defined(NELKACONV_SSE2)
    struct Sse2 {
        static constexpr int Width = sse2::Width;

        static __m128i Every16(int x) { return _mm_set1_epi16(static_cast<short>(x)); }
        static BlockMask Bits(__m128i v, int chunk) {
            return BlockMask{static_cast<std::uint16_t>(sse2::BitsOf(v))} << (Width * chunk);
        }
        // Signed compares on bytes moved by 0x80 give the unsigned order.
        static __m128i Unsigned(__m128i v) { return _mm_xor_si128(v, sse2::Every(0x80)); }
        static __m128i UnsignedByte(unsigned char b) {
            return sse2::Every(static_cast<unsigned char>(b ^ 0x80));
        }
        // Bytes 8 * half to 8 * half + 7 of v widened to sixteen bits.
        static __m128i Wide(__m128i v, int half) {
            return half == 0 ? _mm_unpacklo_epi8(v, _mm_setzero_si128())
                             : _mm_unpackhi_epi8(v, _mm_setzero_si128());
        }

        static Utf8Kinds KindsOf(const unsigned char *block) {
            BlockMask bit7 = 0, bit6 = 0, bit5 = 0, bit4 = 0, outOfRange = 0;
            for (int c = 0; c < Utf8BlockStarts / Width; ++c) {
                const __m128i v = sse2::Load(block + Width * c);
                bit7 |= Bits(v, c);
                bit6 |= Bits(_mm_slli_epi16(v, 1), c);
                bit5 |= Bits(_mm_slli_epi16(v, 2), c);
                bit4 |= Bits(_mm_slli_epi16(v, 3), c);
                const __m128i next = Unsigned(sse2::Load(block + Width * c + 1));
                const __m128i overlong = _mm_and_si128(_mm_cmpeq_epi8(v, sse2::Every(0xE0)),
                                                       _mm_cmplt_epi8(next, UnsignedByte(0xA0)));
                const __m128i surrogate = _mm_and_si128(_mm_cmpeq_epi8(v, sse2::Every(0xED)),
                                                        _mm_cmpgt_epi8(next, UnsignedByte(0x9F)));
                outOfRange |= Bits(_mm_or_si128(overlong, surrogate), c);
            }
            const __m128i rest = sse2::Load(block + Utf8BlockStarts);
            const BlockMask restBit7 = Bits(rest, Utf8BlockStarts / Width);
            const BlockMask restBit6 = Bits(_mm_slli_epi16(rest, 1), Utf8BlockStarts / Width);
            return {~bit7 & StartsMask, bit7 & bit6 & bit5 & ~bit4, outOfRange,
                    (bit7 & ~bit6) | (restBit7 & ~restBit6)};
        }

        static void CodePointsOf(const unsigned char *block, std::uint16_t *cps) {
            for (int c = 0; c < Utf8BlockStarts / Width; ++c) {
                const unsigned char *chunk = block + Width * c;
                const __m128i first = sse2::Load(chunk), second = sse2::Load(chunk + 1),
                              third = sse2::Load(chunk + 2);
                for (int h = 0; h < 2; ++h) {
                    const __m128i b = Wide(first, h), b1 = Wide(second, h), b2 = Wide(third, h);
                    const __m128i sequence = _mm_or_si128(
                        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b, Every16(0x0F)), 12),
                                     _mm_slli_epi16(_mm_and_si128(b1, Every16(0x3F)), 6)),
                        _mm_and_si128(b2, Every16(0x3F)));
                    const __m128i ascii = _mm_cmplt_epi16(b, Every16(0x80));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(cps + Width * c + 8 * h),
                                     sse2::Select(ascii, b, sequence));
                }
            }
        }

        static BlockMask LeadBytesOf(const unsigned char *block) {
            BlockMask mask = 0;
            for (int c = 0; c < Utf8BlockStarts / Width; ++c) {
                const __m128i u = Unsigned(sse2::Load(block + Width * c));
                const __m128i first = _mm_and_si128(_mm_cmpgt_epi8(u, UnsignedByte(0x80)),
                                                    _mm_cmplt_epi8(u, UnsignedByte(0xA0))); // 81-9F
                const __m128i second =
                    _mm_and_si128(_mm_cmpgt_epi8(u, UnsignedByte(0xDF)),
                                  _mm_cmplt_epi8(u, UnsignedByte(0xFD))); // E0-FC
                mask |= Bits(_mm_or_si128(first, second), c);
            }
            return mask;
        }

        static void FormIndicesOf(const unsigned char *block, BlockMask pairs, std::uint16_t *at) {
            const __m128i bit = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
            for (int c = 0; c < Utf8BlockStarts / Width; ++c) {
                const unsigned char *chunk = block + Width * c;
                const __m128i first = sse2::Load(chunk), second = sse2::Load(chunk + 1);
                for (int h = 0; h < 2; ++h) {
                    const int from = Width * c + 8 * h;
                    const __m128i b = Wide(first, h), trail = Wide(second, h);
                    const __m128i offset = _mm_add_epi16(
                        Every16(0x80),
                        _mm_and_si128(_mm_cmpgt_epi16(b, Every16(0x9F)), Every16(0x40)));
                    const __m128i pair =
                        _mm_or_si128(_mm_slli_epi16(_mm_sub_epi16(b, offset), 8), trail);
                    const __m128i isPair = _mm_cmpeq_epi16(
                        _mm_and_si128(Every16(static_cast<int>(pairs >> from & 0xFF)), bit), bit);
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(at + from),
                                     sse2::Select(isPair, pair, b));
                }
            }
        }
    };
#endif
};

// Calls run with the block code of the active path.
template <class Run> auto WithActiveBlocks(Run run) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return run(Utf8Blocks::Sse2{});
#endif
    return run(Utf8Blocks::Portable{});
}

} // namespace nelkaconv

#endif
