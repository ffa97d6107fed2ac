// Shows what nelkaconv makes of a few charset names and texts.
#include "nelkaconv.h"

#include <cstdio>
#include <cstring>

namespace {

const char *charsetName(NelkaCharset charset) {
    switch (charset) {
    case CharsetUsAscii: return "CharsetUsAscii";
    case CharsetIso8859: return "CharsetIso8859";
    case CharsetShiftJis: return "CharsetShiftJis";
    case CharsetEucJp: return "CharsetEucJp";
    case CharsetIso2022jp: return "CharsetIso2022jp";
    case CharsetUndetermined: return "CharsetUndetermined";
    }
    return "?";
}

} // namespace

int main() {
    std::puts("GetCharset");
    const char *names[] = {"Shift_JIS", "EUC-JP",   "iso-2022-jp", "ISO-8859-15",
                           "us-ascii",  "utf-8",    "shift-jis",   nullptr};
    for (const char *name : names)
        std::printf("  %-14s -> %s\n", name ? name : "(null)", charsetName(GetCharset(name)));

    std::puts("DetectCharset");
    struct {
        const char *what;
        const char *bytes;
    } const texts[] = {
        {"\"Nihongo\" in Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA"},
        {"\"Nihongo\" in EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC"},
        {"\"Nihongo\" in ISO-2022-JP", "\x1B$BF|K\\8l\x1B(B"},
        {"half-width katakana \"aiu\"", "\xB1\xB2\xB3"},
        {"plain ASCII", "Hello, world\r\n"},
    };
    for (const auto &text : texts) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(text.bytes);
        std::printf("  %-28s -> %s\n", text.what,
                    charsetName(DetectCharset(bytes, static_cast<int>(std::strlen(text.bytes)))));
    }
}
