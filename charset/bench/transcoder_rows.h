// The rows of CharsetTranscoder: each Japanese charset to and from UTF-8 and
// UTF-16LE, UTF-8 and UTF-16LE both ways, and UTF-8 to itself (validation),
// against glibc iconv, ICU and encoding_rs, and beside CharsetStreamUtf8Out and
// CharsetStreamUtf8In where those convert the same text.
#ifndef NELKACONV_BENCH_TRANSCODER_ROWS_H
#define NELKACONV_BENCH_TRANSCODER_ROWS_H

#include "harness.h"
#include "nelkaconv.h"
#include "row.h"
#include "unicode_texts.h"

#include <vector>

namespace bench {

struct Transcoding {
    const char *name;
    NelkaEncoding from, to;
};

extern const std::vector<Transcoding> Transcodings;

// The conversion of the text (encoded by glibc iconv into `from`), each
// candidate's output checked against CharsetTranscoder's before timing.
Row MeasureTranscoding(const Transcoding &transcoding, const UnicodeText &text);

Table TranscoderTable(const std::vector<Row> &rows);

} // namespace bench

#endif
