#include "unicode_texts.h"

#include "iconv_converter.h"

#include <string_view>

namespace bench {

namespace {

// The lines of a that b holds at the same place: both have one line for
// each line of the text they were decoded from.
std::string sameLines(const std::string &a, const std::string &b) {
    std::string kept;
    std::size_t atA = 0, atB = 0;
    while (atA < a.size() && atB < b.size()) {
        const std::size_t endA = std::min(a.find('\n', atA), a.size() - 1) + 1;
        const std::size_t endB = std::min(b.find('\n', atB), b.size() - 1) + 1;
        const std::string_view line(a.data() + atA, endA - atA);
        if (line == std::string_view(b.data() + atB, endB - atB))
            kept += line;
        atA = endA;
        atB = endB;
    }
    return kept;
}

} // namespace

std::vector<UnicodeText> MakeUnicodeTexts(const std::vector<Text> &texts) {
    std::vector<UnicodeText> unicode;
    for (const Text &text : texts)
        unicode.push_back(
            {text.name, sameLines(IconvAll("CP932", "UTF-8", text.sjis).value(),
                                  IconvAll("SHIFT_JIS", "UTF-8", text.sjis).value())});
    return unicode;
}

} // namespace bench
