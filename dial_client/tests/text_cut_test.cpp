// The double-byte test that fitItemText walks by, over every byte pair of
// each code page's row, and the UTF-8 cut against texts whose characters are
// known. (The cut itself is tested through the server under three code
// pages: code_page_cut_test.cpp.)
#include "text_cut.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quordakit_tests {
namespace {

struct Range {
    unsigned low, high;
};

bool inRanges(const std::vector<Range> &ranges, unsigned byte) {
    for (const Range &range : ranges)
        if (byte >= range.low && byte <= range.high)
            return true;
    return false;
}

struct CodePageRow {
    unsigned codePage;
    std::vector<Range> leads, trails;
};

const std::vector<Range> kAnyTrail = {{0x01, 0xFE}};

const CodePageRow codePageRows[] = {
    // The published tables.
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}},
    {936, {{0x81, 0xFE}}, {{0x40, 0xFE}}},
    {949, {{0x81, 0xFE}}, {{0x41, 0xFE}}},
    {950, {{0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}},
    // Wine reports lead bytes from 0x84 for 1361: the table, not the
    // platform, decides.
    {1361, {{0x81, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, {{0x31, 0x7E}, {0x81, 0xFE}}},
    // Other double-byte code pages: the lead bytes that the platform reports
    // (as Windows and Wine both do for these two), any trail byte but 0x00
    // and 0xFF.
    {20932, {{0x8E, 0x8E}, {0xA1, 0xFE}}, kAnyTrail},
    {10003, {{0xA1, 0xAC}, {0xB0, 0xC8}, {0xCA, 0xFD}}, kAnyTrail},
    // Single-byte code pages have no lead bytes.
    {1252, {}, {}},
    {437, {}, {}},
    {28591, {}, {}},
};

TEST(DoubleByteChar, EveryPairOfEveryCodePageRow) {
    for (const CodePageRow &row : codePageRows) {
        SCOPED_TRACE(::testing::Message() << "code page " << row.codePage);
        int wrong = 0;
        for (unsigned first = 0; first < 256; ++first)
            for (unsigned second = 0; second < 256; ++second) {
                const bool expected = inRanges(row.leads, first) && inRanges(row.trails, second);
                const bool actual =
                    quordakit::isDoubleByteChar(row.codePage, static_cast<unsigned char>(first),
                                                static_cast<unsigned char>(second));
                if (actual != expected && ++wrong <= 5)
                    ADD_FAILURE() << std::hex << "0x" << first << " 0x" << second << ": " << actual;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A code page the platform does not know has no double-byte characters.
TEST(DoubleByteChar, UnknownCodePage) {
    for (unsigned first = 0; first < 256; ++first)
        EXPECT_FALSE(quordakit::isDoubleByteChar(4242, static_cast<unsigned char>(first), 0x41));
}

// One character of each UTF-8 length, with the edges of the lead ranges.
const std::vector<std::string> kUtf8Characters = {
    "a",
    "\x7f",
    "\xc2\x80",
    "\xdf\xbf",
    "\xc3\xa9",
    "\xe0\xa0\x80",
    "\xe3\x81\x82",
    "\xef\xbf\xbd",
    "\xf0\x90\x80\x80",
    "\xf0\x9f\x98\x80",
    "\xf4\x8f\xbf\xbf",
};

// Random texts of known characters, each longer than the limit: the kept
// length is that of the characters that fit whole, so a cut never falls
// inside one and nothing that would fit is dropped.
TEST(Utf8Cut, KeepsTheCharactersThatFitWhole) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<std::size_t> pick(0, kUtf8Characters.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        std::size_t fitting = 0;
        while (text.size() <= quordakit::kFittedTextLimit) {
            const std::string &character = kUtf8Characters[pick(random)];
            if (text.size() + character.size() <= quordakit::kFittedTextLimit)
                fitting = text.size() + character.size();
            text += character;
        }
        ASSERT_EQ(quordakit::utf8FittedLength(text.c_str()), fitting) << round;
    }
}

// Bytes that form no sequence count one by one: only a sequence that the
// limit splits is left out.
TEST(Utf8Cut, BytesThatFormNoSequence) {
    const std::string a27(27, 'a'), a28(28, 'a'), a29(29, 'a'), a30(30, 'a');
    struct {
        const char *what;
        std::string text;
        std::size_t kept;
    } const cases[] = {
        {"stray continuation bytes at the limit", a30 + "\x80\x80", 31},
        {"four continuation bytes up to the limit", a28 + "\x80\x80\x80\x80", 31},
        {"a lead byte without its continuation", a30 + "\xe3zz", 31},
        {"C0 and F5, which lead nothing", a30 + "\xc0\x80", 31},
        {"F5, which leads nothing", a29 + "\xf5\x80\x80", 31},
        {"a complete pair, then a stray byte at the limit", a29 + "\xc3\xa9\x80", 31},
        {"a lead byte at 30 whose sequence is cut short past the limit", a30 + "\xe3\x81z", 30},
        {"a four-byte lead at 28 and continuations to the limit", a28 + "\xf0\x9f\x98\x80", 28},
        {"a four-byte sequence ending at 30", a27 + "\xf0\x9f\x98\x80" + 'b', 31},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quordakit::utf8FittedLength(c.text.c_str()), c.kept) << c.what;
}

} // namespace
} // namespace quordakit_tests
