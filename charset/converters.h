// The conversions behind the exported classes, as free functions over the
// object's state bytes. Each gives exactly what its step-by-step form in
// reference/ gives, taking the common cases many bytes at a time.
#ifndef NELKACONV_CONVERTERS_H
#define NELKACONV_CONVERTERS_H

#include "stream_state.h"

namespace nelkaconv {

struct Converted {
    int consumed; // input bytes, those now held in the state included
    int written;  // output bytes before the terminating zero
};

Converted PassThrough(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

Converted SjisToEuc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                    int dstSize);
Converted SjisToIso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src,
                          int srcLen, unsigned char *dst, int dstSize);

Converted EucToSjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                    int dstSize);
Converted Iso2022jpToSjis(StreamState &state, bool hankakuKana, const unsigned char *src,
                          int srcLen, unsigned char *dst, int dstSize);

} // namespace nelkaconv

#endif
