// UTF-8 and UTF-16 into ISO-2022-JP under Microsoft's mapping for
// CharsetTranscoder, a stretch at a time: each character's kind decides its
// mode (ASCII; JIS X 0208, with one load from EucJpMsFormOf; half-width
// katakana under ESC ( I where they are kept so), and an escape is written
// only where the mode changes, as the encoder writes it. A stretch stops
// before the first character it does not take: one the unit loop would
// write otherwise (JIS X 0212, one without a form, ESC, SO and SI, a
// half-width katakana that waits for a sound mark), a malformed or
// supplementary sequence, a unit that the input's end cuts. The JIS
// convention, and an encoder holding a katakana, go unit by unit.
#ifndef NELKACONV_KERNELS_UNICODE_TO_ISO2022JP_BLOCKS_H
#define NELKACONV_KERNELS_UNICODE_TO_ISO2022JP_BLOCKS_H

#include "encodings/eucjp_ms_forms.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis_codes.h"
#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "kernels/ascii_without_shifts.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/unicode_to_iso2022jp_avx512.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv {
namespace iso2022jp_out {

// The most one character writes: an escape and a pair.
constexpr int MostPerCharacter = 5;

// A code point read, with its length in the input; length 0 for one that a
// stretch does not take.
struct Read {
    std::uint32_t cp;
    int length;
};

// Whether a byte of the word is zero (exact).
inline bool HasZeroByte(std::uint64_t x) {
    return ((x - EveryByte(1)) & ~x & EveryByte(0x80)) != 0;
}

// Whether the word holds only ASCII that ISO-2022-JP writes as itself: no
// byte from 0x80 up, no ESC, SO or SI (SO is SI but for bit 0).
inline bool PlainAsciiWord(std::uint64_t word) {
    return (word & EveryByte(0x80)) == 0 && !HasZeroByte(word ^ EveryByte(Esc)) &&
           !HasZeroByte((word | EveryByte(1)) ^ EveryByte(ShiftIn));
}

// Well-formed sequences of one to three bytes. AsciiWord writes the word at
// p where it is plain ASCII, and AsciiBlocks the run of it in the path's
// widest steps; each returns the characters it wrote.
struct FromUtf8 {
    static constexpr int UnitBytes = 1;

    static int AsciiWord(const unsigned char *p, unsigned char *o) {
        const std::uint64_t word = LoadWord(p);
        if (!PlainAsciiWord(word))
            return 0;
        std::memcpy(o, &word, WordSize);
        return WordSize;
    }
    static int AsciiBlocks(const unsigned char *p, int characters, unsigned char *o) {
        return CopyAsciiWithoutShifts(p, characters, o);
    }
    // A run of pairs in the path's vector windows: the input bytes taken.
    static int PairWindows(const unsigned char *p, int n, unsigned char *o, int room,
                           int &written) {
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return avx512::Iso2022JpPairWindowsOut::FromUtf8(p, n, o, room, written);
#endif
        (void)p, (void)n, (void)o, (void)room;
        written = 0;
        return 0;
    }

