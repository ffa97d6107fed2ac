// Which form of the block code runs: the one place that decides it, at
// compile time (which forms this build has), at run time (whether this
// processor runs AVX2) and for the tests (the switch, ActivePath).
//
// The forms: SSE2, which every x86-64 processor has and the 32-bit Windows
// build requires; SSE2 with AVX2 for UTF-8 into Shift_JIS, where the
// processor has AVX2 (checked when first asked); or the portable form, for
// other processors and for builds with NELKACONV_PORTABLE. All give the same
// bytes; the tests and fuzz targets switch between them to hold each to the
// step-by-step reference, and nothing else writes the switch. The kernels'
// entries read it; the converters never do.
#ifndef NELKACONV_KERNELS_DISPATCH_H
#define NELKACONV_KERNELS_DISPATCH_H

#if defined(__SSE2__) && !defined(NELKACONV_PORTABLE)
#define NELKACONV_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define NELKACONV_AVX2 1
// For the functions that use AVX2: the rest of the library must run where
// the processor has none, so the whole build cannot take -mavx2.
#define NELKACONV_AVX2_CODE [[gnu::target("avx2,bmi,popcnt")]]
#include <cpuid.h>
#endif
#endif

namespace nelkaconv {

enum class VectorPath : unsigned char { Portable, Sse2, Avx2 };

// Every path this build has, the fastest last.
#if defined(NELKACONV_AVX2)
inline constexpr VectorPath BuiltPaths[] = {VectorPath::Portable, VectorPath::Sse2,
                                            VectorPath::Avx2};
#elif defined(NELKACONV_SSE2)
inline constexpr VectorPath BuiltPaths[] = {VectorPath::Portable, VectorPath::Sse2};
#else
inline constexpr VectorPath BuiltPaths[] = {VectorPath::Portable};
#endif
inline constexpr VectorPath FastestPath = BuiltPaths[sizeof BuiltPaths / sizeof BuiltPaths[0] - 1];

inline VectorPath ActivePath = FastestPath;

// Whether this processor and its system run the AVX2 code: AVX2 with the
// BMI1 and POPCNT instructions it uses, and the system saving the 256-bit
// registers (XCR0 bits 1 and 2).
inline bool ProcessorHasAvx2() {
#if defined(NELKACONV_AVX2)
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid(1, &a, &b, &c, &d) == 0)
            return false;
        const bool osxsave = (c >> 27 & 1) != 0, avx = (c >> 28 & 1) != 0,
                   popcnt = (c >> 23 & 1) != 0;
        if (!osxsave || !avx || !popcnt)
            return false;
        unsigned xcr0 = 0, xcr0High = 0;
        __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
        if ((xcr0 & 6) != 6 || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0)
            return false;
        return (b >> 5 & 1) != 0 && (b >> 3 & 1) != 0; // AVX2, BMI1
    }();
    return has;
#else
    return false;
#endif
}

inline bool OnSse2() {
#if defined(NELKACONV_SSE2)
    return ActivePath != VectorPath::Portable;
#else
    return false;
#endif
}

// The AVX2 path where the processor has none is the SSE2 path.
inline bool OnAvx2() {
    return ActivePath == VectorPath::Avx2 && ProcessorHasAvx2();
}

// The test switch: the tests and fuzz targets hold every path the build has
// (BuiltPaths) to the reference through it, and nothing else changes the
// path. Returns whether the processor runs the path's own code, which it
// does but for AVX2 where it has none.
inline bool SwitchPath(VectorPath path) {
    ActivePath = path;
    return path != VectorPath::Avx2 || ProcessorHasAvx2();
}

} // namespace nelkaconv

#endif
