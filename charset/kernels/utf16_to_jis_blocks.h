// UTF-16 into EUC-JP-MS and into code page 932 many characters at a time,
// CharsetTranscoder's block code for those pairs (transcoder_blocks.h says
// what a Take may take): every unit that is ASCII or has a form of one or two
// bytes, by one load from a table of forms (EucJpMsFormOf, FormOf) with no
// branch on its kind, up to the first that has none (a surrogate, a
// character without a form or with a three-byte form), which the unit loop
// takes. Where 16 units of ASCII start, it stops too: the ASCII blocks take
// those faster. The AVX-512 form (utf16_to_jis_avx512.h) takes windows of
// 32 units, the AVX2 form (utf16_to_jis_avx2.h) blocks of 16 into EUC-JP-MS;
// this form takes what is left of them and runs on the other paths.
#ifndef NELKACONV_KERNELS_UTF16_TO_JIS_BLOCKS_H
#define NELKACONV_KERNELS_UTF16_TO_JIS_BLOCKS_H

#include "encodings/eucjp_ms_forms.h"
#include "encodings/sjis_forms.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf16_ascii_blocks.h"
#include "kernels/utf16_to_jis_avx2.h"
#include "kernels/utf16_to_jis_avx512.h"

#include <algorithm>
#include <cstring>

namespace nelkaconv {

// The form of one code unit from each table: its bytes written at o (two
// stored whatever the length), their count, or 0 where it has none here.
struct EucJpMsForms {
    static constexpr JisForms Table = JisForms::EucJpMs;
    static int Put(char32_t unit, unsigned char *o) {
        const std::uint16_t code = EucJpMsFormOf[unit];
        const int two = IsEucPair(code);
        o[0] = static_cast<unsigned char>(code >> (8 * two));
        o[1] = static_cast<unsigned char>(code);
        return code == 0 ? 0 : 1 + two;
    }
};

struct Cp932Forms {
    static constexpr JisForms Table = JisForms::Cp932;
    static int Put(char32_t unit, unsigned char *o) {
        const SjisForm &form = FormOf[unit];
        std::memcpy(o, form.bytes.data(), 2);
        return form.replaced ? 0 : form.length;
    }
};

struct Utf16ToJisBlocks {
    // Whether the 16 units at p are ASCII, in either order.
    static bool AsciiUnitsAt(const unsigned char *p) {
        std::uint64_t any = 0;
        for (int k = 0; k < 4; ++k)
            any |= LoadWord(p + k * WordSize);
        return (any & 0xFF80FF80FF80FF80u) == 0 || (any & 0x80FF80FF80FF80FFu) == 0;
    }

    // The units at p, of `units`, in the given order, up to one without a
    // form or a run of ASCII: the input bytes taken and the bytes written at
    // o, two or fewer a unit.
    template <class Forms, bool BigEndian>
    static BlocksTaken Portable(const unsigned char *p, int units, unsigned char *o) {
        int i = 0, w = 0;
        while (i < units) {
            if (units - i >= Utf16BlockSize && AsciiUnitsAt(p + 2 * i))
                break;
            for (const int stop = std::min(units, i + Utf16BlockSize); i < stop; ++i) {
                const int n = Forms::Put(Utf16Decoder::Read(p + 2 * i, BigEndian), o + w);
                if (n == 0)
                    return {2 * i, w};
                w += n;
            }
        }
        return {2 * i, w};
    }

    // The blocks of the path's vector form, where it has one (none in a
    // portable build, which leaves the arguments unused).
    template <class Forms>
    static BlocksTaken Vectors([[maybe_unused]] const unsigned char *p, [[maybe_unused]] int units,
                               [[maybe_unused]] unsigned char *o, [[maybe_unused]] bool big) {
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return avx512::Utf16ToJisBlocks::Take<Forms::Table>(p, units, o, big);
#endif
#if defined(NELKACONV_AVX2)
        // Code page 932's forms, four bytes an entry, load faster one by one
        // than by AVX2's gathers.
        if constexpr (Forms::Table == JisForms::EucJpMs)
            if (OnAvx2())
                return avx2::Utf16ToJisBlocks::Take(p, units, o, big);
#endif
        return {0, 0};
    }

    template <class Forms>
    static BlocksTaken Take(unsigned char inMode, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        const auto order = static_cast<Utf16Order>(inMode);
        if (order == Utf16Order::ByMark)
            return {0, 0};
        const bool big = order == Utf16Order::BigEndian;
        // Two bytes out at most for two in: the room bounds the input.
        const int units = std::min(n, room) / 2;
        const BlocksTaken done = Vectors<Forms>(p, units, o, big);
        const BlocksTaken rest =
            big ? Portable<Forms, true>(p + done.consumed, units - done.consumed / 2,
                                        o + done.written)
                : Portable<Forms, false>(p + done.consumed, units - done.consumed / 2,
                                         o + done.written);
        return {done.consumed + rest.consumed, done.written + rest.written};
    }
};

template <> struct PairBlocks<Utf16Decoder, EucJpEncoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Utf16Decoder &, const EucJpEncoder &encoder,
                            unsigned char &inMode, EncoderState, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        if (encoder.Mapping() != JisMapping::Microsoft)
            return {0, 0};
        return Utf16ToJisBlocks::Take<EucJpMsForms>(inMode, p, n, o, room);
    }
};

template <> struct PairBlocks<Utf16Decoder, ShiftJisEncoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Utf16Decoder &, const ShiftJisEncoder &encoder,
                            unsigned char &inMode, EncoderState, const unsigned char *p, int n,
                            unsigned char *o, int room) {
        if (encoder.Mapping() != JisMapping::Microsoft)
            return {0, 0};
        return Utf16ToJisBlocks::Take<Cp932Forms>(inMode, p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
