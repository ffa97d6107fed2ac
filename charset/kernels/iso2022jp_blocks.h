// The text of ISO-2022-JP input's modes, up to the next byte that steers the
// input (ESC, SO, SI) or the first that the mode's steps would not take
// alike: on the SSE2 path sixteen bytes at a time (kernels/jis_to_sjis_sse2.h),
// on the portable path a word or a block at a time. Each takes the text from
// src[i] on while its steps start before end, writing at o, which moves
// along, and returns where it stopped.
#ifndef NELKACONV_KERNELS_ISO2022JP_BLOCKS_H
#define NELKACONV_KERNELS_ISO2022JP_BLOCKS_H

#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "encodings/jis_tables.h"
#include "kernels/dispatch.h"
#include "kernels/jis_to_sjis_sse2.h"
#include "kernels/plain_blocks.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

// Each form is compiled into the run that takes it, as it was written there:
// called, it would take its output pointer through memory.
#define NELKACONV_KERNEL [[gnu::always_inline]]

// Bit 7 set in each byte of the word that is ESC, SO or SI (IsEscOrShift),
// and in none before the first.
constexpr std::uint64_t EscOrShiftBytes(std::uint64_t word) {
    return ZeroBytes(word ^ EveryByte(Esc)) | ZeroBytes((word | EveryByte(1)) ^ EveryByte(ShiftIn));
}

// Some byte of the eight at p is ESC.
inline bool AnyEscInWord(const unsigned char *p) {
    const std::uint64_t x = LoadWord(p) ^ EveryByte(Esc);
    return ((x - EveryByte(1)) & ~x & EveryByte(0x80)) != 0;
}

// ASCII (and JIS X 0201 Roman), unchanged. A long run goes a block at a
// time; in Japanese text a run is short and ends at an ESC, so the portable
// blocks are only tried when the first eight bytes hold none.
struct AsciiText {
    NELKACONV_KERNEL static int Portable(const unsigned char *src, int i, int end,
                                         unsigned char *&o) {
        const auto blocks = [&] {
            const int taken = TakeBlocks<NoShifts>(src + i, end - i, o);
            i += taken;
            o += taken;
        };
        if constexpr (std::endian::native == std::endian::little) {
            // A word at a time, and the word where the text ends in one store.
            // Text that outlasts its first word may be long: blocks then.
            for (bool first = true; end - i >= WordSize; first = false) {
                const std::uint64_t word = LoadWord(src + i);
                const std::uint64_t stop = EscOrShiftBytes(word);
                if (stop != 0) {
                    const int kept = std::countr_zero(stop) / 8;
                    StoreFirstBytes(o, word, kept);
                    o += kept;
                    return i + kept;
                }
                std::memcpy(o, &word, WordSize);
                i += WordSize;
                o += WordSize;
                if (first)
                    blocks();
            }
        } else {
            blocks();
        }
        while (i < end && !IsEscOrShift(src[i]))
            *o++ = src[i++];
        return i;
    }
#if defined(NELKACONV_SSE2)
    NELKACONV_KERNEL static int Sse2(const unsigned char *src, int i, int end, unsigned char *&o) {
        i = sse2::UnshiftedText(src, i, end, o);
        while (i < end && !IsEscOrShift(src[i]))
            *o++ = src[i++];
        return i;
    }
#endif
};

// Katakana delivered half-width: each byte with its high bit set.
struct HalfWidthKanaText {
    static constexpr unsigned char halfWidth(unsigned char b) { return byte(b | 0x80); }
    NELKACONV_KERNEL static int Portable(const unsigned char *src, int i, int end,
                                         unsigned char *&o) {
        if (end - i >= BlockSize && !AnyEscInWord(src + i)) {
            const int taken = TakeBlocks<NoShifts>(src + i, end - i, o, halfWidth);
            i += taken;
            o += taken;
        }
        while (i < end && !IsEscOrShift(src[i]))
            *o++ = halfWidth(src[i++]);
        return i;
    }
#if defined(NELKACONV_SSE2)
    NELKACONV_KERNEL static int Sse2(const unsigned char *src, int i, int end, unsigned char *&o) {
        i = sse2::UnshiftedText(src, i, end, o, 0x80);
        while (i < end && !IsEscOrShift(src[i]))
            *o++ = halfWidth(src[i++]);
        return i;
    }
#endif
};

// Bit 7 of each byte of the word that is not a JIS byte (IsJisByte), and
// of none before the first such byte. Bytes below 0x80 minus 0x21 borrow
// only below 0x21; the first such byte then has its high bit set.
constexpr std::uint64_t NonJisBytes(std::uint64_t word) {
    return (word | (word - EveryByte(0x21))) & EveryByte(0x80);
}

// Four pairs of the word at src, through the table, as the word of their
// Shift_JIS bytes. Bytes that are not JIS bytes give garbage, from inside
// the table.
inline std::uint64_t FourPairsToSjis(const unsigned char *src) {
    std::uint64_t sjis = 0;
    for (int k = 0; k < WordSize; k += 2) {
        std::uint16_t pair;
        std::memcpy(&pair, Jis7ToSjisTable[128 * (src[k] & 0x7F) + (src[k + 1] & 0x7F)].data(), 2);
        sjis |= std::uint64_t{pair} << (8 * k);
    }
    return sjis;
}

// The kanji pairs of JIS bytes to Shift_JIS; the second byte of a pair is a
// step without a test, so it may lie at end.
//
// On the portable path four pairs go at a time. The word where the pairs
// end is written whole, its bytes after the last pair with what the output
// already holds there, so that the end costs no loop of its own: it is the
// one branch that text takes at random. The word lies in the room the steps
// may write, as each of its pairs starts before end.
struct KanjiPairs {
    NELKACONV_KERNEL static int Portable(const unsigned char *src, int i, int end,
                                         unsigned char *&o) {
        if constexpr (std::endian::native == std::endian::little) {
            while (end - i >= WordSize - 1) {
                const std::uint64_t sjis = FourPairsToSjis(src + i);
                const std::uint64_t stop = NonJisBytes(LoadWord(src + i));
                if (stop != 0) {
                    const int kept = std::countr_zero(stop) / 16 * 2; // whole pairs before it
                    StoreFirstBytes(o, sjis, kept);
                    o += kept;
                    return i + kept;
                }
                std::memcpy(o, &sjis, WordSize);
                o += WordSize;
                i += WordSize;
            }
        }
        while (i < end && (IsJisByte(src[i]) & IsJisByte(src[i + 1]))) {
            Jis7ToSjis(src[i], src[i + 1], o);
            o += 2;
            i += 2;
        }
        return i;
    }
#if defined(NELKACONV_SSE2)
    // The blocks, then the portable steps for what lies within a block of end.
    NELKACONV_KERNEL static int Sse2(const unsigned char *src, int i, int end, unsigned char *&o) {
        i = sse2::JisPairs2Sjis(src, i, end, o);
        if (end + 1 - i >= sse2::Width)
            return i; // stopped at a byte that is no JIS byte
        return Portable(src, i, end, o);
    }
#endif
};

// The form of the active path.
template <class Text>
NELKACONV_KERNEL inline int TakeText(const unsigned char *src, int i, int end, unsigned char *&o) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return Text::Sse2(src, i, end, o);
#endif
    return Text::Portable(src, i, end, o);
}

} // namespace nelkaconv

#undef NELKACONV_KERNEL

#endif
