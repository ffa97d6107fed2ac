// Charset detection from the bytes alone.
//
// The evidence is where the two 8-bit encodings differ. Shift_JIS first bytes
// 0x81-0x9F occur in EUC-JP only as SS2 (0x8E) and SS3 (0x8F); SS2 is excluded,
// SS3 is not, so EUC-JP with a JIS X 0212 kanji counts as Shift_JIS. Second
// bytes 0x40-0x7E and 0x80-0xA0 never follow a first byte in EUC-JP, whose
// second bytes lie in 0xA1-0xFE. Only whether something was seen counts, never
// how often.
//
// The answer is that of one pass byte by byte, but the pass stops once nothing
// can change it: at an ESC, which outweighs everything, and after Shift_JIS
// evidence it only looks for an ESC. Blocks of ASCII and bytes from 0xA1 up
// are decided whole, carrying only whether a first byte is pending.
#include "blocks.h"
#include "iso2022jp.h"
#include "nelkaconv.h"
#include "pair_starts.h"
#include "vector_sse2.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

using namespace nelkaconv;

constexpr bool IsAsciiSecondByte(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

// The high bits of a block's bytes (bit k for byte k), and whether it is
// steady: no ESC and no byte of 0x80-0xA0, so that all the evidence it can
// hold is an ASCII byte of 0x40-0x7E as the second byte of a pair.
struct BlockBits {
    std::uint32_t high;
    bool steady;
};

#if defined(NELKACONV_SSE2)
// Every x86-64 target has SSE2 (a 32-bit one only when built for it): one
// instruction gathers sixteen bits, where portable code takes a loop.
BlockBits bitsOf(const unsigned char *block) {
    std::uint32_t high = 0, unsteady = 0;
    for (int half = 0; half < 2; ++half) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * half));
        // As signed bytes, 0x80-0xA0 are those below 0xA1.
        const __m128i unsteadyBytes =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Esc)),
                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xA1))));
        high |= static_cast<std::uint32_t>(_mm_movemask_epi8(bytes)) << (16 * half);
        unsteady |= static_cast<std::uint32_t>(_mm_movemask_epi8(unsteadyBytes));
    }
    return {high, unsteady == 0};
}
#else
BlockBits bitsOf(const unsigned char *block) {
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
#endif

// Whether a steady block, its high bits given, holds Shift_JIS evidence.
// `pending` says whether a first byte before the block waits for the
// block's first byte (which then opens nothing), and becomes whether the
// block's last byte is a first byte.
bool holdsEvidence(const unsigned char *block, std::uint32_t highBits, bool &pending) {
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

// Whether an ESC lies in the length bytes at p: with SSE2 a block at a time
// rather than by the C library's memchr, which some runtimes (Wine's msvcrt,
// which a 32-bit host may get) run a byte at a time.
bool holdsEsc(const unsigned char *p, int length) {
    int at = 0;
#if defined(NELKACONV_SSE2)
    using namespace sse2;
    for (; length - at >= 4 * Width; at += 4 * Width) {
        const auto esc = [&](int k) {
            return _mm_cmpeq_epi8(Load(p + at + k * Width), Every(Esc));
        };
        if (BitsOf(_mm_or_si128(_mm_or_si128(esc(0), esc(1)), _mm_or_si128(esc(2), esc(3)))) != 0)
            return true;
    }
#endif
    return std::memchr(p + at, Esc, static_cast<std::size_t>(length - at)) != nullptr;
}

NelkaCharset shiftJisUnlessEsc(const unsigned char *rest, int length) {
    return holdsEsc(rest, length) ? CharsetIso2022jp : CharsetShiftJis;
}

} // namespace

NelkaCharset DetectCharset(const unsigned char *src, int srcLen) {
    bool eightBitSeen = false;
    bool pending = false; // a first byte waits for its second byte
    int byteByByteUntil = 0;

    int i = 0;
    while (i < srcLen) {
        if (i >= byteByByteUntil && srcLen - i >= BlockSize) {
            const unsigned char *block = src + i;
            if (const BlockBits bits = bitsOf(block); bits.steady) {
                if (bits.high == 0 && !pending) {
                    constexpr int Long = 4 * BlockSize;
                    i += BlockSize;
                    while (srcLen - i >= Long && AllAsciiWithoutEsc<Long>(src + i))
                        i += Long;
                    continue;
                }
                if (holdsEvidence(block, bits.high, pending))
                    return shiftJisUnlessEsc(block, srcLen - i);
                eightBitSeen = eightBitSeen || bits.high != 0;
                i += BlockSize;
                continue;
            }
            byteByByteUntil = i + BlockSize;
        }
        const unsigned char b = src[i++];
        bool evidence = false;
        if (b == Esc) {
            return CharsetIso2022jp;
        } else if (pending) {
            // Whatever follows a first byte ends the pair; it never opens one.
            evidence = IsAsciiSecondByte(b) || (b >= 0x80 && b <= 0xA0);
            pending = false;
        } else if (b >= 0x80) {
            eightBitSeen = true;
            evidence = b >= 0x81 && b <= 0x9F && b != 0x8E;
            pending = true;
        }
        if (evidence)
            return shiftJisUnlessEsc(src + i, srcLen - i);
    }
    return eightBitSeen ? CharsetEucJp : CharsetUndetermined;
}
