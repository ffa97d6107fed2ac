// The converters and the detector in their plain form: one step per byte or
// character, the output-space test at each of its fixed points, nothing
// skipped. This is the readable definition. The library's converters must
// match it byte for byte, count for count and state byte for state byte; the
// differential tests and the fuzz targets run the two side by side. Never
// linked into the library.
#ifndef NELKACONV_REFERENCE_H
#define NELKACONV_REFERENCE_H

#include "converters.h"
#include "nelkaconv.h"

namespace nelkaconv::reference {

Converted PassThrough(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

Converted SjisToEuc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                    int dstSize);
Converted SjisToIso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src,
                          int srcLen, unsigned char *dst, int dstSize);

Converted EucToSjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                    int dstSize);
Converted Iso2022jpToSjis(StreamState &state, bool hankakuKana, const unsigned char *src,
                          int srcLen, unsigned char *dst, int dstSize);

Converted SjisToUtf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                     int srcLen, unsigned char *dst, int dstSize);
Converted Utf8ToSjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                     int srcLen, unsigned char *dst, int dstSize);

NelkaCharset DetectCharset(const unsigned char *src, int srcLen);

} // namespace nelkaconv::reference

#endif
