// Runs of bytes that a converter passes through alike, taken a whole block at
// a time. Each block test has an SSE2 form and a portable one, plain loops
// over a fixed count or over words, with no alignment or aliasing
// assumptions; the path (kernels/dispatch.h) picks one per run of blocks.
#ifndef NELKACONV_KERNELS_PLAIN_BLOCKS_H
#define NELKACONV_KERNELS_PLAIN_BLOCKS_H

#include "encodings/iso2022jp.h"
#include "kernels/dispatch.h"
#include "kernels/sse2.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nelkaconv {

constexpr int BlockSize = 32;

// All ASCII and no ESC: nothing that could change what detection decides.
// Detection passes over runs of these at memory speed, so it takes them in
// larger blocks than the converters, which must write what they read.
template <int Size = BlockSize> constexpr bool AllAsciiWithoutEsc(const unsigned char *block) {
    unsigned char any = 0, leastToEsc = 0xFF;
    for (int k = 0; k < Size; ++k) {
        const unsigned char toEsc = block[k] ^ Esc;
        any |= block[k];
        leastToEsc = toEsc < leastToEsc ? toEsc : leastToEsc;
    }
    return any < 0x80 && leastToEsc != 0;
}

// No byte of the block is ESC, SO or SI, the bytes that steer ISO-2022-JP
// input.
struct NoShifts {
    // The least of each byte's distance to them (as XOR) is zero only if one
    // is there: a minimum, which vectorizes where a chain of tests would not.
    static constexpr bool Portable(const unsigned char *block) {
        unsigned char least = 0xFF;
        for (int k = 0; k < BlockSize; ++k) {
            const unsigned char toEsc = block[k] ^ Esc;
            const unsigned char toShift = (block[k] | 1) ^ ShiftIn; // SO is SI but for bit 0
            least = toEsc < least ? toEsc : least;
            least = toShift < least ? toShift : least;
        }
        return least != 0;
    }
#if defined(NELKACONV_SSE2)
    // 0xFF in each byte of v that is ESC, SO or SI.
    static sse2::Bytes ShiftBytes(sse2::Bytes v) {
        using namespace sse2;
        return _mm_or_si128(_mm_cmpeq_epi8(v, Every(Esc)),
                            _mm_cmpeq_epi8(_mm_or_si128(v, Every(1)), Every(ShiftIn)));
    }
    static bool Sse2(const unsigned char *block) {
        using namespace sse2;
        return BitsOf(_mm_or_si128(ShiftBytes(Load(block)), ShiftBytes(Load(block + Width)))) == 0;
    }
#endif
};

// Words of eight bytes, for runs of double-byte characters: four pairs
// tested at once. Read with memcpy, so any alignment will do.
constexpr int WordSize = 8;

inline std::uint64_t LoadWord(const unsigned char *p) {
    std::uint64_t word;
    std::memcpy(&word, p, WordSize);
    return word;
}

constexpr std::uint64_t EveryByte(unsigned char b) {
    return 0x0101010101010101u * b;
}

// Stores the first `count` bytes of the word (0 to 7, in memory order on a
// little-endian machine) at p, and the eight bytes' other ones as they are:
// one store in place of a loop that ends at random. The caller answers for
// all eight bytes at p lying in its output's room.
inline void StoreFirstBytes(unsigned char *p, std::uint64_t word, int count) {
    const std::uint64_t keep = (std::uint64_t{1} << (8 * count)) - 1;
    const std::uint64_t merged = (word & keep) | (LoadWord(p) & ~keep);
    std::memcpy(p, &merged, WordSize);
}

// Bit 7 set in each zero byte of the word, and in no byte before the first
// zero byte (later bytes may show false ones, from the borrow).
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - EveryByte(1)) & ~word & EveryByte(0x80);
}

// No byte of the block has its high bit set: all ASCII.
struct AllAscii {
    // In words, as OR over bytes would end in a slow fold of the vector down
    // to one byte.
    static bool Portable(const unsigned char *block) {
        std::uint64_t any = 0;
        for (int at = 0; at < BlockSize; at += WordSize)
            any |= LoadWord(block + at);
        return (any & EveryByte(0x80)) == 0;
    }
#if defined(NELKACONV_SSE2)
    static bool Sse2(const unsigned char *block) {
        using namespace sse2;
        return BitsOf(_mm_or_si128(Load(block), Load(block + Width))) == 0;
    }
#endif
};

