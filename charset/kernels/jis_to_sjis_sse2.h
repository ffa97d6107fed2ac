// EUC-JP and ISO-2022-JP input a block at a time with SSE2: the JIS to
// Shift_JIS arithmetic of encodings/jis.h on every byte at once, and the blocks of
// text that steer nothing.
//
// A Shift_JIS lead byte depends on the JIS first byte alone, a second byte on
// the JIS second byte and the parity of the first, so each byte is computed
// both ways, from its own value and that of the byte before it, and the
// masks of first and second bytes pick. In ISO-2022-JP kanji mode the pairs
// start at every other byte; in EUC-JP their first bytes follow by run
// parity (kernels/pair_starts.h) from the bytes at 0xA0 and above. The
// converters call these with nothing pending, in runs whose every step needs
// no test (output_space.h): EUC-JP through the entry at the end, which on
// the portable path takes nothing, so that the converter's steps take the
// same bytes a pair at a time; ISO-2022-JP through the text of its modes
// (kernels/iso2022jp_blocks.h), whose portable forms go a word at a time.
#ifndef NELKACONV_KERNELS_JIS_TO_SJIS_SSE2_H
#define NELKACONV_KERNELS_JIS_TO_SJIS_SSE2_H

#include "encodings/euc_jp.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "kernels/dispatch.h"
#include "kernels/pair_starts.h"
#include "kernels/plain_blocks.h"
#include "kernels/sse2.h"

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

// EUC-JP to Shift_JIS from src[i] on, with nothing pending, while a block
// lies before end: ASCII and pairs in place (a pair's
// second byte may be any byte but SS2), and SS2 with its katakana. Each
// block ends at a character boundary, so no block carries anything into the
// next: a pair that a block would cut waits for it. Stops at a byte of
// 0x80-0x9F other than such an SS2, and before a first byte that one
// follows. o moves along; lastPair becomes the output of the last pair, if
// it took one. Returns where it stopped.
//
// A block is stored whole where the steps still ahead before end write over
// what it stores past its taken bytes (every three bytes of EUC-JP give at
// least one of Shift_JIS, and every step before end is taken in this call),
// so that no store reads the output, which would wait for the store before
// it; nearer the end it keeps the bytes there.
inline int Euc2SjisBlocks(const unsigned char *src, int i, int end, unsigned char *&o,
                          const unsigned char *&lastPair) {
    const auto put = [&](Bytes v, int taken, int read) {
        if (end - (i + read) >= 3 * Width)
            Store(o, v);
        else
            StoreFirst(o, v, taken);
    };
    while (end - i >= Width) {
        const Bytes e = Load(src + i);
        const unsigned high = BitsOf(e);
        if (high == 0) {
            Store(o, e);
            i += Width;
            o += Width;
            continue;
        }
        if ((high & 1) == 0) {
            // ASCII up to the next 8-bit byte.
            const int taken = std::countr_zero(high);
            put(e, taken, taken);
            i += taken;
            o += taken;
            continue;
        }
        const Bytes j = _mm_and_si128(e, Every(0x7F));
        const unsigned c1 = BitsOf(InRange(e, 0x80, 0x9F));
        if (c1 == 0 && high == 0xFFFF) {
            // Eight whole pairs, the common block of Japanese text.
            Store(o,
                  Select(EvenBytes(), SjisFirstBytes(j), SjisSecondBytes(j, _mm_slli_si128(j, 1))));
            lastPair = o + Width - 2;
            i += Width;
            o += Width;
            continue;
        }
        if ((c1 & 1) != 0) {
            // SS2 and its katakana, pair after pair: the katakana alone.
            const unsigned others = ~BitsOf(_mm_cmpeq_epi8(e, Every(SingleShift2))) & 0x5555;
            const int count = (others != 0 ? std::countr_zero(others) : Width) / 2;
            if (count == 0)
                break;
            put(_mm_packus_epi16(_mm_srli_epi16(e, 8), _mm_setzero_si128()), count, 2 * count);
            i += 2 * count;
            o += count;
            continue;
        }
        // Up to the first byte of 0x80-0x9F or the block's end, less a first
        // byte just before it: its second byte is that byte (which may be
        // SS2) or lies in the next block.
        const unsigned firsts = PairStarts(high & ~c1);
        const int stop = std::countr_zero(c1 | (1u << Width));
        const int taken = stop - static_cast<int>((firsts >> (stop - 1)) & 1);
        if (taken == 0)
            break;
        const Bytes firstBytes = BytesOfBits(firsts);
        const Bytes ofSeconds = SjisSecondBytes(j, _mm_slli_si128(j, 1));
        put(Select(firstBytes, SjisFirstBytes(j),
                   Select(_mm_slli_si128(firstBytes, 1), ofSeconds, e)),
            taken, taken);
        if (const unsigned done = (firsts << 1) & ((1u << taken) - 1); done != 0)
            lastPair = o + 30 - std::countl_zero(done);
        i += taken;
        o += taken;
    }
    return i;
}

// A run of JIS X 0208 pairs (both bytes 0x21-0x7F) from src[i] on to
// Shift_JIS, eight at a time while a block lies before end + 1 (the last
// pair's second byte may lie at end). o moves along; returns where it
// stopped.
inline int JisPairs2Sjis(const unsigned char *src, int i, int end, unsigned char *&o) {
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
// each byte with the bits of `set` set (none for ASCII, the high bit for
// katakana delivered half-width), a block at a time while one lies before
// end, up to the first byte that steers. o moves along; returns where it
// stopped.
inline int UnshiftedText(const unsigned char *src, int i, int end, unsigned char *&o,
                         unsigned char set = 0) {
    while (end - i >= Width) {
        const Bytes v = Load(src + i);
        const unsigned stops = BitsOf(NoShifts::ShiftBytes(v));
        const int taken = stops != 0 ? std::countr_zero(stops) : Width;
        StoreFirst(o, _mm_or_si128(v, Every(set)), taken);
        i += taken;
        o += taken;
        if (taken < Width)
            break;
    }
    return i;
}

} // namespace nelkaconv::sse2

#endif

namespace nelkaconv {

// The entries: the blocks on the SSE2 path; on the portable path nothing
// (the converter's steps take the bytes).
inline int Euc2SjisBlocks([[maybe_unused]] const unsigned char *src, int i,
                          [[maybe_unused]] int end, [[maybe_unused]] unsigned char *&o,
                          [[maybe_unused]] const unsigned char *&lastPair) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return sse2::Euc2SjisBlocks(src, i, end, o, lastPair);
#endif
    return i;
}

} // namespace nelkaconv

#endif
