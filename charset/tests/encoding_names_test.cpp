/*
 * Checks the lookup from an encoding's name to its enum value and the way back. One test runs a
 * table of accepted spellings and near misses through FindEncoding. The other walks the enum
 * values, compares what EncodingName gives with a fixed list and feeds it to FindEncoding again.
 * Together they tie the enum's numbering, the names given out and the lookup to one another, so a
 * change to one has to be carried into the others.
 */
#include "nelkaconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    // May be null, which has to come back as EncodingUnknown.
    const char *name;
    NelkaEncoding expected;
};

// Spaces are not trimmed and a partial name does not match: "euc-jp-ms" is found, "euc-jp-m" is
// not. The literal with \xAD, a hyphen with its high bit set, is split before the 8 because the
// hex escape would take that digit too.
const NameCase nameCases[] = {
    {"shift_jis", EncodingShiftJis},
    {"SJIS", EncodingShiftJis},
    {"Shift-JIS", EncodingShiftJis},
    {"cp932", EncodingShiftJis},
    {"Windows-31J", EncodingShiftJis},
    {"MS_Kanji", EncodingShiftJis},
    {"ms932", EncodingShiftJis},
    {"x-sjis", EncodingShiftJis},
    {"csShiftJIS", EncodingShiftJis},
    {"euc-jp", EncodingEucJp},
    {"EUCJP", EncodingEucJp},
    {"euc_jp", EncodingEucJp},
    {"EUC-JP-MS", EncodingEucJp},
    {"eucjp-ms", EncodingEucJp},
    {"x-euc-jp", EncodingEucJp},
    {"cseucpkdfmtjapanese", EncodingEucJp},
    {"iso-2022-jp", EncodingIso2022jp},
    {"JIS", EncodingIso2022jp},
    {"iso2022jp", EncodingIso2022jp},
    {"csISO2022JP", EncodingIso2022jp},
    {"shift_jis-jis", EncodingShiftJisJis},
    {"EUC-JP-JIS", EncodingEucJpJis},
    {"iso-2022-jp-jis", EncodingIso2022jpJis},
    {"ISO-2022-JP-1", EncodingIso2022jp1},
    {"utf-8", EncodingUtf8},
    {"UTF8", EncodingUtf8},
    {"unicode-1-1-utf-8", EncodingUtf8},
    {"unicode11utf8", EncodingUtf8},
    {"unicode20utf8", EncodingUtf8},
    {"x-unicode20utf8", EncodingUtf8},
    {"utf-16le", EncodingUtf16LE},
    {"UCS-2", EncodingUtf16LE},
    {"unicode", EncodingUtf16LE},
    {"csunicode", EncodingUtf16LE},
    {"iso-10646-ucs-2", EncodingUtf16LE},
    {"unicodefeff", EncodingUtf16LE},
    {"UTF-16BE", EncodingUtf16BE},
    {"unicodefffe", EncodingUtf16BE},
    // WHATWG's utf-16 is UTF-16LE; ours reads a byte order mark.
    {"utf-16", EncodingUtf16},
    {"unknown", EncodingUnknown},
    {nullptr, EncodingUnknown},
    {"", EncodingUnknown},
    {"utf-9", EncodingUnknown},
    {"utf-8 ", EncodingUnknown},
    {" utf-8", EncodingUnknown},
    {"utf", EncodingUnknown},
    {"euc-jp-m", EncodingUnknown},
    {"iso-2022-jp-2", EncodingUnknown},
    {"utf-8\0junk", EncodingUtf8}, // the name ends at its zero byte
    // Only A-Z fold: a Latin-1 capital or the Turkish dotless i never matches.
    {"\xDDSO-2022-JP", EncodingUnknown},
    {"\xFDso-2022-jp", EncodingUnknown},
    {"utf\xAD"
     "8",
     EncodingUnknown},
};

TEST(FindEncoding, NamesAliasesAndWhatIsNotForgiven) {
    for (const auto &c : nameCases)
        EXPECT_EQ(FindEncoding(c.name), c.expected) << (c.name ? c.name : "(null)");
}

TEST(EncodingName, EveryEncodingHasOneItsNameFinds) {
    const char *const own[] = {"shift_jis",  "euc-jp",          "iso-2022-jp",   "shift_jis-jis",
                               "euc-jp-jis", "iso-2022-jp-jis", "iso-2022-jp-1", "utf-8",
                               "utf-16le",   "utf-16be",        "utf-16"};
    // The enum value is also the index into own, so the list must keep the enum's order, from
    // shift_jis at 0 to utf-16 at 10.
    for (int e = EncodingShiftJis; e <= EncodingUtf16; ++e) {
        const auto encoding = static_cast<NelkaEncoding>(e);
        // Fatal on null, because the next line builds a std::string from the pointer.
        ASSERT_NE(EncodingName(encoding), nullptr) << e;
        EXPECT_EQ(std::string(EncodingName(encoding)), own[e]);
        EXPECT_EQ(FindEncoding(EncodingName(encoding)), encoding);
    }
    EXPECT_STREQ(EncodingName(EncodingUnknown), "unknown");
    // 11 is one past EncodingUtf16. Values outside the enum give null, whereas EncodingUnknown has
    // a name of its own.
    EXPECT_EQ(EncodingName(static_cast<NelkaEncoding>(11)), nullptr);
    EXPECT_EQ(EncodingName(static_cast<NelkaEncoding>(-2)), nullptr);
}

} // namespace
