// EUC-JP into UTF-8 and UTF-16, and code page 932 into UTF-16, a stretch at a
// time for CharsetTranscoder: ASCII (a word at a time where it comes in
// words), the JIS X 0208 pairs with one load from the table of their code
// points, and the half-width katakana (with code page 932's other single
// bytes) by arithmetic or one load, written straight to their units, with
// no step between one character and the next. A stretch ends before the
// first unit it does not take: a lead byte without its trail, a pair
// without a character, SS3 and the bytes EUC-JP gives no character alone,
// or ASCII long enough for the ASCII blocks, which take it faster.
#ifndef NELKACONV_KERNELS_JIS_TO_UNICODE_BLOCKS_H
#define NELKACONV_KERNELS_JIS_TO_UNICODE_BLOCKS_H

#include "encodings/cp932.h"
#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "encodings/utf8.h"
#include "kernels/dispatch.h"
#include "kernels/jis_to_unicode_avx512.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

// A character read from the bytes at p, of which `have` are there: its
// length, its code point in cp; 0 for one a stretch does not take. Never
// called on ASCII. Each length is a constant of its branch, so that where
// the next character starts never waits for a table load.
struct EucJpReader {
    const X0208Table *cells;

    int operator()(const unsigned char *p, int have, std::uint32_t &cp) const {
        if (have < 2)
            return 0;
        const unsigned row = p[0] - 0xA1u, cell = p[1] - 0xA1u;
        if (row < JisCells && cell < JisCells) {
            cp = (*cells)[row][cell];
            return cp != 0 ? 2 : 0;
        }
        constexpr unsigned HalfWidthKanaCount = 0xDF - 0xA1 + 1;
        cp = HalfWidthKanaFirst + cell;
        return p[0] == EucSs2 && cell < HalfWidthKanaCount ? 2 : 0;
    }
};

// Code page 932: every byte from 0x80 that is no lead byte is a character.
struct Cp932Reader {
    int operator()(const unsigned char *p, int have, std::uint32_t &cp) const {
        const unsigned char b = p[0];
        if (!IsLeadByte(b)) {
            cp = DecodeSingle(b);
            return cp != 0 ? 1 : 0;
        }
        if (have < 2)
            return 0;
        cp = DecodePair(b, p[1]);
        return cp != 0 ? 2 : 0;
    }
};

// UTF-16 units in one order. Slack is the most a turn of the main loop
// writes: a word of ASCII, widened.
template <bool BigEndian> struct Utf16Writer {
    static constexpr int Slack = 2 * WordSize;
    static constexpr int Most = 2;

    static int Put(std::uint32_t u, unsigned char *o) {
        o[BigEndian ? 0 : 1] = static_cast<unsigned char>(u >> 8);
        o[BigEndian ? 1 : 0] = static_cast<unsigned char>(u);
        return 2;
    }
    static int PutFast(std::uint32_t u, unsigned char *o) { return Put(u, o); }
    static int PutWord(const unsigned char *p, unsigned char *o) {
        for (int k = 0; k < WordSize; ++k)
            Put(p[k], o + 2 * k);
        return 2 * WordSize;
    }
};

struct Utf8Writer {
    static constexpr int Slack = WordSize;
    static constexpr int Most = 3;

