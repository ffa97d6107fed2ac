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

// The UTF-8 converters also add the replacements they make to a count.
Converted SjisToUtf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                     int srcLen, unsigned char *dst, int dstSize);
Converted Utf8ToSjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                     int srcLen, unsigned char *dst, int dstSize);

} // namespace nelkaconv

#endif
