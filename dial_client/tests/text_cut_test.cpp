// The double-byte test that fitItemText walks by, over every byte pair of
// each code page's row. (The cut itself is tested through the server under
// two code pages: code_page_cut_test.cpp.)
#include "text_cut.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quordakit_tests
