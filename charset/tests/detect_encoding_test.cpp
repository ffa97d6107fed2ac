/*
 * Checks what DetectEncoding reports about a whole text or the first piece of one: its encoding,
 * whether it is plain ASCII, the length of its byte order mark and the line ends it contains. A
 * table pairs each text with the four expected answers, and one loop runs every row through the
 * detector. A second test passes null with a length of zero or less.
 */
#include "nelkaconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts with zero bytes are built with an explicit length, as in std::string("a\0b", 3), because a
// plain literal would end at the first zero.
struct DetectCase {
    const char *what;
    std::string text;
    // True when no more bytes follow. A text ending in a lone C3 stays UTF-8 while this is false,
    // but is expected as Shift_JIS once it is true.
    bool last;
    int encoding, ascii, bomLength, lineEnds;
};

// Rows join these with | when a text mixes line ends. A CR directly before LF counts once, so
// "a\r\nb\r\n" expects CrLf, while "a\n\r" expects Lf | Cr.
const int Lf = LineEndLf, CrLf = LineEndCrLf, Cr = LineEndCr;

// Some literals are split because a hex escape takes every hex digit after it: "\x01b" would be
// one character, not SOH and b. Several rows settle ambiguous bytes: A4 A2 A4 A4 reads as two
// EUC-JP pairs or four half-width katakana and is expected as EUC-JP, while the odd-length B1 B2
// B3 leaves a byte unpaired and goes to Shift_JIS.
const DetectCase detectCases[] = {
    {"nothing", "", true, EncodingUtf8, 1, 0, 0},
    {"ASCII", "abc\n", true, EncodingUtf8, 1, 0, Lf},
    {"CR LF", "a\r\nb\r\n", true, EncodingUtf8, 1, 0, CrLf},
    {"a lone CR", "a\rb", true, EncodingUtf8, 1, 0, Cr},
    {"a CR at the end", "a\n\r", true, EncodingUtf8, 1, 0, Lf | Cr},
    {"every line end", "a\r\nb\nc\rd", true, EncodingUtf8, 1, 0, Lf | CrLf | Cr},
    {"UTF-8 mark", "\xEF\xBB\xBFx\n", true, EncodingUtf8, 0, 3, Lf},
    {"UTF-8 mark alone", "\xEF\xBB\xBF", true, EncodingUtf8, 0, 3, 0},
    {"UTF-16LE mark",
     std::string("\xFF\xFE"
                 "A\0\r\0\n\0",
                 8),
     true, EncodingUtf16LE, 0, 2, CrLf},
    {"UTF-16BE mark", std::string("\xFE\xFF\0A\0\n", 6), true, EncodingUtf16BE, 0, 2, Lf},
    // A 0A byte inside a UTF-16 unit is no line end.
    {"UTF-16LE U+0A0D", std::string("\xFF\xFE\x0D\x0A", 4), true, EncodingUtf16LE, 0, 2, 0},
    {"UTF-16 without a mark is binary", std::string("A\0\n\0", 4), true, EncodingUnknown, 0, 0, Lf},
    {"NUL", std::string("a\0b", 3), true, EncodingUnknown, 0, 0, 0},
    {"NUL in Shift_JIS", std::string("\x93\xFA\0", 3), true, EncodingUnknown, 0, 0, 0},
    {"SOH",
     "a\x01"
     "b",
     true, EncodingUnknown, 0, 0, 0},
    {"US", "a\x1F", true, EncodingUnknown, 0, 0, 0},
    {"SUB before the end",
     "a\x1A"
     "b",
     true, EncodingUnknown, 0, 0, 0},
    {"SUB at the end", "a\n\x1A", true, EncodingUtf8, 1, 0, Lf},
    {"text controls", "\b\t\v\f\x0E\x0Fx\n", true, EncodingUtf8, 1, 0, Lf},
    {"ESC $ B", "\x1B$B\x46\x7C\x1B(B", true, EncodingIso2022jp, 0, 0, 0},
    {"ESC $ @", "\x1B$@\x46\x7C", true, EncodingIso2022jp, 0, 0, 0},
    {"ESC ( B alone", "ab\x1B(Bc", true, EncodingIso2022jp, 0, 0, 0},
    {"ESC ( J", "\x1B(J\\", true, EncodingIso2022jp, 0, 0, 0},
    {"ESC ( I", "\x1B(I\x31", true, EncodingIso2022jp, 0, 0, 0},
    {"ESC $ ( D", "\x1B$(D\x30\x21", true, EncodingIso2022jp, 0, 0, 0},
    {"ESC $ ( cut", "\x1B$(", true, EncodingUtf8, 1, 0, 0},
    {"a designation in UTF-8", "\xE6\x97\xA5\x1B$B", true, EncodingIso2022jp, 0, 0, 0},
    {"colour codes are text", "\x1B[31mred\x1B[0m\n", true, EncodingUtf8, 1, 0, Lf},
    {"UTF-8", "caf\xC3\xA9\n", true, EncodingUtf8, 0, 0, Lf},
    {"UTF-8, four bytes", "\xF0\x9F\x98\x80", true, EncodingUtf8, 0, 0, 0},
    {"UTF-8 cut, more to come", "caf\xC3", false, EncodingUtf8, 0, 0, 0},
    {"UTF-8 cut at the end", "caf\xC3", true, EncodingShiftJis, 0, 0, 0},
    {"UTF-8 cut before LF", "caf\xC3\n", true, EncodingShiftJis, 0, 0, Lf},
    {"a surrogate is no UTF-8", "\xED\xA0\x80\xE3\x81\x82", true, EncodingShiftJis, 0, 0, 0},
    {"UTF-8 and colour codes", "\x1B[1m\xE6\x97\xA5", true, EncodingUtf8, 0, 0, 0},
    {"Shift_JIS", "\x93\xFA\x96\x7B\r\n", true, EncodingShiftJis, 0, 0, CrLf},
    {"Shift_JIS after an escape", "\x1B[0m\x93\x40", true, EncodingShiftJis, 0, 0, 0},
    {"EUC-JP", "\xC6\xFC\xCB\xDC\n", true, EncodingEucJp, 0, 0, Lf},
    {"EUC-JP hiragana", "\xA4\xA2\xA4\xA4", true, EncodingEucJp, 0, 0, 0},
    {"EUC-JP JIS X 0212", "\x8F\xB0\xA1", true, EncodingShiftJis, 0, 0, 0},
    {"half-width katakana", "\xB1\xB2\xB3", true, EncodingShiftJis, 0, 0, 0},
    {"fewer malformed as Shift_JIS", "\xA4\xA2\xA4\n", true, EncodingShiftJis, 0, 0, Lf},
    {"fewer malformed as EUC-JP", "\xA4\xA2\xFE", true, EncodingEucJp, 0, 0, 0},
};

