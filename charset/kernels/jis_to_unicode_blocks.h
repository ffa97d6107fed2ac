// EUC-JP into UTF-8 and UTF-16, and code page 932 into UTF-16, a stretch at a
// time for CharsetTranscoder, a window of 64 bytes after another: the masks
// of the window's bytes (by SSE2, or byte by byte) find where its pairs
// start (kernels/pair_starts.h), and each character is then one load from a
// table of units (encodings/jis_unicode_units.h) at an index made of its
// bytes without a branch, written straight to its output; the next
// character's place comes from the mask, never from a load. A stretch ends
// before the first unit it does not take (a lead byte without its trail, a
// pair without a character, SS3 and the bytes EUC-JP gives no character
// alone), and at a window of ASCII, which the ASCII blocks take faster. The
// last bytes, fewer than a window, go a character at a time.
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

// UTF-16 units in one order. Window is the most a window writes.
template <bool BigEndian> struct Utf16Writer {
    static constexpr int Window = 2 * 64;
    static constexpr int Most = 2;

    static int Put(std::uint32_t u, unsigned char *o) {
        o[BigEndian ? 0 : 1] = static_cast<unsigned char>(u >> 8);
        o[BigEndian ? 1 : 0] = static_cast<unsigned char>(u);
        return 2;
    }
    static int PutFast(std::uint32_t u, unsigned char *o) { return Put(u, o); }
};

struct Utf8Writer {
    static constexpr int Window = 3 * 64 + 1;
    static constexpr int Most = 3;

    static int Put(std::uint32_t cp, unsigned char *o) { return PutUtf8(cp, o); }
    // Every form in one store of four bytes, without a branch: the bytes
    // past the form are scratch that the next character overwrites.
    static int PutFast(std::uint32_t cp, unsigned char *o) {
        if constexpr (std::endian::native != std::endian::little)
            return PutUtf8(cp, o);
        const std::uint32_t two = 0x80C0 | cp >> 6 | (cp & 0x3F) << 8;
        const std::uint32_t three = 0x8080E0 | cp >> 12 | (cp << 2 & 0x3F00) | (cp & 0x3F) << 16;
        const std::uint32_t form = cp < 0x80 ? cp : cp < 0x800 ? two : three;
        std::memcpy(o, &form, sizeof form);
        return 1 + (cp >= 0x80 ? 1 : 0) + (cp >= 0x800 ? 1 : 0);
    }
};

// A window reads 65 bytes: a pair may start in its last.
constexpr int WindowBytes = 64;
constexpr int WindowReads = WindowBytes + 1;

// Bit k for each byte k of the window at p that is in lo..hi.
inline std::uint64_t WindowBytesIn(const unsigned char *p, unsigned char lo, unsigned char hi) {
    std::uint64_t mask = 0;
#if defined(NELKACONV_SSE2)
    if (OnSse2()) {
        for (int k = 0; k < WindowBytes / sse2::Width; ++k)
            mask |=
                std::uint64_t{sse2::BitsOf(sse2::InRange(sse2::Load(p + sse2::Width * k), lo, hi))}
                << (sse2::Width * k);
        return mask;
    }
#endif
    for (int k = 0; k < WindowBytes; ++k)
        mask |= std::uint64_t{static_cast<unsigned char>(p[k] - lo) <= hi - lo} << k;
    return mask;
}

// A window's characters in EUC-JP: every byte from 0x80 starts a pair or
// ends one, and bad holds the pairs that are neither JIS X 0208 bytes nor
// a half-width katakana after SS2.
struct EucJpWindow {
    const std::uint16_t *units;

    std::uint64_t Leads(const unsigned char *p, std::uint64_t high, std::uint64_t &bad) const {
        const std::uint64_t leads = PairStarts(high);
        const std::uint64_t pairs = WindowBytesIn(p, 0xA1, 0xFE) & WindowBytesIn(p + 1, 0xA1, 0xFE);
        const std::uint64_t kana =
            WindowBytesIn(p, EucSs2, EucSs2) & WindowBytesIn(p + 1, 0xA1, 0xDF);
        bad = leads & ~(pairs | kana);
        return leads;
    }
    // The unit of the character at p, or -1 to stop before it.
    std::int32_t Unit(const unsigned char *p, bool lead) const {
        const unsigned index =
            lead ? (p[0] - EucSs2) * JisCells + p[1] - 0xA1u : EucAsciiUnits + p[0];
        const std::uint16_t unit = units[index];
        return lead & (unit == 0) ? -1 : unit;
    }
};