    static int Put(std::uint32_t cp, unsigned char *o) { return PutUtf8(cp, o); }
    // Three bytes in one store of four, the fourth scratch that the next
    // character overwrites.
    static int PutFast(std::uint32_t cp, unsigned char *o) {
        if (std::endian::native != std::endian::little || cp < 0x800)
            return PutUtf8(cp, o);
        const std::uint32_t form =
            (0xE0 | cp >> 12) | (0x80 | (cp >> 6 & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
        std::memcpy(o, &form, sizeof form);
        return 3;
    }
    static int PutWord(const unsigned char *p, unsigned char *o) {
        std::memcpy(o, p, WordSize);
        return WordSize;
    }
};

// The stretch at p. It declines a block of ASCII at its start, and stops
// before one later.
template <class Writer, class Reader>
BlocksTaken TakeJisToUnicode(const Reader read, const unsigned char *p, int n, unsigned char *o,
                             int room) {
    if (n >= BlockSize && AllAscii::Portable(p))
        return {0, 0};
    int i = 0, w = 0;
    while (n - i >= WordSize && room - w >= Writer::Slack) {
        if (p[i] < 0x80) {
            if ((LoadWord(p + i) & EveryByte(0x80)) != 0) {
                w += Writer::Put(p[i], o + w);
                ++i;
                continue;
            }
            if (n - i >= BlockSize && AllAscii::Portable(p + i))
                return {i, w};
            w += Writer::PutWord(p + i, o + w);
            i += WordSize;
            continue;
        }
        std::uint32_t cp = 0;
        const int length = read(p + i, WordSize, cp);
        if (length == 0)
            return {i, w};
        w += Writer::PutFast(cp, o + w);
        i += length;
    }
    // The last bytes, each write held to the room.
    while (i < n && room - w >= Writer::Most) {
        std::uint32_t cp = p[i];
        const int length = cp < 0x80 ? 1 : read(p + i, n - i, cp);
        if (length == 0)
            break;
        w += Writer::Put(cp, o + w);
        i += length;
    }
    return {i, w};
}

// The stretch on the path: on the AVX-512 path its whole windows first.
template <bool Euc, UnicodeForm Form, class Writer, class Reader>
BlocksTaken TakeOnPath(const Reader read, JisMapping mapping, const unsigned char *p, int n,
                       unsigned char *o, int room) {
    int taken = 0, written = 0;
#if defined(NELKACONV_AVX512)
    if (OnAvx512()) {
        unsigned char *to = o;
        taken = avx512::JisToUnicodeBlocks::Take<Euc, Form>(p, n, to, room, mapping);
        written = static_cast<int>(to - o);
    }
#endif
    const BlocksTaken rest =
        TakeJisToUnicode<Writer>(read, p + taken, n - taken, o + written, room - written);
    return {taken + rest.consumed, written + rest.written};
}

template <bool Euc, class Reader>
BlocksTaken TakeJisToUtf16(const Reader read, JisMapping mapping, const Utf16Encoder &encoder,
                           EncoderState out, const unsigned char *p, int n, unsigned char *o,
                           int room) {
    if (!encoder.Ready(out))
        return {0, 0};
    return encoder.BigEndian()
               ? TakeOnPath<Euc, UnicodeForm::Utf16BigEndian, Utf16Writer<true>>(read, mapping, p,
                                                                                 n, o, room)
               : TakeOnPath<Euc, UnicodeForm::Utf16LittleEndian, Utf16Writer<false>>(read, mapping,
                                                                                     p, n, o, room);
}

inline const X0208Table &CellsOf(JisMapping mapping) {
    return mapping == JisMapping::Microsoft ? X0208Cells<JisMapping::Microsoft>
                                            : X0208Cells<JisMapping::Jis>;
}

template <> struct PairBlocks<EucJpDecoder, Utf8Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const EucJpDecoder &decoder, const Utf8Encoder &, unsigned char &,
                            EncoderState, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        return TakeOnPath<true, UnicodeForm::Utf8, Utf8Writer>(
            EucJpReader{&CellsOf(decoder.Mapping())}, decoder.Mapping(), p, n, o, room);
    }
};

template <> struct PairBlocks<EucJpDecoder, Utf16Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const EucJpDecoder &decoder, const Utf16Encoder &encoder,
                            unsigned char &, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        return TakeJisToUtf16<true>(EucJpReader{&CellsOf(decoder.Mapping())}, decoder.Mapping(),
                                    encoder, out, p, n, o, room);
    }
};

// Under the JIS convention the pairs need the arithmetic of SjisToJis: that
// mapping goes unit by unit.
template <> struct PairBlocks<ShiftJisDecoder, Utf16Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const ShiftJisDecoder &decoder, const Utf16Encoder &encoder,
                            unsigned char &, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        if (decoder.Mapping() != JisMapping::Microsoft)
            return {0, 0};
        return TakeJisToUtf16<false>(Cp932Reader{}, decoder.Mapping(), encoder, out, p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
