// The converters and the detector in their plain form: one step per byte or
// character, the output-space test at each of its fixed points, nothing
// skipped. This is the readable definition. The library's converters must
// match it byte for byte, count for count and state byte for state byte; the
// differential tests and the fuzz targets run the two side by side. Never
// linked into the library. The declarations mirror converters.h on purpose:
// the same names and signatures in a namespace of their own.
#ifndef NELKACONV_REFERENCE_H
#define NELKACONV_REFERENCE_H

#include "converters.h"
#include "nelkaconv.h"

namespace nelkaconv::reference {

Converted ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

Converted Sjis2Euc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize);
Converted Sjis2Iso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize);

Converted Euc2Sjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize);
Converted Iso2022jp2Sjis(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize);

Converted Sjis2Utf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize);
Converted Utf82Sjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize);

NelkaCharset DetectCharset(const unsigned char *src, int srcLen);

} // namespace nelkaconv::reference

#endif
