// UTF-8 into EUC-JP-MS many characters at a time, CharsetTranscoder's block
// code for that pair (transcoder_blocks.h says what a Take may take): ASCII
// and the well-formed sequences of two and three bytes whose form is ASCII
// or two bytes, each by one load from EucJpMsFormOf, up to the first that is
// not (a malformed or four-byte sequence, a character without such a form),
// which the unit loop takes. Where 32 bytes of ASCII start, it stops too:
// the ASCII blocks take those faster. No form is longer than its sequence,
// so the output never outruns the input. The AVX-512 form
// (utf8_to_euc_avx512.h) takes windows of 64 bytes, the AVX2 form
// (utf8_to_euc_avx2.h) blocks of 32; this form takes what is left of them
// and runs on the other paths.
#ifndef NELKACONV_KERNELS_UTF8_TO_EUC_BLOCKS_H
#define NELKACONV_KERNELS_UTF8_TO_EUC_BLOCKS_H

#include "encodings/eucjp_ms_forms.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/utf8_to_euc_avx2.h"
#include "kernels/utf8_to_euc_avx512.h"

#include <algorithm>

namespace nelkaconv {

struct Utf8ToEucBlocks {
    // Characters between the tests for a block of ASCII.
    static constexpr int Stretch = 16;

    static bool AsciiBlockAt(const unsigned char *p) {
        std::uint64_t any = 0;
        for (int k = 0; k < BlockSize / WordSize; ++k)
            any |= LoadWord(p + k * WordSize);
        return (any & EveryByte(0x80)) == 0;
    }

    // The characters from p on, of n bytes: the bytes taken and written.
    static BlocksTaken Portable(const unsigned char *p, int n, unsigned char *o) {
        int i = 0, w = 0;
        while (i < n) {
            if (n - i >= BlockSize && AsciiBlockAt(p + i))
                break;
            for (int k = 0; k < Stretch && i < n; ++k) {
                const unsigned char b = p[i];
                if (b < 0x80) {
                    o[w++] = b;
                    ++i;
                    continue;
                }
                char32_t cp = 0;
                int length = 0;
                if (b >= 0xE0 && b < 0xF0 && n - i >= 3 && (p[i + 1] & 0xC0) == 0x80 &&
                    (p[i + 2] & 0xC0) == 0x80) {
                    cp = char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 |
                         (p[i + 2] & 0x3F);
                    length = cp >= 0x800 ? 3 : 0; // surrogates have no form
                } else if (b >= 0xC2 && b < 0xE0 && n - i >= 2 && (p[i + 1] & 0xC0) == 0x80) {
                    cp = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
                    length = 2;
                }
                const std::uint16_t code = EucJpMsFormOf[cp];
                if (length == 0 || code == 0)
                    return {i, w};
                const int two = IsEucPair(code);
                o[w] = static_cast<unsigned char>(code >> (8 * two));
                o[w + 1] = static_cast<unsigned char>(code);
                w += 1 + two;
                i += length;
            }
        }
        return {i, w};
    }

    // The vector form's windows while they come, then the portable form to
    // the next window or to the first character neither takes.
    template <class Windows>
    static BlocksTaken Windowed(const unsigned char *p, int limit, unsigned char *o) {
        int i = 0, w = 0;
        while (i < limit) {
            while (limit - i >= Windows::Size && !AsciiBlockAt(p + i)) {
                const BlocksTaken window = Windows::Take(p + i, o + w);
                if (window.consumed == 0)
                    break;
                i += window.consumed;
                w += window.written;
            }
            const int piece = std::min(limit - i, Windows::Starts);
            const BlocksTaken rest = Portable(p + i, piece, o + w);
            i += rest.consumed;
            w += rest.written;
            if (rest.consumed < piece)
                break;
        }
        return {i, w};
    }

    static BlocksTaken Take(const unsigned char *p, int n, unsigned char *o, int room) {
        const int limit = std::min(n, room);
#if defined(NELKACONV_AVX512)
        if (OnAvx512())
            return Windowed<avx512::Utf8ToEucBlocks>(p, limit, o);
#endif
#if defined(NELKACONV_AVX2)
        if (OnAvx2())
            return Windowed<avx2::Utf8ToEucBlocks>(p, limit, o);
#endif
        return Portable(p, limit, o);
    }
};

template <> struct PairBlocks<Utf8Decoder, EucJpEncoder> {
    static constexpr bool Has = true;
    static BlocksTaken Take(const Utf8Decoder &, const EucJpEncoder &encoder, unsigned char &,
                            EncoderState, const unsigned char *p, int n, unsigned char *o,
                            int room) {
        if (encoder.Mapping() != JisMapping::Microsoft)
            return {0, 0};
        return Utf8ToEucBlocks::Take(p, n, o, room);
    }
};

} // namespace nelkaconv

#endif
