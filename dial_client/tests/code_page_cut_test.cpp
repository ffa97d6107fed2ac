// Item texts cut for the list-view server by the process's ANSI code page.
// The code page follows the locale of the wine command that starts this
// program and cannot change within a process, so CTest runs the program once
// per code page (LC_ALL=ja_JP.UTF-8 gives 932, LC_ALL=C gives 1252), and once
// more built with a manifest that chooses UTF-8 (65001);
// QUORDA_TEST_CODE_PAGE says which one the run must see.
#include "list_view_fixture.h"

#include <cstdlib>

namespace quordakit_tests {
namespace {

std::string repeat(const std::string &piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

const std::string a28 = repeat("a", 28), a29 = repeat("a", 29), a30 = repeat("a", 30),
                  a31 = repeat("a", 31);
// Shift_JIS: U+3042 (lead 0x82), U+4E9C (its trail 0x9F is also a lead byte),
// U+5F0C (lead 0xE0, from the second lead range, with the lowest trail 0x40).
const std::string kA = "\x82\xa0", kAsia = "\x88\x9f", kE0 = "\xe0\x40";

// UTF-8: U+00E9, U+3042, U+1F600.
const std::string kE9 = "\xc3\xa9", kHiraganaA = "\xe3\x81\x82", kSmile = "\xf0\x9f\x98\x80";

struct Cut {
    const char *name;
    std::string text;
    std::string underShiftJis; // what the server's field holds under 932
    std::string underSingleByte;
    std::string underUtf8;
};

const Cut cuts[] = {
    // Shift_JIS texts: under UTF-8 their bytes form no sequence, and the cut
    // is a plain one.
    {"double-byte character at 30-31", a30 + kA + "b", a30 + " ", a30 + "\x82", a30 + "\x82"},
    {"double-byte character at 30-31, second lead range", a30 + kE0 + "b", a30 + " ", a30 + "\xe0",
     a30 + "\xe0"},
    {"double-byte character at 29-30", a29 + kA + "bc", a29 + kA, a29 + kA, a29 + kA},
    {"double-byte character at 31-32", a31 + kA, a31, a31, a31},
    {"twenty double-byte characters", repeat(kAsia, 20), repeat(kAsia, 15) + " ",
     repeat(kAsia, 15) + "\x88", repeat(kAsia, 15) + "\x88"},
    // The walk from offset 0 puts a trail byte at 30, though 0x81 0x81 at
    // 30-31 would make a character on their own.
    {"trail byte at 30 that could lead", "a" + repeat("\x81\x81", 16), "a" + repeat("\x81\x81", 15),
     "a" + repeat("\x81\x81", 15), "a" + repeat("\x81\x81", 15)},
    {"lead byte at 30 without a trail byte", a30 + "\x82\x39z", a30 + "\x82", a30 + "\x82",
     a30 + "\x82"},
    {"31 bytes ending in a lead byte", a30 + "\x82", a30 + "\x82", a30 + "\x82", a30 + "\x82"},
    {"half-width katakana are single bytes", repeat("\xb1", 40), repeat("\xb1", 31),
     repeat("\xb1", 31), repeat("\xb1", 31)},
    // UTF-8 texts: under UTF-8 a character that the limit splits is left out
    // whole; under Shift_JIS their bytes pair up by its own rules.
    {"UTF-8 two-byte character at 30-31", a30 + kE9 + "b", a30 + "\xc3", a30 + "\xc3", a30},
    {"UTF-8 three-byte character at 29-31", a29 + kHiraganaA + "b", a29 + "\xe3\x81",
     a29 + "\xe3\x81", a29},
    {"UTF-8 three-byte character at 28-30", a28 + kHiraganaA + "bc", a28 + "\xe3\x81 ",
     a28 + kHiraganaA, a28 + kHiraganaA},
    {"UTF-8 four-byte character at 30-33", a30 + kSmile, a30 + " ", a30 + "\xf0", a30},
    {"UTF-8 four-byte character at 28-31", a28 + kSmile + "b", a28 + "\xf0\x9f ",
     a28 + "\xf0\x9f\x98", a28},
    {"eleven UTF-8 three-byte characters", repeat(kHiraganaA, 11), repeat(kHiraganaA, 10) + " ",
     repeat(kHiraganaA, 10) + "\xe3", repeat(kHiraganaA, 10)},
};

// The title is copied byte for byte, whatever character that splits.
const std::string kTitle = "a" + repeat(kA, 16);

bool singleByte(unsigned codePage) {
    CPINFO info;
    return GetCPInfo(codePage, &info) && info.MaxCharSize == 1;
}

using CodePageCut = ListViewTest;

TEST_F(CodePageCut, ItemTextsAreCutAtCharacterBoundaries) {
    const unsigned codePage = GetACP();
    if (const char *expected = std::getenv("QUORDA_TEST_CODE_PAGE")) {
        ASSERT_EQ(codePage, std::strtoul(expected, nullptr, 10)) << "the locale did not take";
    }
    std::string Cut::*expected = nullptr;
    if (codePage == 932)
        expected = &Cut::underShiftJis;
    else if (codePage == CP_UTF8)
        expected = &Cut::underUtf8;
    else if (singleByte(codePage))
        expected = &Cut::underSingleByte;
    else
        GTEST_SKIP() << "no expectations for code page " << codePage;

    std::vector<ListItemRecord> items;
    for (const Cut &cut : cuts)
        items.push_back({0, cut.text.c_str(), static_cast<int32_t>(items.size()), 0});
    const auto count = static_cast<int32_t>(items.size());
    QuordaHandle *handle = openEngine(0x00040000);
    ASSERT_NE(handle, nullptr);
    const CallerData caller(kTitle.c_str(), items.data(), items.size());
    const std::size_t mark = journal().size();
    traceCom(Apartment::None, [&] {
        EXPECT_EQ(api.SetListViewState(handle, kTitle.c_str(), items.data(), count, 1, 2, 3, 4), 1);
    });
    EXPECT_TRUE(caller.unchanged());

    const auto lines = journalFrom(mark);
    ASSERT_EQ(lines.size(), 5 + 2 * items.size());
    EXPECT_EQ(journalBytes(lines[3]), serverRecordBytes(count, kTitle.substr(0, 32), 1, 2, 3, 4));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cuts[i].name);
        const std::string &fitted = cuts[i].*expected;
        EXPECT_EQ(journalBytes(lines[5 + 2 * i]), serverItemBytes(fitted, items[i].itemParam1, 0));
    }
    EXPECT_EQ(api.Close(handle), 1);
}

} // namespace
} // namespace quordakit_tests
