// Valid Shift_JIS test texts, made from a seed so that a failure repeats.
#ifndef NELKACONV_TESTS_SAMPLE_TEXT_H
#define NELKACONV_TESTS_SAMPLE_TEXT_H

#include <random>
#include <string>

namespace sample {

// Every cell of the 94 x 94 JIS X 0208 code space in its Shift_JIS form:
// lead bytes 0x81-0x9F and 0xE0-0xEF, second bytes 0x40-0xFC without 0x7F.
inline std::string allJisX0208() {
    std::string text;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int second = 0x40; second <= 0xFC; ++second) {
            if (second == 0x7F)
                continue;
            text += static_cast<char>(lead);
            text += static_cast<char>(second);
        }
    }
    return text;
}

// 0xA0 and the JIS X 0201 katakana 0xA1-0xDF, marks included.
inline std::string allHalfWidthKana() {
    std::string text;
    for (int b = 0xA0; b <= 0xDF; ++b)
        text += static_cast<char>(b);
    return text;
}

// Lines of ASCII words, JIS X 0208 characters and (if asked) half-width
// katakana with and without sound marks, ending in CR LF or LF.
inline std::string mixed(unsigned seed, std::size_t size, bool halfWidthKana) {
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    std::string text;
    while (text.size() < size) {
        const int line = pick(0, 60);
        for (int i = 0; i < line; ++i) {
            switch (pick(0, halfWidthKana ? 4 : 2)) {
            case 0:
                text += static_cast<char>(pick(0x20, 0x7E));
                break;
            case 1:
            case 2: {
                int lead = pick(0x81, 0x9F + 16);
                if (lead > 0x9F)
                    lead += 0xE0 - 0xA0;
                int second = pick(0x40, 0xFB);
                if (second >= 0x7F)
                    ++second;
                text += static_cast<char>(lead);
                text += static_cast<char>(second);
                break;
            }
            default:
                text += static_cast<char>(pick(0xA1, 0xDD));
                if (pick(0, 2) == 0)
                    text += static_cast<char>(pick(0xDE, 0xDF));
                break;
            }
        }
        text += pick(0, 1) ? "\r\n" : "\n";
    }
    return text;
}

} // namespace sample

#endif