    static Read At(const unsigned char *p, int have) {
        const unsigned char b = p[0];
        if (b < 0x80)
            return {b, 1};
        if (b >= 0xC2 && b < 0xE0) {
            if (have < 2 || (p[1] & 0xC0) != 0x80)
                return {0, 0};
            return {std::uint32_t(b & 0x1F) << 6 | (p[1] & 0x3F), 2};
        }
        if (b >= 0xE0 && b < 0xF0 && have >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            const std::uint32_t cp =
                std::uint32_t(b & 0x0F) << 12 | std::uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
                return {cp, 3};
        }
        return {0, 0};
    }
};

// Units that are no surrogate, in one order.
template <bool BigEndian> struct FromUtf16 {
    static constexpr int UnitBytes = 2;

    // Four units.
    static int AsciiWord(const unsigned char *p, unsigned char *o) {
        const std::uint64_t word = LoadWord(p);
        constexpr std::uint64_t high = BigEndian == (std::endian::native == std::endian::little)
                                           ? 0x80FF80FF80FF80FFu
                                           : 0xFF80FF80FF80FF80u;
        if ((word & high) != 0)
            return 0;
        std::uint64_t bytes = 0;
        for (int k = 0; k < 4; ++k)
            bytes |= std::uint64_t(p[2 * k + (BigEndian ? 1 : 0)]) << 8 * k;
        if (!PlainAsciiWord(bytes | 0x2020202000000000u))
            return 0;
        for (int k = 0; k < 4; ++k)
            o[k] = p[2 * k + (BigEndian ? 1 : 0)];
        return 4;
    }
    static int AsciiBlocks(const unsigned char *p, int characters, unsigned char *o) {
        return NarrowAsciiWithoutShifts(p, characters, o, BigEndian);
    }
    static int PairWindows(const unsigned char *p, int n, unsigned char *o, int room,
                           int &written) {
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return avx512::Iso2022JpPairWindowsOut::FromUtf16(p, n, o, room, BigEndian, written);
#endif
        (void)p, (void)n, (void)o, (void)room;
        written = 0;
        return 0;
    }
    // A run of half-width katakana in katakana mode, likewise: the input
    // bytes taken, two for each byte written. (From UTF-8 the windows lost
    // to the scalar loop on words of katakana.)
    static int KanaWindows(const unsigned char *p, int n, unsigned char *o, int room) {
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return avx512::Iso2022JpPairWindowsOut::KanaFromUtf16(p, n, o, room, BigEndian);
#endif
        (void)p, (void)n, (void)o, (void)room;
        return 0;
    }

    static Read At(const unsigned char *p, int have) {
        if (have < 2)
            return {0, 0};
        const std::uint32_t u = Utf16Decoder::Read(p, BigEndian);
        return u < 0xD800 || u > 0xDFFF ? Read{u, 2} : Read{0, 0};
    }
};

inline int PutEscape(Iso2022JpMode mode, unsigned char *o) {
    o[0] = Esc;
    o[1] = mode == Iso2022JpMode::X0208 ? '$' : '(';
    o[2] = mode == Iso2022JpMode::Ascii ? 'B' : mode == Iso2022JpMode::X0208 ? 'B' : 'I';
    return 3;
}

template <class From>
BlocksTaken Take(bool keepKana, unsigned char &outMode, const unsigned char *p, int n,
                 unsigned char *o, int room) {
    auto mode = static_cast<Iso2022JpMode>(outMode);
    int i = 0, w = 0;
    for (int words = 0, pairs = 0, kana = 0; i < n && room - w >= MostPerCharacter + WordSize;) {
        if (mode == Iso2022JpMode::Ascii && n - i >= WordSize) {
            if (const int k = From::AsciiWord(p + i, o + w); k != 0) {
                i += k * From::UnitBytes;
                w += k;
                // A long run goes on in the path's widest steps, a short
                // one costs no call.
                if (++words == 2) {
                    const int taken = From::AsciiBlocks(
                        p + i, std::min((n - i) / From::UnitBytes, room - w), o + w);
                    i += taken * From::UnitBytes;
                    w += taken;
                }
                continue;
            }
        }
        words = 0;
        const Read r = From::At(p + i, n - i);
        if (r.length == 0)
            break;
        const std::uint32_t cp = r.cp;
        if (cp < 0x80) {
            if (IsEscOrShift(static_cast<unsigned char>(cp)))
                break;
            if (mode != Iso2022JpMode::Ascii) {
                mode = Iso2022JpMode::Ascii;
                w += PutEscape(mode, o + w);
            }
            o[w++] = static_cast<unsigned char>(cp);
        } else if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast) {
            if (!keepKana)
                break;
            if (mode != Iso2022JpMode::Kana) {
                mode = Iso2022JpMode::Kana;
                w += PutEscape(mode, o + w);
            }
            o[w++] = static_cast<unsigned char>(cp - HalfWidthKanaFirst + 0x21);
        } else {
            // A JIS X 0208 pair of EUC-JP-MS without its high bits; one of
            // the other codes is written another way.
            const std::uint16_t code = EucJpMsFormOf[cp];
            if (code < FirstEucPair)
                break;
            const std::uint16_t pair = code & 0x7F7F;
            if (mode != Iso2022JpMode::X0208) {
                mode = Iso2022JpMode::X0208;
                w += PutEscape(mode, o + w);
            }
            o[w] = static_cast<unsigned char>(pair >> 8);
            o[w + 1] = static_cast<unsigned char>(pair);
            w += 2;
        }
        i += r.length;
        // A run of pairs or katakana goes on in the path's windows, a short
        // one costs no call.
        pairs = mode == Iso2022JpMode::X0208 ? pairs + 1 : 0;
        kana = mode == Iso2022JpMode::Kana ? kana + 1 : 0;
        if (pairs == 2) {
            int written = 0;
            i += From::PairWindows(p + i, n - i, o + w, room - w, written);
            w += written;
        } else if constexpr (From::UnitBytes == 2) {
            if (kana == 2) {
                const int taken = From::KanaWindows(p + i, n - i, o + w, room - w);
                i += taken;
                w += taken / From::UnitBytes;
            }
        }
    }
    outMode = static_cast<unsigned char>(mode);
    return {i, w};
}

// Whether a stretch may start: Microsoft's mapping, and no katakana held.
inline bool Ready(const Iso2022JpEncoder &encoder, EncoderState out) {
    return encoder.Mapping() == JisMapping::Microsoft && out.heldKana == 0;
}

} // namespace iso2022jp_out

template <> struct PairBlocks<Utf8Decoder, Iso2022JpEncoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Utf8Decoder &, const Iso2022JpEncoder &encoder, unsigned char &,
                            EncoderState out, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        if (!iso2022jp_out::Ready(encoder, out))
            return {0, 0};
        return iso2022jp_out::Take<iso2022jp_out::FromUtf8>(encoder.HankakuKana(), out.mode, p, n,
                                                            o, room);
    }
};

template <> struct PairBlocks<Utf16Decoder, Iso2022JpEncoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Utf16Decoder &, const Iso2022JpEncoder &encoder,
                            unsigned char &inMode, EncoderState out, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        const auto order = static_cast<Utf16Order>(inMode);
        if (!iso2022jp_out::Ready(encoder, out) || order == Utf16Order::ByMark)
            return {0, 0};
        return order == Utf16Order::BigEndian
                   ? iso2022jp_out::Take<iso2022jp_out::FromUtf16<true>>(encoder.HankakuKana(),
                                                                         out.mode, p, n, o, room)
                   : iso2022jp_out::Take<iso2022jp_out::FromUtf16<false>>(encoder.HankakuKana(),
                                                                          out.mode, p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
