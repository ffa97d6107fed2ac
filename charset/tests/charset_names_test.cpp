#include "nelkaconv.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace {

struct NameCase {
    const char *name;
    NelkaCharset expected;
};

const NameCase nameCases[] = {
    {nullptr, CharsetIso2022jp},
    {"", CharsetIso2022jp},
    {"iso-2022-jp", CharsetIso2022jp},
    {"ISO-2022-JP", CharsetIso2022jp},
    {"Iso-2022-Jp", CharsetIso2022jp},
    {"iso-2022-jp-2", CharsetIso2022jp}, // longer: unrecognised, hence the default
    {"euc-jp", CharsetEucJp},
    {"EUC-JP", CharsetEucJp},
    {"euc-jp ", CharsetIso2022jp},
    {"euc-j", CharsetIso2022jp},
    {"Shift_JIS", CharsetShiftJis},
    {"shift_jis", CharsetShiftJis},
    {"SHIFT_JIS", CharsetShiftJis},
    {"shift-jis", CharsetIso2022jp},
    {"cp932", CharsetIso2022jp},
    {"windows-31j", CharsetIso2022jp},
    {"iso-8859", CharsetIso8859},
    {"iso-8859-1", CharsetIso8859},
    {"ISO-8859-15", CharsetIso8859},
    {"iso-8859x", CharsetIso8859}, // anything may follow the prefix
    {"iso-885", CharsetIso2022jp},
    {"iso8859-1", CharsetIso2022jp},
    {"us-ascii", CharsetUsAscii},
    {"US-ASCII", CharsetUsAscii},
    {"us-ascii ", CharsetIso2022jp},
    {" us-ascii", CharsetIso2022jp},
    {"\"us-ascii\"", CharsetIso2022jp},
    {"utf-8", CharsetIso2022jp},
    // Only A-Z fold: a Latin-1 capital or the Turkish dotless i never matches.
    {"us-\xC1scii", CharsetIso2022jp},
    {"\xFDso-2022-jp", CharsetIso2022jp},
    {"\xDDSO-2022-JP", CharsetIso2022jp},
    {"us-ascii\0junk", CharsetUsAscii}, // the name ends at its zero byte
};

void expectAllNames(const std::string &locale) {
    for (const auto &c : nameCases) {
        EXPECT_EQ(GetCharset(c.name), c.expected)
            << (c.name ? c.name : "(null)") << " under locale " << locale;
    }
}

TEST(GetCharset, NamesInTheCLocale) {
    expectAllNames("C");
}

// The host's locale must not matter. Under a Turkish single-byte locale the C
// library folds 'I' to the dotless i, which breaks any tolower-based compare.
TEST(GetCharset, NamesUnderTurkishAndLatin1Locales) {
    struct {
        const char *what;
        const char *names[3];
    } const locales[] = {
        {"Turkish", {"tr_TR.ISO-8859-9", "Turkish_Turkey.1254", "tr_TR.UTF-8"}},
        {"Latin-1", {"de_DE.ISO-8859-1", "German_Germany.1252", "en_US.ISO-8859-1"}},
    };
    for (const auto &locale : locales) {
        const char *active = nullptr;
        for (const char *name : locale.names) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                active = name;
                break;
            }
        }
        ASSERT_NE(active, nullptr) << "no " << locale.what << " locale on this system";
        if (std::string(active) == "tr_TR.ISO-8859-9") {
            ASSERT_NE(std::tolower('I'), 'i') << "the locale does not fold the way that bites";
        }
        expectAllNames(active);
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
