// ASCII between bytes and UTF-16 code units, a block of 16 characters at a
// time: widened, each byte to a unit, or narrowed, each unit below 0x80 to
// its byte. Each entry takes the whole blocks at the start of its input that
// hold only ASCII (and, with `shifts`, no ESC, SO or SI, which ISO-2022-JP
// reads or writes otherwise) and returns how many characters it took; the
// caller takes the rest a character at a time.
#ifndef NELKACONV_KERNELS_UTF16_ASCII_BLOCKS_H
#define NELKACONV_KERNELS_UTF16_ASCII_BLOCKS_H

#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/sse2.h"

#include <cstdint>
#include <cstring>

namespace nelkaconv {

constexpr int Utf16BlockSize = 16;

// ASCII and no ESC, SO or SI: what passes through an ISO-2022-JP decoder or
// encoder in ASCII mode unchanged.
struct AsciiWithoutShifts {
    static bool Portable(const unsigned char *block) {
        return AllAscii::Portable(block) && NoShifts::Portable(block);
    }
#if defined(NELKACONV_SSE2)
    static bool Sse2(const unsigned char *block) {
        using namespace sse2;
        const Bytes low = Load(block), high = Load(block + Width);
        return BitsOf(_mm_or_si128(
                   _mm_or_si128(low, high),
                   _mm_or_si128(NoShifts::ShiftBytes(low), NoShifts::ShiftBytes(high)))) == 0;
    }
#endif
};

// No ESC, SO or SI among the 16 bytes at p.
inline bool NoShiftsIn(const unsigned char *p) {
    for (int k = 0; k < Utf16BlockSize; ++k)
        if (IsEscOrShift(p[k]))
            return false;
    return true;
}

struct WidenAscii {
    static int Portable(const unsigned char *src, int n, unsigned char *dst, bool bigEndian,
                        bool shifts) {
        int taken = 0;
        for (; n - taken >= Utf16BlockSize; taken += Utf16BlockSize) {
            const std::uint64_t any = LoadWord(src + taken) | LoadWord(src + taken + WordSize);
            if ((any & EveryByte(0x80)) != 0 || (shifts && !NoShiftsIn(src + taken)))
                break;
            for (int k = 0; k < Utf16BlockSize; ++k) {
                dst[2 * (taken + k) + (bigEndian ? 1 : 0)] = src[taken + k];
                dst[2 * (taken + k) + (bigEndian ? 0 : 1)] = 0;
            }
        }
        return taken;
    }
#if defined(NELKACONV_SSE2)
    static int Sse2(const unsigned char *src, int n, unsigned char *dst, bool bigEndian,
                    bool shifts) {
        using namespace sse2;
        const Bytes zero = _mm_setzero_si128();
        int taken = 0;
        for (; n - taken >= Utf16BlockSize; taken += Utf16BlockSize) {
            const Bytes v = Load(src + taken);
            if (BitsOf(shifts ? _mm_or_si128(v, NoShifts::ShiftBytes(v)) : v) != 0)
                break;
            Store(dst + 2 * taken,
                  bigEndian ? _mm_unpacklo_epi8(zero, v) : _mm_unpacklo_epi8(v, zero));
            Store(dst + 2 * taken + Width,
                  bigEndian ? _mm_unpackhi_epi8(zero, v) : _mm_unpackhi_epi8(v, zero));
        }
        return taken;
    }
#endif
};

struct NarrowAscii {
    // n is the count of units at src.
    static int Portable(const unsigned char *src, int n, unsigned char *dst, bool bigEndian,
                        bool shifts) {
        int taken = 0;
        for (; n - taken >= Utf16BlockSize; taken += Utf16BlockSize) {
            const unsigned char *units = src + 2 * taken;
            // The high byte of every unit zero, the low byte below 0x80.
            unsigned char any = 0;
            for (int k = 0; k < Utf16BlockSize; ++k)
                any |= static_cast<unsigned char>(units[2 * k + (bigEndian ? 0 : 1)] |
                                                  (units[2 * k + (bigEndian ? 1 : 0)] & 0x80));
            unsigned char low[Utf16BlockSize];
            for (int k = 0; k < Utf16BlockSize; ++k)
                low[k] = units[2 * k + (bigEndian ? 1 : 0)];
            if (any != 0 || (shifts && !NoShiftsIn(low)))
                break;
            std::memcpy(dst + taken, low, Utf16BlockSize);
        }
        return taken;
    }
#if defined(NELKACONV_SSE2)
    static int Sse2(const unsigned char *src, int n, unsigned char *dst, bool bigEndian,
                    bool shifts) {
        using namespace sse2;
        int taken = 0;
        for (; n - taken >= Utf16BlockSize; taken += Utf16BlockSize) {
            Bytes low = Load(src + 2 * taken), high = Load(src + 2 * taken + Width);
            if (bigEndian) {
                low = _mm_or_si128(_mm_srli_epi16(low, 8), _mm_slli_epi16(low, 8));
                high = _mm_or_si128(_mm_srli_epi16(high, 8), _mm_slli_epi16(high, 8));
            }
            // Units from 0x80 up keep a bit after the shift; the rest pack to
            // their bytes.
            const Bytes above = _mm_srli_epi16(_mm_or_si128(low, high), 7);
            if (BitsOf(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF)
                break;
            const Bytes packed = _mm_packus_epi16(low, high);
            if (shifts && BitsOf(NoShifts::ShiftBytes(packed)) != 0)
                break;
            Store(dst + taken, packed);
        }
        return taken;
    }
#endif
};

template <class Kernel>
int TakeUtf16Blocks(const unsigned char *src, int n, unsigned char *dst, bool bigEndian,
                    bool shifts) {
#if defined(NELKACONV_SSE2)
    if (OnSse2())
        return Kernel::Sse2(src, n, dst, bigEndian, shifts);
#endif
    return Kernel::Portable(src, n, dst, bigEndian, shifts);
}

} // namespace nelkaconv

#endif
