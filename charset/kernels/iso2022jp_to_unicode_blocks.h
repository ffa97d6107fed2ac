// ISO-2022-JP into UTF-8 and UTF-16 for CharsetTranscoder, a run between
// escapes at a time: in ASCII mode (and JIS X 0201 Roman under Microsoft's
// mapping, where it is ASCII) the bytes as they are, a word at a time; in
// JIS X 0208 mode the pairs, each with one load from the table of their
// code points; in katakana mode each byte by arithmetic; the C0 controls,
// which are text in every mode, as themselves. The escapes between runs are
// read in the block too, and the mode left as the decoder would leave it. A
// block stops before the first unit it does not take: a malformed byte, a
// pair without a character, a unit that the input's end cuts, and anything
// in JIS X 0212 mode or in Roman mode under the JIS convention.
#ifndef NELKACONV_KERNELS_ISO2022JP_TO_UNICODE_BLOCKS_H
#define NELKACONV_KERNELS_ISO2022JP_TO_UNICODE_BLOCKS_H

#include "encodings/iso2022jp.h"
#include "encodings/jis_codes.h"
#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "encodings/utf8.h"
#include "kernels/ascii_without_shifts.h"
#include "kernels/iso2022jp_kana_avx512.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nelkaconv {
namespace iso2022jp_in {

constexpr int KanaBytes = 0x5F - 0x21 + 1; // 0x21-0x5F after ESC ( I

// Whether a byte of the word is ESC (exact: a zero byte of the XOR).
inline bool HasEsc(std::uint64_t word) {
    const std::uint64_t x = word ^ EveryByte(Esc);
    return ((x - EveryByte(1)) & ~x & EveryByte(0x80)) != 0;
}

// A control other than ESC, which every mode reads as itself.
constexpr bool IsPlainControl(unsigned char b) {
    return b < 0x20 && b != Esc;
}

// UTF-8: Most is the most a character writes, scratch included.
struct Utf8Out {
    static constexpr int PerAscii = 1;
    static constexpr int Most = 4;

