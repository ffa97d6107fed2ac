// The benchmark's texts as Unicode, for the rows of CharsetTranscoder.
#ifndef NELKACONV_BENCH_UNICODE_TEXTS_H
#define NELKACONV_BENCH_UNICODE_TEXTS_H

#include "texts.h"

#include <string>
#include <vector>

namespace bench {

struct UnicodeText {
    std::string name;
    std::string utf8;
};

// Each text's lines that code page 932 and the JIS standard's mapping read
// alike, in UTF-8: on them every peer's Shift_JIS, EUC-JP and ISO-2022-JP
// agree with nelkaconv's, whichever mapping the peer follows (a wave dash or
// a minus sign would split them).
std::vector<UnicodeText> MakeUnicodeTexts(const std::vector<Text> &texts);

} // namespace bench

#endif
