/*
 * Pins down how DetectCharset picks a charset from raw bytes. The expected results give an order
 * of precedence: an ESC outweighs everything, Shift_JIS evidence outweighs EUC-JP, other 8-bit
 * bytes mean EUC-JP, and purely 7-bit text stays undetermined. Short byte strings fix the edges of
 * each rule, and further tests cover the length argument and long mixed text.
 */
#include "nelkaconv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes a std::string so that the length travels with the bytes and embedded zeros reach the
// detector.
NelkaCharset detect(const std::string &bytes) {
    return DetectCharset(reinterpret_cast<const unsigned char *>(bytes.data()),
                         static_cast<int>(bytes.size()));
}

TEST(DetectCharset, Table) {
    // Neighbouring rows differ by little, to show where a rule turns. E0 A0 is Shift_JIS but E0 A1
    // is EUC-JP. B1 41 is Shift_JIS, yet in B1 B1 41 the second B1 completes the pair, so 41
    // stands alone and the answer is EUC-JP.
    struct {
        const char *what;
        std::string bytes;
        NelkaCharset expected;
    } const cases[] = {
        {"ASCII with CR LF", "Hello,\r\nworld\r\n", CharsetUndetermined},
        {"zero bytes are 7-bit", std::string("a\0b", 3), CharsetUndetermined},
        {"one ESC in ASCII",
         "abc\x1b"
         "def",
         CharsetIso2022jp},
        {"ISO-2022-JP kanji", "\x1b$B;z\x1b(B", CharsetIso2022jp},
        {"Shift_JIS with one ESC", "\x93\xFA\x96\x7B\x1b", CharsetIso2022jp},
        {"ESC last outweighs Shift_JIS evidence", "\x88\x9F\x1b", CharsetIso2022jp},
        {"Shift_JIS kanji", "\x93\xFA\x96\x7B\x8C\xEA", CharsetShiftJis},
        {"EUC-JP kanji", "\xC6\xFC\xCB\xDC\xB8\xEC", CharsetEucJp},
        {"half-width katakana alone", "\xB1\xB2\xB3", CharsetEucJp},
        {"half-width katakana then a letter", "\xB1\x41", CharsetShiftJis},
        {"EUC-JP half-width katakana", "\x8E\xB1\x8E\xB2\x8E\xB3", CharsetEucJp},
        {"EUC-JP supplementary kanji", "\x8F\xB0\xA1", CharsetShiftJis},
        {"Shift_JIS E0 40", "\xE0\x40", CharsetShiftJis},
        {"Shift_JIS E0 80", "\xE0\x80", CharsetShiftJis},
        {"Shift_JIS E0 A0", "\xE0\xA0", CharsetShiftJis},
        {"Shift_JIS E0 A1", "\xE0\xA1", CharsetEucJp},
        {"single 80", "\x80", CharsetEucJp},
        {"single 8E", "\x8E", CharsetEucJp},
        {"single A0", "\xA0", CharsetEucJp},
        {"first byte at the end still counts", "abc\x88", CharsetShiftJis},
        {"the byte after a first byte never opens a pair", "\xB1\xB1\x41", CharsetEucJp},
        {"an ESC ends a pair", "\xB1\x1b\x41", CharsetIso2022jp},
        {"a 7-bit byte outside 40-7E ends a pair", "\xB1\x20\x41", CharsetEucJp},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detect(c.bytes), c.expected) << c.what;
}

TEST(DetectCharset, NonPositiveLengthDoesNotReadTheBuffer) {
    EXPECT_EQ(DetectCharset(nullptr, 0), CharsetUndetermined);
    EXPECT_EQ(DetectCharset(nullptr, -1), CharsetUndetermined);
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(DetectCharset(nullptr, -2147483647 - 1), CharsetUndetermined);
}

TEST(DetectCharset, ReadsExactlySrcLenBytes) {
    // Each longer prefix changes the answer: 88 9F adds Shift_JIS evidence and 1B adds an ESC.
    // Reading one byte too many at length 2 or 4 would therefore give the next answer.
    const unsigned char bytes[] = {0xC6, 0xFC, 0x88, 0x9F, 0x1B};
    EXPECT_EQ(DetectCharset(bytes, 2), CharsetEucJp);
    EXPECT_EQ(DetectCharset(bytes, 4), CharsetShiftJis);
    EXPECT_EQ(DetectCharset(bytes, 5), CharsetIso2022jp);
}

// One Shift_JIS pair anywhere in EUC-JP text of any length decides, however
// much EUC-JP surrounds it: only whether evidence was seen counts.
TEST(DetectCharset, OneShiftJisPairInLongEucJpText) {
    std::string euc;
    for (int i = 0; i < 5000; ++i)
        euc += "\xC6\xFC\xCB\xDC\xB8\xEC\x8E\xB1 abc\r\n";
    // Without this baseline, the Shift_JIS results below could not be credited to the inserted
    // pair.
    ASSERT_EQ(detect(euc), CharsetEucJp);
    // Each repeat is 14 bytes, so the text has 70000 and the pair goes in at 0, 34992 and 70000.
    // Offset 34992 is 6 bytes into a repeat, just after B8 EC; a different text or count moves it.
    for (std::size_t at : {std::size_t{0}, euc.size() / 2, euc.size()}) {
        // At a character boundary, so that 88 opens the pair.
        const std::size_t boundary = at - at % 16;
        // A fresh copy each time keeps it to one Shift_JIS pair per text.
        std::string mixed = euc;
        mixed.insert(boundary, "\x88\x9F");
        EXPECT_EQ(detect(mixed), CharsetShiftJis) << boundary;
    }
}

} // namespace