// Bit k set for each byte k of the block that has its high bit set.
inline std::uint32_t HighBitMask(const unsigned char *block) {
    std::uint32_t mask = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Each high bit moved to the bottom of its byte; the multiplication
        // gathers the eight of a word, byte k's at bit k, in the top byte of
        // the product, without carries.
        for (int w = 0; w < BlockSize / WordSize; ++w) {
            const std::uint64_t bits = (LoadWord(block + WordSize * w) >> 7) & EveryByte(1);
            mask |= static_cast<std::uint32_t>((bits * 0x0102040810204080u) >> 56) << (8 * w);
        }
    } else {
        for (int k = 0; k < BlockSize; ++k)
            mask |= static_cast<std::uint32_t>(block[k] >> 7) << k;
    }
    return mask;
}

struct Unchanged {
    constexpr unsigned char operator()(unsigned char b) const { return b; }
};

// Takes the blocks at the start of the n bytes at src that Plain accepts
// (its Sse2 or Portable test, as the path is),
// writing each byte through `map` to the same offset from dst; the result is
// how many bytes it took. When the run of such blocks comes within a block of
// n, one more block ending at n, overlapping the last, takes the rest: its
// first bytes are written again with the same values. So the result is a
// multiple of BlockSize, or n.
//
// The output may lie behind the input in one buffer, as it may byte by byte:
// each block is read before it is written, and the last one before the block
// it overlaps is written, since that write may reach its bytes. It is read no
// sooner: a read that far ahead of the others would miss the cache at the
// start of every call. (The test is a template argument so that it is
// compiled into the loop.)
template <bool (*Plain)(const unsigned char *), class Map>
int takeBlocksWith(const unsigned char *src, int n, unsigned char *dst, Map map) {
    const auto put = [&](const unsigned char *from, int at) {
#if defined(NELKACONV_SSE2)
        if constexpr (std::is_same_v<Map, Unchanged>) {
            // In registers: through the array below, the compiler stores
            // each block to the stack as well.
            const sse2::Bytes low = sse2::Load(from), high = sse2::Load(from + sse2::Width);
            sse2::Store(dst + at, low);
            sse2::Store(dst + at + sse2::Width, high);
            return;
        }
#endif
        unsigned char block[BlockSize];
        std::memcpy(block, from, BlockSize);
        if constexpr (!std::is_same_v<Map, Unchanged>) {
            for (unsigned char &b : block)
                b = map(b);
        }
        std::memcpy(dst + at, block, BlockSize);
    };
    // Blocks whose writes cannot reach the last block's bytes, two at a time
    // while they last: half the turns of the loop, and so of its tests.
    int taken = 0;
    for (; n - taken >= 3 * BlockSize; taken += 2 * BlockSize) {
        if (!Plain(src + taken))
            return taken;
        put(src + taken, taken);
        if (!Plain(src + taken + BlockSize))
            return taken + BlockSize;
        put(src + taken + BlockSize, taken + BlockSize);
    }
    if (n - taken >= 2 * BlockSize) {
        if (!Plain(src + taken))
            return taken;
        put(src + taken, taken);
        taken += BlockSize;
    }
    if (n - taken < BlockSize)
        return taken;
    // The block at taken, and the last, which ends at n and may overlap it.
    unsigned char last[BlockSize];
    std::memcpy(last, src + n - BlockSize, BlockSize);
    if (!Plain(src + taken))
        return taken;
    put(src + taken, taken);
    taken += BlockSize;
    if (taken < n && Plain(last)) {
        put(last, n - BlockSize);
        taken = n;
    }
    return taken;
}

template <class Plain, class Map = Unchanged>
int TakeBlocks(const unsigned char *src, int n, unsigned char *dst, Map map = {}) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return takeBlocksWith<Plain::Sse2>(src, n, dst, map);
#endif
    return takeBlocksWith<Plain::Portable>(src, n, dst, map);
}

// TakeBlocks<AllAscii> as the runs use it between 8-bit characters: tried
// only where a word of ASCII starts, so that a single space or stop between
// them costs no call.
inline int TakeAsciiBlocks(const unsigned char *src, int n, unsigned char *dst) {
    if (n < BlockSize || (LoadWord(src) & EveryByte(0x80)) != 0)
        return 0;
    return TakeBlocks<AllAscii>(src, n, dst);
}

// The ASCII from src[i] on, up to end or the next 8-bit byte, copied to o:
// in blocks where it is long, else byte by byte. Returns where it stopped;
// o moves along.
inline int CopyAscii(const unsigned char *src, int i, int end, unsigned char *&o) {
    const int taken = TakeAsciiBlocks(src + i, end - i, o);
    i += taken;
    o += taken;
    while (i < end && src[i] < 0x80)
        *o++ = src[i++];
    return i;
}

} // namespace nelkaconv

#endif
