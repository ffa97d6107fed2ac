// The conversions behind the exported classes, as free functions over the
// object's state bytes, named as the class members they serve. Each gives
// exactly what its step-by-step form in reference/ gives, taking the common
// cases many bytes at a time. The words their comments use:
//
// - step: what the reference does for one byte or character of input; its
//   output-space tests sit at fixed points of the step.
// - test: the output-space check (Output::Full): the bytes written so far
//   pass dstSize - OutputReserve, and the call stops there.
// - run: a function (...Run) that takes many steps at once, none tested,
//   where no test could hold; the loop tries it first, before each step.
// - untested end (Output::UntestedEnds): how far steps may start from here
//   with no test able to hold: `steps` for any step, `pairs` for one that
//   reads a second byte. A run is tried where the step at i starts before
//   its end: IsLeadByte(c) ? end.pairs > i : end.steps > i.
// - plain start (TakePlainStart): the whole blocks of ASCII that open a
//   call with nothing pending, copied before the loop starts.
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

Converted ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

Converted Sjis2Euc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize);
Converted Sjis2Iso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize);

Converted Euc2Sjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize);
Converted Iso2022jp2Sjis(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize);

} // namespace nelkaconv

#endif
