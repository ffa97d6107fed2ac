// Shift_JIS input a block at a time with SSE2: which bytes are lead bytes and
// which second bytes, and the JIS arithmetic of jis.h on every byte at once.
//
// A block's lead bytes follow from the mask of its bytes in the lead range by
// run parity (pair_starts.h), given whether its first byte is the second
// byte of a pair that the block before opened. Each byte is then computed
// both as a lead byte (with the byte after it, loaded one byte further on)
// and as a second byte, and the masks pick; bytes that are neither pass as
// they are. The converters call these with nothing pending, at a character
// boundary, in runs whose every step needs no test (output_space.h); the
// portable path does the same steps a pair at a time.
#ifndef NELKACONV_VECTOR_SJIS_H
#define NELKACONV_VECTOR_SJIS_H

#include "euc_jp.h"
#include "jis_tables.h"
#include "pair_starts.h"
#include "vector_sse2.h"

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
// lie before end (so every step in it may go untested, and a lead byte's
// second byte is there): ASCII, pairs and the bytes that pass alike in
// place, half-width katakana after SS2. Ends at a
// character boundary; o moves along, and lastCell becomes the JIS second
// byte of the last pair, if it took one. Returns where it stopped.
inline int SjisToEucBlocks(const unsigned char *src, int i, int end, unsigned char *&o,
                           int &lastCell) {
    unsigned carry = 0; // 1: src[i] is the second byte of a pair the last block took
    int lastSecond = -1;
    while (end - i >= Width) {
        const Bytes s = Load(src + i);
        if (BitsOf(s) == 0 && carry == 0) {
            Store(o, s);
            i += Width;
            o += Width;
            continue;
        }
        const unsigned leads = PairStarts(BitsOf(LeadRange(s)) & ~carry);
        const unsigned seconds = ((leads << 1) | carry) & 0xFFFF;
        const unsigned kana = BitsOf(InRange(s, 0xA0, 0xDF)) & ~seconds;
        if ((kana & 1) != 0) {
            // A katakana at a character boundary: the run of them in the
            // block, each after SS2.
            const int count = std::countr_zero(~kana);
            const Bytes ss2 = Every(SingleShift2);
            if (count <= Width / 2) {
                StoreFirst(o, _mm_unpacklo_epi8(ss2, s), 2 * count);
            } else {
                Store(o, _mm_unpacklo_epi8(ss2, s));
                StoreFirst(o + Width, _mm_unpackhi_epi8(ss2, s), 2 * count - Width);
            }
            i += count;
            o += 2 * count;
            continue;
        }
        // Up to a katakana, which cannot be a lead byte's second byte.
        const int taken = kana != 0 ? std::countr_zero(kana) : Width;
        const JisOfSjis jis = JisBytes(s, Load(src + i + 1));
        const Bytes high = Every(0x80);
        const Bytes euc = Select(BytesOfBits(leads), _mm_or_si128(jis.first, high),
                                 Select(BytesOfBits(seconds), _mm_or_si128(jis.second, high), s));
        if (const unsigned done = seconds & ((1u << taken) - 1); done != 0)
            lastSecond = i + 31 - std::countl_zero(done);
        StoreFirst(o, euc, taken);
        i += taken;
        o += taken;
        carry = taken == Width ? leads >> (Width - 1) : 0;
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
// Returns where it stopped.
inline int SjisPairsToJis(const unsigned char *src, int i, int end, unsigned char *&o,
                          int &lastCell) {
    while (end - i >= Width) {
        const Bytes s = Load(src + i);
        const unsigned others = ~BitsOf(LeadRange(s)) & 0x5555;
        const int taken = others != 0 ? std::countr_zero(others) : Width;
        if (taken == 0)
            break;
        const JisOfSjis jis = JisBytes(s, Load(src + i + 1));
        StoreFirst(o, Select(EvenBytes(), jis.first, jis.second), taken);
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

#endif