TEST(DetectEncoding, Cases) {
    for (const auto &c : detectCases) {
        // No row expects a mark length or line ends of -9, so a field the detector leaves
        // unwritten there shows up as a mismatch.
        NelkaDetection d{-9, -9, -9, -9};
        DetectEncoding(reinterpret_cast<const unsigned char *>(c.text.data()),
                       static_cast<int>(c.text.size()), c.last, &d);
        EXPECT_EQ(d.encoding, c.encoding) << c.what;
        // Only zero or nonzero matters here, so the detector may use any nonzero value for yes.
        EXPECT_EQ(d.ascii != 0, c.ascii != 0) << c.what;
        EXPECT_EQ(d.bomLength, c.bomLength) << c.what;
        EXPECT_EQ(d.lineEnds, c.lineEnds) << c.what;
    }
}

TEST(DetectEncoding, ReadsNothingForAnEmptyText) {
    NelkaDetection d{-9, -9, -9, -9};
    // With a null pointer, any attempt to read the text would be likely to crash the test.
    DetectEncoding(nullptr, 0, true, &d);
    EXPECT_EQ(d.encoding, EncodingUtf8);
    EXPECT_NE(d.ascii, 0);
    DetectEncoding(nullptr, -1, false, &d);
    EXPECT_EQ(d.encoding, EncodingUtf8);
}

} // namespace
