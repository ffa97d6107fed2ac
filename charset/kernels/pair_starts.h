// Where the pairs of a double-byte encoding start in a block, from the mask of
// its bytes that open a pair where a character may start (bit k for byte k).
//
// Every byte after one that cannot open a pair starts a character, so each
// run of such bytes in the mask begins at a character and its pairs start at
// the run's first byte and every other byte after it (the last pair's second
// byte may lie past the run, as any byte ends a pair). The same carry-free
// trick as finding odd-length runs of backslashes: adding each run's lowest
// bit carries through the runs that begin at an even bit, clearing them;
// those take the even bits, the others the odd.
//
// One function for every mask width the block code uses (a 32-bit mask of a
// block's bytes, a register-wide one of the UTF-8 blocks' starts). A run
// that reaches the mask's top bit carries out of it, which changes none of
// the mask's bits.
#ifndef NELKACONV_KERNELS_PAIR_STARTS_H
#define NELKACONV_KERNELS_PAIR_STARTS_H

#include <concepts>

namespace nelkaconv {

template <std::unsigned_integral Mask> constexpr Mask PairStarts(Mask opening) {
    constexpr auto even = static_cast<Mask>(0x5555555555555555u);
    const Mask starts = opening & ~static_cast<Mask>(opening << 1);
    const Mask evenRuns = opening & ~static_cast<Mask>(opening + (starts & even));
    return (evenRuns & even) | (opening & ~evenRuns & ~even);
}

} // namespace nelkaconv

#endif