    static int Ascii(unsigned char b, unsigned char *o) {
        *o = b;
        return 1;
    }
    static int AsciiWord(const unsigned char *p, unsigned char *o) {
        std::memcpy(o, p, WordSize);
        return WordSize;
    }
    static int AsciiBlocks(const unsigned char *p, int n, unsigned char *o) {
        return CopyAsciiWithoutShifts(p, n, o);
    }
    static int Put(std::uint32_t cp, unsigned char *o) { return PutUtf8WithScratch(cp, o); }
};

template <bool Big> struct Utf16Out {
    static constexpr bool BigEndian = Big;
    static constexpr int PerAscii = 2;
    static constexpr int Most = 2;

    static int Put(std::uint32_t u, unsigned char *o) {
        o[BigEndian ? 0 : 1] = static_cast<unsigned char>(u >> 8);
        o[BigEndian ? 1 : 0] = static_cast<unsigned char>(u);
        return 2;
    }
    static int Ascii(unsigned char b, unsigned char *o) { return Put(b, o); }
    static int AsciiWord(const unsigned char *p, unsigned char *o) {
        for (int k = 0; k < WordSize; ++k)
            Put(p[k], o + 2 * k);
        return 2 * WordSize;
    }
    static int AsciiBlocks(const unsigned char *p, int n, unsigned char *o) {
        return WidenAsciiWithoutShifts(p, n, o, BigEndian);
    }
};

// The input and output of one block, and how far each has got.
struct Cursor {
    const unsigned char *p;
    int n;
    unsigned char *o;
    int room;
    int i = 0;
    int w = 0;
};

template <class Out> void AsciiRun(Cursor &c) {
    for (int words = 0; c.n - c.i >= WordSize && c.room - c.w >= WordSize * Out::PerAscii;) {
        const std::uint64_t word = LoadWord(c.p + c.i);
        if ((word & EveryByte(0x80)) != 0 || HasEsc(word))
            break;
        c.w += Out::AsciiWord(c.p + c.i, c.o + c.w);
        c.i += WordSize;
        // A long run goes on in the path's widest steps, a short one costs
        // no call.
        if (++words == 2) {
            const int taken = Out::AsciiBlocks(
                c.p + c.i, std::min(c.n - c.i, (c.room - c.w) / Out::PerAscii), c.o + c.w);
            c.i += taken;
            c.w += taken * Out::PerAscii;
        }
    }
    while (c.i < c.n && c.room - c.w >= Out::PerAscii && c.p[c.i] < 0x80 && c.p[c.i] != Esc)
        c.w += Out::Ascii(c.p[c.i++], c.o + c.w);
}

template <class Out> void PairRun(Cursor &c, const X0208Table &cells) {
    while (c.n - c.i >= 2 && c.room - c.w >= Out::Most) {
        const unsigned char first = c.p[c.i];
        const unsigned row = first - 0x21u, cell = c.p[c.i + 1] - 0x21u;
        if (row < JisCells && cell < JisCells) {
            const std::uint32_t cp = cells[row][cell];
            if (cp == 0)
                return;
            c.w += Out::Put(cp, c.o + c.w);
            c.i += 2;
        } else if (IsPlainControl(first)) {
            c.w += Out::Ascii(first, c.o + c.w);
            ++c.i;
        } else {
            return;
        }
    }
}

// The katakana at the cursor in the path's vector windows, while they are
// whole.
template <class Out> void KanaWindows(Cursor &c) {
#if defined(NELKACONV_AVX512)
    if (!OnAvx512())
        return;
    using Windows = avx512::Iso2022JpKanaWindows;
    if constexpr (std::is_same_v<Out, Utf8Out>) {
        const int taken = Windows::ToUtf8(c.p + c.i, c.n - c.i, c.o + c.w, c.room - c.w);
        c.i += taken;
        c.w += 3 * taken;
    } else {
        const int taken =
            Windows::ToUtf16(c.p + c.i, c.n - c.i, c.o + c.w, c.room - c.w, Out::BigEndian);
        c.i += taken;
        c.w += 2 * taken;
    }
#else
    (void)c;
#endif
}

template <class Out> void KanaRun(Cursor &c) {
    KanaWindows<Out>(c);
    while (c.i < c.n && c.room - c.w >= Out::Most) {
        const unsigned char b = c.p[c.i];
        if (b - 0x21u < KanaBytes)
            c.w += Out::Put(HalfWidthKanaFirst + (b - 0x21u), c.o + c.w);
        else if (IsPlainControl(b))
            c.w += Out::Ascii(b, c.o + c.w);
        else
            return;
        ++c.i;
    }
}

// The escape at the cursor, as the decoder reads it: the common ones here,
// the rest by the decoder itself. False where it is no designation the
// decoder knows, or the input's end cuts it.
inline bool Designate(const Iso2022JpDecoder &decoder, Cursor &c, unsigned char &mode) {
    if (c.n - c.i >= 3) {
        const unsigned char a = c.p[c.i + 1], b = c.p[c.i + 2];
        const bool known = (a == '$' && (b == 'B' || b == '@')) ||
                           (a == '(' && (b == 'B' || b == 'J')) ||
                           (a == '(' && b == 'I' && decoder.Mapping() == JisMapping::Microsoft);
        if (known) {
            mode = static_cast<unsigned char>(a == '$'   ? Iso2022JpMode::X0208
                                              : b == 'B' ? Iso2022JpMode::Ascii
                                              : b == 'J' ? Iso2022JpMode::Roman
                                                         : Iso2022JpMode::Kana);
            c.i += 3;
            return true;
        }
    }
    const Unit unit = decoder.Next(c.p + c.i, c.p + c.n, mode);
    if (unit.kind != UnitKind::Shift)
        return false;
    c.i += unit.length;
    return true;
}

template <class Out>
BlocksTaken Take(const Iso2022JpDecoder &decoder, unsigned char &inMode, const unsigned char *p,
                 int n, unsigned char *o, int room) {
    const X0208Table &cells = decoder.Mapping() == JisMapping::Microsoft
                                  ? X0208Cells<JisMapping::Microsoft>
                                  : X0208Cells<JisMapping::Jis>;
    Cursor c{p, n, o, room};
    unsigned char mode = inMode;
    while (c.i < c.n && c.room - c.w >= Out::Most) {
        if (c.p[c.i] == Esc) {
            if (!Designate(decoder, c, mode))
                break;
            continue;
        }
        const int from = c.i;
        switch (static_cast<Iso2022JpMode>(mode)) {
        case Iso2022JpMode::Roman:
            if (decoder.Mapping() != JisMapping::Microsoft)
                break;
            [[fallthrough]];
        case Iso2022JpMode::Ascii:
            AsciiRun<Out>(c);
            break;
        case Iso2022JpMode::X0208:
            PairRun<Out>(c, cells);
            break;
        case Iso2022JpMode::Kana:
            KanaRun<Out>(c);
            break;
        default:
            break;
        }
        if (c.i == from || (c.i < c.n && c.p[c.i] != Esc))
            break;
    }
    inMode = mode;
    return {c.i, c.w};
}

} // namespace iso2022jp_in

template <> struct PairBlocks<Iso2022JpDecoder, Utf8Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Iso2022JpDecoder &decoder, const Utf8Encoder &,
                            unsigned char &inMode, EncoderState, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        return iso2022jp_in::Take<iso2022jp_in::Utf8Out>(decoder, inMode, p, n, o, room);
    }
};

template <> struct PairBlocks<Iso2022JpDecoder, Utf16Encoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Iso2022JpDecoder &decoder, const Utf16Encoder &encoder,
                            unsigned char &inMode, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        if (!encoder.Ready(out))
            return {0, 0};
        return encoder.BigEndian()
                   ? iso2022jp_in::Take<iso2022jp_in::Utf16Out<true>>(decoder, inMode, p, n, o,
                                                                      room)
                   : iso2022jp_in::Take<iso2022jp_in::Utf16Out<false>>(decoder, inMode, p, n, o,
                                                                       room);
    }
};

} // namespace nelkaconv

#endif
