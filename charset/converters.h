// The conversions behind the exported classes, as free functions over the
// object's state bytes, named as the class members they serve. Each gives
// exactly what its step-by-step form in reference/ gives, taking the common
// cases many bytes at a time. The words their comments use:
//
// - step: what the reference does for one byte or character of input.
// - test: the output-space check (Output::Full), at fixed points of a step.
// - run: a function (...Run) that takes many steps at once, untested; each
//   loop tries it first.
// - untested ends (Output::UntestedEnds): where steps may start with no test
//   able to hold, `steps` for any step, `pairs` for one that reads a second
//   byte; hence the trigger IsLeadByte(c) ? end.pairs > i : end.steps > i.
// - plain start (TakePlainStart, runs.h): the blocks a call with nothing
//   pending opens with that pass unchanged, copied before its loop.
// - path: which form of the block code runs, portable, SSE2 or AVX2;
//   kernels/dispatch.h decides it, and a converter never asks: it calls a
//   kernel's entry, which takes the form of the path.
// - blocks (kernels/): a run's text many bytes at once. Plain blocks are 32
//   bytes that pass alike (kernels/plain_blocks.h, BlockSize), on every
//   path. Double-byte blocks are 16 bytes of Shift_JIS, EUC-JP or
//   ISO-2022-JP on the SSE2 path (kernels/sjis_to_jis_sse2.h,
//   jis_to_sjis_sse2.h); the portable path takes their steps a pair, or a
//   word of 8 bytes, at a time. UTF-8 blocks are the characters that start
//   in 32 bytes (16 in a 32-bit build; kernels/utf8_blocks.h,
//   Utf8BlockStarts), on every path, or in 32 bytes with AVX2 for UTF-8
//   input (kernels/utf8_to_sjis_avx2.h).
//
// Below its run, each converter's chain of steps is the reference's, line for
// line: a deliberate copy, so that a side-by-side diff shows that the two
// agree. Change both together; the differential test holds them to it.
#ifndef NELKACONV_CONVERTERS_H
#define NELKACONV_CONVERTERS_H

#include "stream_state.h"

namespace nelkaconv {

struct Converted {
    int consumed; // input bytes, those now held in the state included
    int written;  // output bytes before the terminating zero
};

// What an exported Convert hands back: the count consumed, and the count
// written where the host asked for it.
inline int Consumed(Converted done, int *written) {
    if (written != nullptr)
        *written = done.written;
    return done.consumed;
}

Converted ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

Converted Sjis2Euc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize);
Converted Sjis2Iso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize);

Converted Euc2Sjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize);
Converted Iso2022jp2Sjis(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize);

// The UTF-8 converters also add the replacements they make to a count.
// Adds n to a replacement count, which stops at its largest value.
inline void AddReplacements(unsigned int &count, unsigned int n) {
    count = count + n < count ? ~0u : count + n;
}

Converted Sjis2Utf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize);
Converted Utf82Sjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize);

} // namespace nelkaconv

#endif
