// ASCII without ESC, SO and SI, as ISO-2022-JP's block code takes it: copied,
// widened to UTF-16 units or narrowed from them, in the widest steps of the
// path (kernels/dispatch.h). Each takes the whole steps at the start of its
// input that hold nothing else and returns how many characters it took; the
// caller takes the rest.
#ifndef NELKACONV_KERNELS_ASCII_WITHOUT_SHIFTS_H
#define NELKACONV_KERNELS_ASCII_WITHOUT_SHIFTS_H

#include "kernels/ascii_without_shifts_avx2.h"
#include "kernels/ascii_without_shifts_avx512.h"
#include "kernels/dispatch.h"
#include "kernels/plain_blocks.h"
#include "kernels/utf16_ascii_blocks.h"

namespace nelkaconv {

inline int CopyAsciiWithoutShifts(const unsigned char *src, int n, unsigned char *dst) {
#if defined(NELKACONV_AVX512)
    if (OnAvx512())
        return avx512::AsciiWithoutShiftsRuns::Copy(src, n, dst);
#endif
#if defined(NELKACONV_AVX2)
    if (OnAvx2())
        return avx2::AsciiWithoutShiftsRuns::Copy(src, n, dst);
#endif
    return TakeBlocks<AsciiWithoutShifts>(src, n, dst);
}

inline int WidenAsciiWithoutShifts(const unsigned char *src, int n, unsigned char *dst,
                                   bool bigEndian) {
#if defined(NELKACONV_AVX512)
    if (OnAvx512())
        return avx512::AsciiWithoutShiftsRuns::Widen(src, n, dst, bigEndian);
#endif
#if defined(NELKACONV_AVX2)
    if (OnAvx2())
        return avx2::AsciiWithoutShiftsRuns::Widen(src, n, dst, bigEndian);
#endif
    return TakeUtf16Blocks<WidenAscii>(src, n, dst, bigEndian, true);
}

// n is the count of units at src.
inline int NarrowAsciiWithoutShifts(const unsigned char *src, int n, unsigned char *dst,
                                    bool bigEndian) {
#if defined(NELKACONV_AVX512)
    if (OnAvx512())
        return avx512::AsciiWithoutShiftsRuns::Narrow(src, n, dst, bigEndian);
#endif
#if defined(NELKACONV_AVX2)
    if (OnAvx2())
        return avx2::AsciiWithoutShiftsRuns::Narrow(src, n, dst, bigEndian);
#endif
    return TakeUtf16Blocks<NarrowAscii>(src, n, dst, bigEndian, true);
}

} // namespace nelkaconv

#endif
