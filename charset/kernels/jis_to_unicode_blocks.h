// EUC-JP into UTF-8 and UTF-16, and code page 932 into UTF-16, a stretch at a
// time for CharsetTranscoder, with no step between one character and the
// next. EUC-JP goes a character at a time: ASCII a word at a time where it
// comes in words, a pair one load from the table of its code points, each
// length a constant of its branch (as its lead byte says), so that where
// the next character starts never waits for a load. Code page 932, whose
// trail bytes may look like anything, goes a window of 64 bytes at a time:
// the masks of the window's bytes (by SSE2, or byte by byte) find where its
// pairs start (kernels/pair_starts.h), and each character is one load from
// a table of units (encodings/jis_unicode_units.h) at an index made of its
// bytes. A stretch ends before the first unit it does not take (a lead
// byte without its trail, a pair without a character, SS3 and the bytes
// EUC-JP gives no character alone), and at ASCII long enough for the ASCII
// blocks, which take it faster. The last bytes, fewer than a window or a
// word, go a character at a time, each write held to the room.
#ifndef NELKACONV_KERNELS_JIS_TO_UNICODE_BLOCKS_H
#define NELKACONV_KERNELS_JIS_TO_UNICODE_BLOCKS_H

#include "encodings/cp932.h"
#include "encodings/jis_unicode_units.h"
#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "encodings/utf8.h"
#include "kernels/dispatch.h"
#include "kernels/jis_to_unicode_avx512.h"
#include "kernels/pair_starts.h"
#include "kernels/plain_blocks.h"
#include "kernels/sse2.h"
#include "kernels/transcoder_blocks.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// A window is as many bytes as a register has bits, for masks of one
// register (32 in the 32-bit build); it reads one byte more, as a pair may
// start in its last.
using WindowMask = std::conditional_t<sizeof(void *) >= 8, std::uint64_t, std::uint32_t>;
constexpr int WindowBytes = 8 * sizeof(WindowMask);
constexpr int WindowReads = WindowBytes + 1;

// UTF-16 units in one order. Slack is the most a turn of the character
// loop writes (a word of ASCII, widened), Window the most a window writes.
template <bool BigEndian> struct Utf16Writer {
    static constexpr int Slack = 2 * WordSize;
    static constexpr int Window = 2 * WindowBytes;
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
    // (A form chosen by masks instead of branches makes where the next one
    // goes wait for this one's table load.)
    static int PutFast(std::uint32_t cp, unsigned char *o) { return PutUtf8WithScratch(cp, o); }
    static int PutWord(const unsigned char *p, unsigned char *o) {
        std::memcpy(o, p, WordSize);
        return WordSize;
    }
};

// Bit k for each byte k of the window at p that is in lo..hi.
inline WindowMask WindowBytesIn(const unsigned char *p, unsigned char lo, unsigned char hi) {
    WindowMask mask = 0;
#if defined(NELKACONV_SSE2)
    if (OnSse2()) {
        for (int k = 0; k < WindowBytes / sse2::Width; ++k)
            mask |= WindowMask{sse2::BitsOf(sse2::InRange(sse2::Load(p + sse2::Width * k), lo, hi))}
                    << (sse2::Width * k);
        return mask;
    }
#endif
    for (int k = 0; k < WindowBytes; ++k)
        mask |= WindowMask{static_cast<unsigned char>(p[k] - lo) <= hi - lo} << k;
    return mask;
}

// In code page 932 by its lead bytes; every other byte is a character.
struct Cp932Window {
    static WindowMask Leads(const unsigned char *p) {
        return PairStarts(WindowBytesIn(p, 0x81, 0x9F) | WindowBytesIn(p, 0xE0, 0xFC));
    }
    // The unit of the character at p, or -1 to stop before it.
    static std::int32_t Unit(const unsigned char *p, bool lead) {
        const unsigned b = p[0];
        const unsigned index =
            lead ? (b - (b < 0xA0 ? 0x81u : 0xC1u)) * 256 + p[1] : Cp932SingleUnits + b;
        const std::uint16_t unit = Cp932Units[index];
        return (lead && unit == 0) ? -1 : unit;
    }
};

// The last bytes from p[i] on, a character at a time.
template <class Writer, class Reader>
BlocksTaken TakeLastBytes(const Reader read, const unsigned char *p, int i, int n, unsigned char *o,
                          int w, int room) {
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

// The stretch at p a character at a time. It declines a block of ASCII at
// its start, and stops before one later.
template <class Writer, class Reader>
BlocksTaken TakeByCharacter(const Reader read, const unsigned char *p, int n, unsigned char *o,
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
    return TakeLastBytes<Writer>(read, p, i, n, o, w, room);
}

// The stretch at p in windows, then its last bytes; a window of ASCII ends
// it.
template <class Writer, class Window, class Reader>
BlocksTaken TakeByWindow(const Reader read, const unsigned char *p, int n, unsigned char *o,
                         int room) {
    int i = 0, w = 0;
    while (n - i >= WindowReads && room - w >= Writer::Window) {
        const unsigned char *const at = p + i;
        if (WindowBytesIn(at, 0x80, 0xFF) == 0)
            return {i, w};
        const WindowMask leads = Window::Leads(at);
        for (WindowMask starts = ~static_cast<WindowMask>(leads << 1); starts != 0;
             starts &= starts - 1) {
            const int k = std::countr_zero(starts);
            const std::int32_t unit = Window::Unit(at + k, (leads >> k & 1) != 0);
            if (unit < 0)
                return {i + k, w};
            w += Writer::PutFast(static_cast<std::uint32_t>(unit), o + w);
        }
        i += WindowBytes + static_cast<int>(leads >> (WindowBytes - 1));
    }
    return TakeLastBytes<Writer>(read, p, i, n, o, w, room);
}

// The stretch on the path: on the AVX-512 path its windows of that form
// first.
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
#else
    (void)mapping;
#endif
    BlocksTaken rest;
    if constexpr (Euc)
        rest = TakeByCharacter<Writer>(read, p + taken, n - taken, o + written, room - written);
    else
        rest = TakeByWindow<Writer, Cp932Window>(read, p + taken, n - taken, o + written,
                                                 room - written);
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

inline EucJpReader EucJpReaderOf(JisMapping mapping) {
    return {mapping == JisMapping::Microsoft ? &X0208Cells<JisMapping::Microsoft>
                                             : &X0208Cells<JisMapping::Jis>};
}

template <> struct PairBlocks<EucJpDecoder, Utf8Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const EucJpDecoder &decoder, const Utf8Encoder &, unsigned char &,
                            EncoderState, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        const JisMapping mapping = decoder.Mapping();
        return TakeOnPath<true, UnicodeForm::Utf8, Utf8Writer>(EucJpReaderOf(mapping), mapping, p,
                                                               n, o, room);
    }
};

template <> struct PairBlocks<EucJpDecoder, Utf16Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const EucJpDecoder &decoder, const Utf16Encoder &encoder,
                            unsigned char &, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        const JisMapping mapping = decoder.Mapping();
        return TakeJisToUtf16<true>(EucJpReaderOf(mapping), mapping, encoder, out, p, n, o, room);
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
