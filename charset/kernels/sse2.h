// SSE2 building blocks for the block code: sixteen bytes at a time, compared
// as unsigned bytes through the signed compares SSE2 has, and the byte masks
// turned into bit masks and back so that the classification by run parity
// (kernels/pair_starts.h) can run on them.
#ifndef NELKACONV_KERNELS_SSE2_H
#define NELKACONV_KERNELS_SSE2_H

#include "kernels/dispatch.h"

#if defined(NELKACONV_SSE2)

#include <emmintrin.h>

namespace nelkaconv::sse2 {

using Bytes = __m128i;

constexpr int Width = 16;

inline Bytes Load(const unsigned char *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

inline void Store(unsigned char *p, Bytes v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

inline Bytes Every(unsigned char b) {
    return _mm_set1_epi8(static_cast<char>(b));
}

inline unsigned BitsOf(Bytes mask) {
    return static_cast<unsigned>(_mm_movemask_epi8(mask));
}

// 0xFF in each byte from lo to hi: the range moved to the bottom of the
// signed bytes, then one compare.
inline Bytes InRange(Bytes v, unsigned char lo, unsigned char hi) {
    const Bytes moved = _mm_add_epi8(v, Every(static_cast<unsigned char>(0x80 - lo)));
    return _mm_cmplt_epi8(moved, Every(static_cast<unsigned char>(0x80 + hi - lo + 1)));
}

// 0xFF in each byte above b.
inline Bytes Above(Bytes v, unsigned char b) {
    return _mm_cmpgt_epi8(_mm_xor_si128(v, Every(0x80)),
                          Every(static_cast<unsigned char>(b ^ 0x80)));
}

// a where mask is 0xFF, else b.
inline Bytes Select(Bytes mask, Bytes a, Bytes b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// 0xFF in byte k for each bit k of the sixteen: the two bytes of the mask
// spread over the halves of the vector, then each byte tested for its bit.
inline Bytes BytesOfBits(unsigned bits) {
    const Bytes twice = _mm_cvtsi32_si128(static_cast<int>(bits));
    const Bytes spread = _mm_unpacklo_epi8(twice, twice);
    const Bytes halves = _mm_shuffle_epi32(_mm_unpacklo_epi16(spread, spread), 0x50);
    const Bytes bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    return _mm_cmpeq_epi8(_mm_and_si128(halves, bit), bit);
}

// 0xFF in the even bytes: the first bytes of eight pairs.
inline Bytes EvenBytes() {
    return _mm_set1_epi16(0x00FF);
}

// Stores the first n bytes of v at p (0 to 16) and the sixteen's others as
// they are, in one store. The caller answers for all sixteen bytes at p
// lying in its output's room.
inline void StoreFirst(unsigned char *p, Bytes v, int n) {
    const Bytes index = _mm_set_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const Bytes keep = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(n)));
    Store(p, Select(keep, v, Load(p)));
}

} // namespace nelkaconv::sse2

#endif

#endif
