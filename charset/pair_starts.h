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
#ifndef NELKACONV_PAIR_STARTS_H
#define NELKACONV_PAIR_STARTS_H

#include <cstdint>

namespace nelkaconv {

constexpr std::uint32_t PairStarts(std::uint32_t opening) {
    constexpr std::uint32_t even = 0x55555555;
    const std::uint32_t starts = opening & ~(opening << 1);
    const std::uint64_t carried = std::uint64_t{opening} + (starts & even);
    const std::uint32_t evenRuns = opening & ~static_cast<std::uint32_t>(carried);
    return (evenRuns & even) | (opening & ~evenRuns & ~even);
}

} // namespace nelkaconv

#endif
