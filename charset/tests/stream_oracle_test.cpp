// The four conversions against glibc iconv on valid JIS X 0208 text.
#include "iconv_oracle.h"
#include "nelkaconv.h"
#include "stream_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using harness::Bytes;

// Every JIS X 0208 character glibc knows, in lines with ASCII words between.
// 0x5C and 0x7E are left out of the ASCII: glibc's Shift_JIS reads them as
// JIS X 0201 Roman (yen sign, overline), which the library passes as ASCII.
Bytes validText() {
    std::vector<Bytes> characters;
    for (int s1 = 0x81; s1 <= 0xEF; ++s1) {
        for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
            const Bytes sjis = {static_cast<char>(s1), static_cast<char>(s2)};
            const auto euc = oracle::convert("SHIFT_JIS", "EUC-JP", sjis);
            if (euc && euc->size() == 2 && static_cast<unsigned char>((*euc)[0]) >= 0xA1)
                characters.push_back(sjis);
        }
    }
    EXPECT_GT(characters.size(), 6800u);
    std::mt19937 rng(3);
    Bytes text;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        text += characters[i];
        if (rng() % 9 == 0)
            text += " ASCII 123 ";
        if (rng() % 31 == 0)
            text += rng() % 2 ? "\r\n" : "\n";
    }
    return text;
}

class AgainstIconv : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        sjis = new Bytes(validText());
        euc = new Bytes(oracle::convert("SHIFT_JIS", "EUC-JP", *sjis).value());
        iso = new Bytes(oracle::convert("SHIFT_JIS", "ISO-2022-JP", *sjis).value());
    }
    static void TearDownTestSuite() {
        delete sjis;
        delete euc;
        delete iso;
    }
    static const Bytes *sjis, *euc, *iso;
};
const Bytes *AgainstIconv::sjis, *AgainstIconv::euc, *AgainstIconv::iso;

TEST_F(AgainstIconv, ShiftJisToEucJp) {
    EXPECT_TRUE(harness::convertWhole<CharsetStreamOut>(*sjis, CharsetEucJp, false) == *euc);
}

// glibc escapes exactly where the character set changes and returns to ASCII
// at the end, as one call of the library does.
TEST_F(AgainstIconv, ShiftJisToIso2022jp) {
    EXPECT_TRUE(harness::convertWhole<CharsetStreamOut>(*sjis, CharsetIso2022jp, false) == *iso);
}

TEST_F(AgainstIconv, EucJpToShiftJis) {
    EXPECT_TRUE(harness::convertWhole<CharsetStreamIn>(*euc, CharsetEucJp, false) == *sjis);
}

TEST_F(AgainstIconv, Iso2022jpToShiftJis) {
    EXPECT_TRUE(harness::convertWhole<CharsetStreamIn>(*iso, CharsetIso2022jp, false) == *sjis);
}

// glibc's ISO-2022-JP-3 writes half-width katakana after ESC ( I, as the
// library does when it keeps them.
TEST(AgainstIconvKana, HalfWidthKatakanaBothWays) {
    Bytes sjis;
    for (int b = 0xA1; b <= 0xDF; ++b)
        sjis += static_cast<char>(b);
    sjis += "A\xB6\xDE\r\n";
    const Bytes iso = oracle::convert("SHIFT_JIS", "ISO-2022-JP-3", sjis).value();
    EXPECT_TRUE(harness::convertWhole<CharsetStreamOut>(sjis, CharsetIso2022jp, true) == iso);
    EXPECT_TRUE(harness::convertWhole<CharsetStreamIn>(iso, CharsetIso2022jp, false) == sjis);
    const Bytes euc = oracle::convert("SHIFT_JIS", "EUC-JP", sjis).value();
    EXPECT_TRUE(harness::convertWhole<CharsetStreamOut>(sjis, CharsetEucJp, false) == euc);
    EXPECT_TRUE(harness::convertWhole<CharsetStreamIn>(euc, CharsetEucJp, false) == sjis);
}

} // namespace
