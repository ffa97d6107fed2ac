// Which form of the block code runs: the one place that decides it, at
// compile time (which forms this build has), at run time (whether this
// processor runs AVX2 or AVX-512) and for the tests (the switch, ActivePath).
//
// The forms: SSE2, which every x86-64 processor has and the 32-bit Windows
// build requires; SSE2 with AVX2 forms where a kernel has one and the
// processor has AVX2 (checked when first asked); the same with AVX-512
// (VBMI2, VBMI, BW and VL) forms, in 64-bit builds where the processor has
// it; or the portable form, for other processors and for builds with
// NELKACONV_PORTABLE. A kernel without a form of the running path takes
// the next one down. All give the same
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
#if defined(__x86_64__)
// 64-bit only: the AVX-512 blocks keep sixteen registers of tables, and
// 32-bit code has eight.
#define NELKACONV_AVX512 1
#define NELKACONV_AVX512_CODE                                                                      \
    [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")]]
#endif
#endif
#endif

namespace nelkaconv {

enum class VectorPath : unsigned char { Portable, Sse2, Avx2, Avx512 };

// Every path this build has, the fastest last.
#if defined(NELKACONV_AVX512)
inline constexpr VectorPath BuiltPaths[] = {VectorPath::Portable, VectorPath::Sse2,
                                            VectorPath::Avx2, VectorPath::Avx512};
#elif defined(NELKACONV_AVX2)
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

// Whether this processor and its system run the AVX-512 code: AVX-512 F,
// BW, VL, VBMI and VBMI2, the BMI1, BMI2 and POPCNT instructions it uses,
// and the system saving the opmask and 512-bit registers (XCR0 bits 5 to 7)
// beside the 256-bit ones.
inline bool ProcessorHasAvx512() {
#if defined(NELKACONV_AVX512)
    static const bool has = [] {
        if (!ProcessorHasAvx2())
            return false;
        unsigned xcr0 = 0, xcr0High = 0;
        __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
        unsigned a = 0, b = 0, c = 0, d = 0;
        if ((xcr0 & 0xE6) != 0xE6 || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0)
            return false;
        const bool f = (b >> 16 & 1) != 0, bw = (b >> 30 & 1) != 0, vl = (b >> 31 & 1) != 0,
                   bmi2 = (b >> 8 & 1) != 0, vbmi = (c >> 1 & 1) != 0, vbmi2 = (c >> 6 & 1) != 0;
        return f && bw && vl && bmi2 && vbmi && vbmi2;
    }();
    return has;
#else
    return false;
#endif
}

// Whether a path's own code runs on this processor: AVX2 and AVX-512 only
// where it has them.
inline bool ProcessorRuns(VectorPath path) {
    switch (path) {
    case VectorPath::Avx2:
        return ProcessorHasAvx2();
    case VectorPath::Avx512:
        return ProcessorHasAvx512();
    default:
        return true;
    }
}

inline bool OnSse2() {
#if defined(NELKACONV_SSE2)
    return ActivePath != VectorPath::Portable;
#else
    return false;
#endif
}

// The AVX2 path where the processor has none is the SSE2 path. The AVX-512
// path takes the AVX2 code where it has none of its own, or where the
// processor has no AVX-512: callers ask OnAvx512 first.
inline bool OnAvx2() {
    return ActivePath >= VectorPath::Avx2 && ProcessorHasAvx2();
}

inline bool OnAvx512() {
    return ActivePath == VectorPath::Avx512 && ProcessorHasAvx512();
}

// The path whose code runs for UTF-8 into Shift_JIS, the one conversion
// with all four (the others run SSE2 on the SSE2, AVX2 and AVX-512 paths),
// and its name, for the benchmark's figures.
inline VectorPath RunningPath() {
    if (OnAvx512())
        return VectorPath::Avx512;
    if (OnAvx2())
        return VectorPath::Avx2;
    return OnSse2() ? VectorPath::Sse2 : VectorPath::Portable;
}

inline const char *PathName(VectorPath path) {
    static const char *const names[] = {"portable", "SSE2", "AVX2", "AVX-512"};
    return names[static_cast<int>(path)];
}

// The test switch: the tests and fuzz targets hold every path the build has
// (BuiltPaths) to the reference through it, and nothing else changes the
// path. Returns whether the processor runs the path's own code, which it
// does but for AVX2 or AVX-512 where it has none.
inline bool SwitchPath(VectorPath path) {
    ActivePath = path;
    return ProcessorRuns(path);
}

} // namespace nelkaconv

#endif
