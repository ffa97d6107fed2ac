// Shift_JIS input a block at a time with SSE2: which bytes are lead bytes and
// which second bytes, and the JIS arithmetic of encodings/jis.h on every
// byte at once.
//
// A block's lead bytes follow from the mask of its bytes in the lead range by
// run parity (kernels/pair_starts.h), given whether its first byte is the
// second byte of a pair that the block before opened. Each byte is then
// computed both as a lead byte (with the byte after it, loaded one byte
// further on) and as a second byte, and the masks pick; bytes that are
// neither pass as they are. The converters call these with nothing pending,
// at a character boundary, in runs whose every step needs no test
// (output_space.h), through the entries at the end, which on the portable
// path take nothing: the converters' steps then take the same bytes a pair
// at a time.
#ifndef NELKACONV_KERNELS_SJIS_TO_JIS_SSE2_H
#define NELKACONV_KERNELS_SJIS_TO_JIS_SSE2_H

#include "encodings/euc_jp.h"
#include "encodings/jis_tables.h"
#include "kernels/dispatch.h"
#include "kernels/pair_starts.h"
#include "kernels/sse2.h"

#if defined(NELKACONV_SSE2)

#include <bit>

namespace nelkaconv::sse2 {

inline Bytes LeadRange(Bytes s) {
    return _mm_or_si128(InRange(s, 0x81, 0x9F), InRange(s, 0xE0, 0xFC));
}

// SjisToJis on every byte: `first` as if it were a lead byte followed by the
// byte in `next`, `second` as if it were a second byte.
struct JisOfSjis {
    Bytes first, second;
};

inline JisOfSjis JisBytes(Bytes s, Bytes next) {
    // 2 s1 + 0x1F, 0x80 more from 0xA0 on, and one more for an even row.
    const Bytes evenRow = Above(next, 0x9E);
    Bytes first = _mm_sub_epi8(_mm_add_epi8(_mm_add_epi8(s, s), Every(0x1F)), evenRow);
    first = _mm_xor_si128(first, _mm_and_si128(Above(s, 0x9F), Every(0x80)));
    // s2 - 0x1F, one less from 0x80 on, and 0x5E less again above 0x9E.
    const Bytes from80 = _mm_cmplt_epi8(s, _mm_setzero_si128());
    Bytes second = _mm_add_epi8(_mm_sub_epi8(s, Every(0x1F)), from80);
    second = _mm_sub_epi8(second, _mm_and_si128(Above(s, 0x9E), Every(0x5E)));
    return {first, second};
}

// Shift_JIS to EUC-JP from src[i] on, while a block and the byte after it
// lie before end (so every step in it may go untested, and the second byte
// of a pair the block's last byte opens is there): every byte, sixteen at a
// time. Pairs and the bytes that pass alike are converted in place; where a
// block holds half-width katakana, a loop without branches puts SS2 before
// each as it writes the block out. A pair the block's last byte opens is
// converted with it, its second byte then the next block's first. o moves
// along, and lastCell becomes the JIS second byte of the last pair, if it
// took one. Returns where it stopped.
//
// Blocks without katakana are stored whole, which is also right for the
// last byte of a cut pair (written again by the next block): every byte of
// Shift_JIS gives at least one byte of EUC-JP and every step before end is
// taken in this call, so the steps after a block write over whatever it
// stored past its own output.
inline int Sjis2EucBlocks(const unsigned char *src, int i, int end, unsigned char *&o,
                          int &lastCell) {
    unsigned carry = 0; // 1: src[i] is the second byte of a pair the last block took
    int lastSecond = -1;
    const Bytes high = Every(0x80);
    while (end - i >= Width) {
        const Bytes s = Load(src + i);
        const unsigned range = BitsOf(LeadRange(s));
        if (carry == 0 && BitsOf(s) == 0) {
            Store(o, s);
            o += Width;
        } else if (carry == 0 && (range & 0x5555) == 0x5555) {
            // Eight whole pairs, the common block of Japanese text.
            const JisOfSjis jis = JisBytes(s, Load(src + i + 1));
            Store(o, _mm_or_si128(Select(EvenBytes(), jis.first, jis.second), high));
            o += Width;
            lastSecond = i + Width - 1;
        } else {
            const unsigned leads = PairStarts(range & ~carry);
            const unsigned seconds = ((leads << 1) | carry) & 0xFFFF;
            const unsigned kana = BitsOf(InRange(s, 0xA0, 0xDF)) & ~seconds;
            const JisOfSjis jis = JisBytes(s, Load(src + i + 1));
            const Bytes leadBytes = BytesOfBits(leads);
            const Bytes secondBytes = _mm_or_si128(
                _mm_slli_si128(leadBytes, 1), _mm_cvtsi32_si128(-static_cast<int>(carry) & 0xFF));
            const Bytes euc = Select(leadBytes, _mm_or_si128(jis.first, high),
                                     Select(secondBytes, _mm_or_si128(jis.second, high), s));
            if (seconds != 0)
                lastSecond = i + 31 - std::countl_zero(seconds);
            carry = leads >> (Width - 1);
            if (kana == 0) {
                Store(o, euc);
                o += Width;
            } else {
                alignas(Width) unsigned char block[Width];
                Store(block, euc);
                for (int k = 0; k < Width; ++k) {
                    const unsigned isKana = (kana >> k) & 1;
                    o[0] = isKana != 0 ? SingleShift2 : block[k];
                    o[isKana] = block[k];
                    o += 1 + isKana;
                }
            }
            i += Width;
            continue;
        }
        carry = 0;
        i += Width;
    }
    if (carry != 0) {
        *o++ = byte(SjisToJisBytes.cell[src[i]] | 0x80);
        lastSecond = i++;
    }
    if (lastSecond >= 0)
        lastCell = SjisToJisBytes.cell[src[lastSecond]];
    return i;
}

// A run of pairs from src[i] on (src[i] a lead byte) to their JIS codes,
// eight at a time while a block and the byte after it lie before end, up to
// the first byte in a lead byte's place that is none. o moves along, and
// lastCell becomes the JIS second byte of the last pair, if it took one.
// Returns where it stopped. Blocks are stored whole, as in Sjis2EucBlocks:
// every byte of Shift_JIS gives at least one byte of ISO-2022-JP.
inline int SjisPairs2Jis(const unsigned char *src, int i, int end, unsigned char *&o,
                         int &lastCell) {
    while (end - i >= Width) {
        const Bytes s = Load(src + i);
        const unsigned others = ~BitsOf(LeadRange(s)) & 0x5555;
        const int taken = others != 0 ? std::countr_zero(others) : Width;
        if (taken == 0)
            break;
        const JisOfSjis jis = JisBytes(s, Load(src + i + 1));
        Store(o, Select(EvenBytes(), jis.first, jis.second));
        i += taken;
        o += taken;
        lastCell = o[-1];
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
inline int Sjis2EucBlocks([[maybe_unused]] const unsigned char *src, int i,
                          [[maybe_unused]] int end, [[maybe_unused]] unsigned char *&o,
                          [[maybe_unused]] int &lastCell) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return sse2::Sjis2EucBlocks(src, i, end, o, lastCell);
#endif
    return i;
}

inline int SjisPairs2JisBlocks([[maybe_unused]] const unsigned char *src, int i,
                               [[maybe_unused]] int end, [[maybe_unused]] unsigned char *&o,
                               [[maybe_unused]] int &lastCell) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return sse2::SjisPairs2Jis(src, i, end, o, lastCell);
#endif
    return i;
}

} // namespace nelkaconv

#endif
