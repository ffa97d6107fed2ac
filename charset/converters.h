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
// - plain start (TakePlainStart): the blocks a call with nothing pending
//   opens with that pass unchanged, copied before its loop.
// - blocks (vector_*.h): a run's text sixteen bytes at a time with SSE2, on
//   the SSE2 path; the portable path takes the same steps a pair or a word
//   at a time (vector_path.h picks one).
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
Converted Sjis2Utf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize);
Converted Utf82Sjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize);

} // namespace nelkaconv

#endif
