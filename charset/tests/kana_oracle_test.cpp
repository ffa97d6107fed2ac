// The kana tables and the JIS arithmetic checked against sources that share no
// code with them: glibc iconv for the code points, ICU's NFKC for how a
// half-width katakana and a sound mark compose.
#include "encodings/hankaku.h"
#include "encodings/jis.h"
#include "hex.h"
#include "iconv_oracle.h"

#include <gtest/gtest.h>
#include <unicode/unorm2.h>

#include <string>

namespace {

using harness::hex;

std::u16string toUtf16(const std::string &sjis) {
    const auto utf16 = oracle::convert("SHIFT_JIS", "UTF-16LE", sjis);
    if (!utf16)
        return {};
    return std::u16string(reinterpret_cast<const char16_t *>(utf16->data()), utf16->size() / 2);
}

std::u16string nfkc(const std::u16string &text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *normalizer = unorm2_getNFKCInstance(&status);
    UChar out[16];
    const int32_t length =
        unorm2_normalize(normalizer, reinterpret_cast<const UChar *>(text.data()),
                         static_cast<int32_t>(text.size()), out, 16, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    return std::u16string(reinterpret_cast<const char16_t *>(out),
                          static_cast<std::size_t>(length));
}

std::string toSjis(char16_t c) {
    const std::string utf16(reinterpret_cast<const char *>(&c), 2);
    return oracle::convert("UTF-16LE", "SHIFT_JIS", utf16).value_or("");
}

// What a half-width katakana followed by `mark` (or nothing) means as one
// full-width Shift_JIS character: its NFKC composition when Shift_JIS has it,
// else the katakana alone. A sound mark that stands alone is the spacing mark.
std::string expectedWidening(unsigned char kana, int mark) {
    std::string sjis(1, static_cast<char>(kana));
    if (mark >= 0)
        sjis += static_cast<char>(mark);
    std::u16string composed = nfkc(toUtf16(sjis));
    if (composed.empty())
        return {};
    std::string widened = toSjis(composed[0]);
    if (widened.empty() && composed.size() == 1 && mark >= 0)
        return expectedWidening(kana, -1); // e.g. WA with a mark: VA exists, not in Shift_JIS
    if (composed[0] == u'\u3099' || composed[0] == u'\u309A')
        widened = toSjis(static_cast<char16_t>(composed[0] + 2)); // combining to spacing
    return widened;
}

TEST(KanaTablesAgainstIconvAndNfkc, EveryKatakanaAloneAndWithEachMark) {
    for (int kana = 0xA1; kana <= 0xDF; ++kana) {
        for (int mark : {-1, 0xDE, 0xDF}) {
            unsigned char pair[2] = {static_cast<unsigned char>(kana),
                                     static_cast<unsigned char>(mark < 0 ? 0x41 : mark)};
            const int used = nelkaconv::HankakuToZenkaku(pair);
            const std::string actual(reinterpret_cast<const char *>(pair), 2);
            std::string expected = expectedWidening(static_cast<unsigned char>(kana), mark);
            // U with the voiced mark is VU in Unicode and in Shift_JIS (83 94),
            // but VU does not follow U in JIS X 0208, and the widening keeps U.
            if (kana == 0xB3 && mark == 0xDE)
                expected = "\x83\x45";
            EXPECT_EQ(hex(actual), hex(expected)) << std::hex << kana << " " << mark;
            EXPECT_EQ(used, mark < 0 ? 1 : 2);
        }
    }
}

// EUC-JP carries the JIS X 0208 code with both high bits set: for every
// character that glibc decodes from Shift_JIS and encodes in EUC-JP as two
// bytes, the arithmetic must give the same code.
TEST(JisArithmeticAgainstIconv, ShiftJisToEucJpForEveryMappedCharacter) {
    int compared = 0;
    for (int s1 = 0x81; s1 <= 0xFC; ++s1) {
        for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
            const std::string sjis = {static_cast<char>(s1), static_cast<char>(s2)};
            const auto euc = oracle::convert("SHIFT_JIS", "EUC-JP", sjis);
            if (!euc || euc->size() != 2 || static_cast<unsigned char>((*euc)[0]) < 0xA1)
                continue;
            unsigned char pair[2] = {static_cast<unsigned char>(s1),
                                     static_cast<unsigned char>(s2)};
            nelkaconv::SjisToJis(pair);
            const std::string actual = {static_cast<char>(pair[0] | 0x80),
                                        static_cast<char>(pair[1] | 0x80)};
            EXPECT_EQ(hex(actual), hex(*euc)) << "Shift_JIS " << hex(sjis);
            ++compared;
        }
    }
    EXPECT_GT(compared, 6800); // JIS X 0208 has 6,879 characters
}

} // namespace
