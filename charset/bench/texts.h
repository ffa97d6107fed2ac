// The benchmark's four Shift_JIS texts.
#ifndef NELKACONV_BENCH_TEXTS_H
#define NELKACONV_BENCH_TEXTS_H

#include "message_catalogs.h"

#include <string>
#include <vector>

namespace bench {

struct Text {
    std::string name;
    std::string sjis;
};

// Japanese: the translations, one a line, that glibc iconv takes through
// Shift_JIS, EUC-JP and ISO-2022-JP alike; ASCII: the originals that are pure
// ASCII; kanji-dense: the kanji of the translations alone, in lines;
// kana-heavy: the katakana words of the translations in half-width katakana.
// Each repeated to at least minSize bytes.
std::vector<Text> MakeTexts(const std::vector<Message> &messages, std::size_t minSize);

} // namespace bench

#endif