// In code page 932 by its lead bytes; every other byte is a character.
struct Cp932Window {
    std::uint64_t Leads(const unsigned char *p, std::uint64_t, std::uint64_t &bad) const {
        bad = 0;
        return PairStarts(WindowBytesIn(p, 0x81, 0x9F) | WindowBytesIn(p, 0xE0, 0xFC));
    }
    std::int32_t Unit(const unsigned char *p, bool lead) const {
        const unsigned b = p[0];
        const unsigned index =
            lead ? (b - (b < 0xA0 ? 0x81u : 0xC1u)) * 256 + p[1] : Cp932SingleUnits + b;
        const std::uint16_t unit = Cp932Units[index];
        return lead & (unit == 0) ? -1 : unit;
    }
};

// The stretch at p: whole windows, then the last bytes.
template <class Writer, class Window, class Reader>
BlocksTaken TakeJisToUnicode(const Window window, const Reader read, const unsigned char *p, int n,
                             unsigned char *o, int room) {
    int i = 0, w = 0;
    while (n - i >= WindowReads && room - w >= Writer::Window) {
        const unsigned char *const at = p + i;
        const std::uint64_t high = WindowBytesIn(at, 0x80, 0xFF);
        if (high == 0)
            return {i, w};
        std::uint64_t bad = 0;
        const std::uint64_t leads = window.Leads(at, high, bad);
        // The characters before the first bad pair.
        for (std::uint64_t starts = ~(leads << 1) & ((bad & (0 - bad)) - 1); starts != 0;
             starts &= starts - 1) {
            const int k = std::countr_zero(starts);
            const std::int32_t unit = window.Unit(at + k, (leads >> k & 1) != 0);
            if (unit < 0)
                return {i + k, w};
            w += Writer::PutFast(static_cast<std::uint32_t>(unit), o + w);
        }
        if (bad != 0)
            return {i + std::countr_zero(bad), w};
        i += WindowBytes + static_cast<int>(leads >> (WindowBytes - 1));
    }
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

// The stretch on the path: on the AVX-512 path its windows of that form
// first.
template <bool Euc, UnicodeForm Form, class Writer, class Window, class Reader>
BlocksTaken TakeOnPath(const Window window, const Reader read, JisMapping mapping,
                       const unsigned char *p, int n, unsigned char *o, int room) {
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
    const BlocksTaken rest =
        TakeJisToUnicode<Writer>(window, read, p + taken, n - taken, o + written, room - written);
    return {taken + rest.consumed, written + rest.written};
}

template <bool Euc, class Window, class Reader>
BlocksTaken TakeJisToUtf16(const Window window, const Reader read, JisMapping mapping,
                           const Utf16Encoder &encoder, EncoderState out, const unsigned char *p,
                           int n, unsigned char *o, int room) {
    if (!encoder.Ready(out))
        return {0, 0};
    return encoder.BigEndian()
               ? TakeOnPath<Euc, UnicodeForm::Utf16BigEndian, Utf16Writer<true>>(
                     window, read, mapping, p, n, o, room)
               : TakeOnPath<Euc, UnicodeForm::Utf16LittleEndian, Utf16Writer<false>>(
                     window, read, mapping, p, n, o, room);
}

inline EucJpWindow EucJpWindowOf(JisMapping mapping) {
    return {mapping == JisMapping::Microsoft ? EucJpUnits<JisMapping::Microsoft>.data()
                                             : EucJpUnits<JisMapping::Jis>.data()};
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
        return TakeOnPath<true, UnicodeForm::Utf8, Utf8Writer>(
            EucJpWindowOf(mapping), EucJpReaderOf(mapping), mapping, p, n, o, room);
    }
};

template <> struct PairBlocks<EucJpDecoder, Utf16Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const EucJpDecoder &decoder, const Utf16Encoder &encoder,
                            unsigned char &, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        const JisMapping mapping = decoder.Mapping();
        return TakeJisToUtf16<true>(EucJpWindowOf(mapping), EucJpReaderOf(mapping), mapping,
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
        return TakeJisToUtf16<false>(Cp932Window{}, Cp932Reader{}, decoder.Mapping(), encoder, out,
                                     p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
