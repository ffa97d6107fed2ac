// EUC-JP and ISO-2022-JP input a block at a time with SSE2: the JIS to
// Shift_JIS arithmetic of jis.h on every byte at once, and the blocks of
// text that steer nothing.
//
// A Shift_JIS lead byte depends on the JIS first byte alone, a second byte on
// the JIS second byte and the parity of the first, so each byte is computed
// both ways, from its own value and that of the byte before it, and the
// masks of first and second bytes pick. In ISO-2022-JP kanji mode the pairs
// start at every other byte; in EUC-JP their first bytes follow by run
// parity (pair_starts.h) from the bytes at 0xA0 and above. The converters
// call these with nothing pending, in runs whose every step needs no test
// (output_space.h); the portable path does the same steps a pair or a word
// at a time.
#ifndef NELKACONV_VECTOR_JIS_H
#define NELKACONV_VECTOR_JIS_H

#include "euc_jp.h"
#include "iso2022jp.h"
#include "jis.h"
#include "pair_starts.h"
#include "vector_sse2.h"

#if defined(NELKACONV_SSE2)

#include <bit>

namespace nelkaconv::sse2 {

// JisToSjis's lead byte of each first byte j (below 0x80): (j + 1) / 2 +
// 0x70, and 0x40 more above 0x5E.
inline Bytes SjisFirstBytes(Bytes j) {
    const Bytes half = _mm_avg_epu8(j, _mm_setzero_si128());
    const Bytes upper = _mm_and_si128(_mm_cmpgt_epi8(j, Every(0x5E)), Every(0x40));
    return _mm_add_epi8(_mm_add_epi8(half, Every(0x70)), upper);
}

// JisToSjis's second byte of each second byte j (below 0x80), after the
// first bytes in `before`: j + 0x1F, one more from 0x60 on, after an odd
// one; j + 0x7E after an even one.
inline Bytes SjisSecondBytes(Bytes j, Bytes before) {
    const Bytes odd = _mm_cmpeq_epi8(_mm_and_si128(before, Every(1)), Every(1));
    const Bytes ofOdd = _mm_sub_epi8(_mm_add_epi8(j, Every(0x1F)), _mm_cmpgt_epi8(j, Every(0x5F)));
    return Select(odd, ofOdd, _mm_add_epi8(j, Every(0x7E)));
}

constexpr bool IsC1(unsigned char b) {
    return (b & 0xE0) == 0x80;
}

// EUC-JP to Shift_JIS from src[i] on, with nothing pending, while a block
// and the byte after it lie before end: ASCII and pairs in place (a pair's
// second byte may be any byte but SS2), and SS2 with its katakana eight at
// most at a time. Stops at a byte of 0x80-0x9F other than such an SS2, and
// before a first byte that one follows. o moves along; lastPair becomes the
// output of the last pair, if it took one. Returns where it stopped.
inline int EucToSjisBlocks(const unsigned char *src, int i, int end, unsigned char *&o,
                           const unsigned char *&lastPair) {
    unsigned carry = 0; // 1: src[i] is the second byte of a pair the last block took
    Bytes before = _mm_setzero_si128(); // then that pair's first byte, at the bottom
    while (end - i >= Width) {
        const Bytes e = Load(src + i);
        const unsigned high = BitsOf(e);
        if (high == 0 && carry == 0) {
            Store(o, e);
            i += Width;
            o += Width;
            continue;
        }
        const unsigned c1 = BitsOf(InRange(e, 0x80, 0x9F));
        if ((c1 & 1) != 0 && carry == 0) {
            // SS2 and its katakana, pair after pair: the katakana alone.
            const unsigned others = ~BitsOf(_mm_cmpeq_epi8(e, Every(SingleShift2))) & 0x5555;
            const int count = (others != 0 ? std::countr_zero(others) : Width) / 2;
            if (count == 0)
                break;
            StoreFirst(o, _mm_packus_epi16(_mm_srli_epi16(e, 8), _mm_setzero_si128()), count);
            i += 2 * count;
            o += count;
            continue;
        }
        const unsigned firsts = PairStarts(high & ~c1 & ~carry);
        const unsigned seconds = ((firsts << 1) | carry) & 0xFFFF;
        int taken = c1 != 0 ? std::countr_zero(c1) : Width;
        // A first byte whose second byte is of 0x80-0x9F is left with it.
        if (taken < Width ? (seconds >> taken) & 1
                          : (firsts >> (Width - 1)) && IsC1(src[i + Width]))
            --taken;
        if (taken == 0)
            break;
        const Bytes j = _mm_and_si128(e, Every(0x7F));
        const Bytes sjis =
            Select(BytesOfBits(firsts), SjisFirstBytes(j),
                   Select(BytesOfBits(seconds),
                          SjisSecondBytes(j, _mm_or_si128(_mm_slli_si128(j, 1), before)), e));
        StoreFirst(o, sjis, taken);
        if (const unsigned done = seconds & ((1u << taken) - 1); done != 0)
            lastPair = o + 30 - std::countl_zero(done);
        i += taken;
        o += taken;
        carry = taken == Width ? firsts >> (Width - 1) : 0;
        if (taken < Width)
            break;
        before = _mm_srli_si128(j, Width - 1);
    }
    if (carry != 0) {
        unsigned char pair[2] = {byte(src[i - 1] & 0x7F), byte(src[i] & 0x7F)};
        JisToSjis(pair);
        *o++ = pair[1];
        lastPair = o - 2;
        ++i;
    }
    return i;
}

// A run of JIS X 0208 pairs (both bytes 0x21-0x7F) from src[i] on to
// Shift_JIS, eight at a time while a block lies before end + 1 (the last
// pair's second byte may lie at end). o moves along; returns where it
// stopped.
inline int JisPairsToSjis(const unsigned char *src, int i, int end, unsigned char *&o) {
    while (end + 1 - i >= Width) {
        const Bytes j = Load(src + i);
        const unsigned others = ~BitsOf(InRange(j, 0x21, 0x7F)) & 0xFFFF;
        const int taken = others != 0 ? std::countr_zero(others) & ~1 : Width;
        if (taken == 0)
            break;
        const Bytes sjis =
            Select(EvenBytes(), SjisFirstBytes(j), SjisSecondBytes(j, _mm_slli_si128(j, 1)));
        StoreFirst(o, sjis, taken);
        i += taken;
        o += taken;
        if (taken < Width)
            break;
    }
    return i;
}

// ISO-2022-JP text that steers nothing (no ESC, SO or SI) from src[i] on,
// unchanged, a block at a time while one lies before end, up to the first
// byte that steers. o moves along; returns where it stopped.
inline int UnshiftedText(const unsigned char *src, int i, int end, unsigned char *&o) {
    while (end - i >= Width) {
        const Bytes v = Load(src + i);
        const Bytes shifts =
            _mm_or_si128(_mm_cmpeq_epi8(v, Every(Esc)),
                         _mm_cmpeq_epi8(_mm_or_si128(v, Every(1)), Every(ShiftIn)));
        const unsigned stops = BitsOf(shifts);
        const int taken = stops != 0 ? std::countr_zero(stops) : Width;
        StoreFirst(o, v, taken);
        i += taken;
        o += taken;
        if (taken < Width)
            break;
    }
    return i;
}

} // namespace nelkaconv::sse2

#endif

#endif
