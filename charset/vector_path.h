// Which form of the block code the converters take: SSE2, which every x86-64
// processor has and the 32-bit Windows build requires, or the portable form,
// for other processors and for builds with NELKA_PORTABLE. Both give the same
// bytes; the tests and fuzz targets switch between them to hold each to the
// step-by-step reference, and nothing else writes the switch.
#ifndef NELKACONV_VECTOR_PATH_H
#define NELKACONV_VECTOR_PATH_H

#if defined(__SSE2__) && !defined(NELKACONV_PORTABLE)
#define NELKACONV_SSE2 1
#endif

namespace nelkaconv {

enum class VectorPath : unsigned char { Portable, Sse2 };

// Every path this build has, the fastest last.
#if defined(NELKACONV_SSE2)
inline constexpr VectorPath BuiltPaths[] = {VectorPath::Portable, VectorPath::Sse2};
#else
inline constexpr VectorPath BuiltPaths[] = {VectorPath::Portable};
#endif
inline constexpr VectorPath FastestPath = BuiltPaths[sizeof BuiltPaths / sizeof BuiltPaths[0] - 1];

inline VectorPath ActivePath = FastestPath;

inline bool OnSse2() {
#if defined(NELKACONV_SSE2)
    return ActivePath == VectorPath::Sse2;
#else
    return false;
#endif
}

} // namespace nelkaconv

#endif
