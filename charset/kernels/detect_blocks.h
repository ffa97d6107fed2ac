// Detection's blocks: what a block of BlockSize bytes can tell DetectCharset
// at once, and the search for an ESC over what is left once Shift_JIS is
// certain. Each has an SSE2 form and a portable one, which give the same
// answers; the path (kernels/dispatch.h) picks one.
#ifndef NELKACONV_KERNELS_DETECT_BLOCKS_H
#define NELKACONV_KERNELS_DETECT_BLOCKS_H

#include "encodings/iso2022jp.h"
#include "kernels/dispatch.h"
#include "kernels/pair_starts.h"
#include "kernels/plain_blocks.h"
#include "kernels/sse2.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

constexpr bool IsAsciiSecondByte(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

// The high bits of a block's bytes (bit k for byte k), and whether it is
// steady: no ESC and no byte of 0x80-0xA0, so that all the evidence it can
// hold is an ASCII byte of 0x40-0x7E as the second byte of a pair. The high
// bits count only in a steady block.
struct BlockBits {
    std::uint32_t high;
    bool steady;
};

struct DetectionBits {
    static BlockBits Portable(const unsigned char *block) {
        // The least of each byte's distance to ESC (as XOR), and to 0x80 (so
        // that 0x80-0xA0 become 0x00-0x20): minimums, which vectorize.
        unsigned char leastToEsc = 0xFF, leastAbove80 = 0xFF;
        for (int k = 0; k < BlockSize; ++k) {
            const unsigned char toEsc = block[k] ^ Esc;
            const unsigned char above80 = block[k] ^ 0x80;
            leastToEsc = toEsc < leastToEsc ? toEsc : leastToEsc;
            leastAbove80 = above80 < leastAbove80 ? above80 : leastAbove80;
        }
        if (leastToEsc == 0 || leastAbove80 <= 0x20)
            return {0, false};
        return {HighBitMask(block), true};
    }
#if defined(NELKACONV_SSE2)
    // One instruction gathers sixteen bits, where portable code takes a loop.
    static BlockBits Sse2(const unsigned char *block) {
        using namespace sse2;
        std::uint32_t high = 0, unsteady = 0;
        for (int half = 0; half < 2; ++half) {
            const Bytes bytes = Load(block + Width * half);
            // As signed bytes, 0x80-0xA0 are those below 0xA1.
            const Bytes unsteadyBytes =
                _mm_or_si128(_mm_cmpeq_epi8(bytes, Every(Esc)), _mm_cmplt_epi8(bytes, Every(0xA1)));
            high |= BitsOf(bytes) << (Width * half);
            unsteady |= BitsOf(unsteadyBytes);
        }
        return {high, unsteady == 0};
    }
#endif
};

inline BlockBits DetectionBitsOf(const unsigned char *block) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return DetectionBits::Sse2(block);
#endif
    return DetectionBits::Portable(block);
}

// Whether a steady block, its high bits given, holds Shift_JIS evidence.
// `pending` says whether a first byte before the block waits for the
// block's first byte (which then opens nothing), and becomes whether the
// block's last byte is a first byte.
inline bool HoldsShiftJisEvidence(const unsigned char *block, std::uint32_t highBits,
                                  bool &pending) {
    const std::uint32_t high = highBits & (pending ? ~1u : ~0u);
    const std::uint32_t firsts = PairStarts(high);
    std::uint32_t asciiSeconds = (firsts << 1) & ~high;
    if (pending && !(block[0] & 0x80))
        asciiSeconds |= 1;
    for (; asciiSeconds != 0; asciiSeconds &= asciiSeconds - 1)
        if (IsAsciiSecondByte(block[std::countr_zero(asciiSeconds)]))
            return true;
    pending = (firsts >> (BlockSize - 1)) != 0;
    return false;
}

// Whether an ESC lies in the length bytes at p: on the SSE2 path a block at
// a time rather than by the C library's memchr, which some runtimes (Wine's
// msvcrt, which a 32-bit host may get) run a byte at a time.
struct EscSearch {
    static bool Portable(const unsigned char *p, int length) {
        return std::memchr(p, Esc, static_cast<std::size_t>(length)) != nullptr;
    }
#if defined(NELKACONV_SSE2)
    static bool Sse2(const unsigned char *p, int length) {
        using namespace sse2;
        int at = 0;
        for (; length - at >= 4 * Width; at += 4 * Width) {
            const auto esc = [&](int k) {
                return _mm_cmpeq_epi8(Load(p + at + k * Width), Every(Esc));
            };
            if (BitsOf(_mm_or_si128(_mm_or_si128(esc(0), esc(1)), _mm_or_si128(esc(2), esc(3)))) !=
                0)
                return true;
        }
        return Portable(p + at, length - at);
    }
#endif
};

inline bool HoldsEsc(const unsigned char *p, int length) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return EscSearch::Sse2(p, length);
#endif
    return EscSearch::Portable(p, length);
}

} // namespace nelkaconv

#endif
