#include "texts.h"

#include "encodings/hankaku.h"
#include "iconv_converter.h"

#include <map>

namespace bench {

namespace {

std::string repeatTo(const std::string &text, std::size_t minSize) {
    std::string out;
    while (!text.empty() && out.size() < minSize)
        out += text;
    return out;
}

std::string japanese(const std::vector<Message> &messages) {
    std::string text;
    for (const Message &m : messages) {
        const auto sjis = IconvAll("UTF-8", "SHIFT_JIS", m.translation + "\n");
        // Only what every peer converts: a message with a character outside
        // JIS X 0208, or a yen sign where Shift_JIS and EUC-JP read 0x5C
        // differently, would make iconv stop.
        if (!sjis || sjis->find('\\') != std::string::npos ||
            sjis->find('~') != std::string::npos || !IconvAll("SHIFT_JIS", "EUC-JP", *sjis) ||
            !IconvAll("SHIFT_JIS", "ISO-2022-JP", *sjis))
            continue;
        text += *sjis;
    }
    return text;
}

std::string ascii(const std::vector<Message> &messages) {
    std::string text;
    for (const Message &m : messages) {
        bool plain = true;
        for (unsigned char c : m.original)
            plain = plain && c < 0x80 && c != '\\' && c != '~';
        if (plain)
            text += m.original + "\n";
    }
    return text;
}

// The half-width spelling of each full-width katakana the tables widen to.
std::map<std::string, std::string> halfWidthOf() {
    using namespace nelkaconv;
    std::map<std::string, std::string> map;
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const int row = b - 0xA0;
        const std::string kana(1, static_cast<char>(b));
        const auto code = [](const SjisCode &c) {
            return std::string{static_cast<char>(c[0]), static_cast<char>(c[1])};
        };
        map.emplace(code(ZenkakuPlainTable[row]), kana);
        map.emplace(code(ZenkakuVoicedTable[row]), kana + "\xDE");
        map.emplace(code(ZenkakuSemiVoicedTable[row]), kana + "\xDF");
    }
    return map;
}

// Runs of full-width katakana in Shift_JIS text, turned half-width, ten
// words a line.
std::string kanaHeavy(const std::string &sjis) {
    const auto half = halfWidthOf();
    std::string text, word;
    int words = 0;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        const auto found = lead && i + 1 < sjis.size() ? half.find(sjis.substr(i, 2)) : half.end();
        if (found != half.end()) {
            word += found->second;
        } else if (!word.empty()) {
            text += word;
            text += ++words % 10 == 0 ? "\n" : " ";
            word.clear();
        }
        i += lead ? 2 : 1;
    }
    return text;
}

// The kanji of the Japanese text (JIS X 0208 levels 1 and 2, lead bytes
// 0x88-0x9F and 0xE0-0xEA), forty a line.
std::string kanjiDense(const std::string &sjis) {
    std::string text;
    int kanji = 0;
    for (std::size_t i = 0; i < sjis.size();) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 < sjis.size() && ((c >= 0x88 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEA))) {
            text += sjis.substr(i, 2);
            if (++kanji % 40 == 0)
                text += '\n';
        }
        i += lead ? 2 : 1;
    }
    return text;
}

} // namespace

std::vector<Text> MakeTexts(const std::vector<Message> &messages, std::size_t minSize) {
    const std::string ja = japanese(messages);
    return {
        {"Japanese", repeatTo(ja, minSize)},
        {"ASCII", repeatTo(ascii(messages), minSize)},
        {"kanji-dense", repeatTo(kanjiDense(ja), minSize)},
        {"kana-heavy", repeatTo(kanaHeavy(ja), minSize)},
    };
}

} // namespace bench
