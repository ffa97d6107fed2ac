// Item texts cut for the list-view server by the process's ANSI code page.
// The code page follows the locale of the wine command that starts this
// program and cannot change within a process, so CTest runs the program once
// per code page (LC_ALL=ja_JP.UTF-8 gives 932, LC_ALL=C gives 1252) and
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

const std::string a29 = repeat("a", 29), a30 = repeat("a", 30), a31 = repeat("a", 31);
// Shift_JIS: U+3042 (lead 0x82), U+4E9C (its trail 0x9F is also a lead byte),
// U+5F0C (lead 0xE0, from the second lead range, with the lowest trail 0x40).
const std::string kA = "\x82\xa0", kAsia = "\x88\x9f", kE0 = "\xe0\x40";

struct Cut {
    const char *name;
    std::string text;
    std::string underShiftJis; // what the server's field holds under 932
    std::string underSingleByte;
};

const Cut cuts[] = {
    {"double-byte character at 30-31", a30 + kA + "b", a30 + " ", a30 + "\x82"},
    {"double-byte character at 30-31, second lead range", a30 + kE0 + "b", a30 + " ", a30 + "\xe0"},
    {"double-byte character at 29-30", a29 + kA + "bc", a29 + kA, a29 + kA},
    {"double-byte character at 31-32", a31 + kA, a31, a31},
    {"twenty double-byte characters", repeat(kAsia, 20), repeat(kAsia, 15) + " ",
     repeat(kAsia, 15) + "\x88"},
    // The walk from offset 0 puts a trail byte at 30, though 0x81 0x81 at
    // 30-31 would make a character on their own.
    {"trail byte at 30 that could lead", "a" + repeat("\x81\x81", 16), "a" + repeat("\x81\x81", 15),
     "a" + repeat("\x81\x81", 15)},
    {"lead byte at 30 without a trail byte", a30 + "\x82\x39z", a30 + "\x82", a30 + "\x82"},
    {"31 bytes ending in a lead byte", a30 + "\x82", a30 + "\x82", a30 + "\x82"},
    {"half-width katakana are single bytes", repeat("\xb1", 40), repeat("\xb1", 31),
     repeat("\xb1", 31)},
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
    const bool shiftJis = codePage == 932;
    if (!shiftJis && !singleByte(codePage))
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
        const std::string &fitted = shiftJis ? cuts[i].underShiftJis : cuts[i].underSingleByte;
        EXPECT_EQ(journalBytes(lines[5 + 2 * i]), serverItemBytes(fitted, items[i].itemParam1, 0));
    }
    EXPECT_EQ(api.Close(handle), 1);
}

} // namespace
} // namespace quordakit_tests
