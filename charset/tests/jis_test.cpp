/*
 * Checks the arithmetic that turns a two-byte Shift_JIS code into a JIS code and back, each
 * function rewriting its pair in place. Fixed codes pin the points where the formulas change
 * course, round trips then show that the two functions undo each other over the whole of both code
 * ranges, and a last test holds the lookup tables to the arithmetic. That last comparison proves
 * the tables only as far as the earlier tests prove the arithmetic.
 */
#include "encodings/jis.h"
#include "encodings/jis_tables.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nelkaconv::JisToSjis;
using nelkaconv::SjisToJis;

struct PairCase {
    unsigned char in[2];
    unsigned char out[2];
};

using harness::hex;

// 31 values below the gap and 29 above it, 60 lead bytes in all.
bool isSjisLead(int b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// 189 values less 0x7F leaves 188, two rows of 94 cells for each lead byte.
bool isSjisTrail(int b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

TEST(SjisToJis, KnownCodes) {
    // Trail bytes 0x7F and 0x80 both give cell 0x60, so 0x7F could not survive a round trip; this
    // is why isSjisTrail leaves it out.
    const PairCase cases[] = {
        {{0x81, 0x40}, {0x21, 0x21}}, {{0x88, 0x9F}, {0x30, 0x21}}, {{0x9F, 0xFC}, {0x5E, 0x7E}},
        {{0xE0, 0x40}, {0x5F, 0x21}}, {{0xEA, 0xA4}, {0x74, 0x26}}, {{0x87, 0x40}, {0x2D, 0x21}},
        {{0xF0, 0x40}, {0x7F, 0x21}}, {{0xFC, 0xFC}, {0x98, 0x7E}}, {{0x81, 0x7F}, {0x21, 0x60}},
        {{0x81, 0x80}, {0x21, 0x60}},
    };
    for (const auto &c : cases) {
        unsigned char pair[2] = {c.in[0], c.in[1]};
        SjisToJis(pair);
        EXPECT_EQ(hex(pair), hex(c.out)) << "from " << hex(c.in);
    }
}

TEST(JisToSjis, KnownCodes) {
    // The cases sit at the jumps: cell 0x5F gives trail 0x7E but 0x60 gives 0x80, stepping over
    // 0x7F; row 0x22 starts at trail 0x9F under the same lead as row 0x21; row 0x5F moves the lead
    // on to 0xE0.
    const PairCase cases[] = {
        {{0x21, 0x21}, {0x81, 0x40}}, {{0x21, 0x5F}, {0x81, 0x7E}}, {{0x21, 0x60}, {0x81, 0x80}},
        {{0x22, 0x21}, {0x81, 0x9F}}, {{0x5F, 0x21}, {0xE0, 0x40}}, {{0x7E, 0x7E}, {0xEF, 0xFC}},
        {{0x80, 0x21}, {0xF0, 0x9F}},
    };
    for (const auto &c : cases) {
        unsigned char pair[2] = {c.in[0], c.in[1]};
        JisToSjis(pair);
        EXPECT_EQ(hex(pair), hex(c.out)) << "from " << hex(c.in);
    }
}

// The vendor and user-defined lead bytes go through the same formulas, landing
// outside 0x21-0x7E from 0xF0 on.
TEST(SjisToJis, VendorAndUserDefinedLeadBytes) {
    struct {
        unsigned char lead, oddRow, evenRow;
    } const cases[] = {
        {0x87, 0x2D, 0x2E}, {0xED, 0x79, 0x7A}, {0xEE, 0x7B, 0x7C}, {0xEF, 0x7D, 0x7E}};
    for (const auto &c : cases) {
        // One lead byte covers two rows: trail 0x40 is the first cell of the odd row and 0x9F the
        // first of the even one, so 0x87 gives 0x2D and 0x2E.
        unsigned char odd[2] = {c.lead, 0x40}, even[2] = {c.lead, 0x9F};
        SjisToJis(odd);
        SjisToJis(even);
        EXPECT_EQ(odd[0], c.oddRow) << std::hex << int(c.lead);
        EXPECT_EQ(even[0], c.evenRow) << std::hex << int(c.lead);
    }
    for (int k = 0; k <= 12; ++k) {
        // 0x9E is the last trail of the odd row and 0x9F the first of the even row, so the pair
        // tests both sides of the split. For k = 12, lead 0xFC gives rows 0x97 and 0x98.
        unsigned char odd[2] = {static_cast<unsigned char>(0xF0 + k), 0x9E};
        unsigned char even[2] = {static_cast<unsigned char>(0xF0 + k), 0x9F};
        SjisToJis(odd);
        SjisToJis(even);
        EXPECT_EQ(odd[0], 0x7F + 2 * k) << k;
        EXPECT_EQ(even[0], 0x80 + 2 * k) << k;
    }
}

TEST(JisArithmetic, InvertsOverAllOfJisX0208) {
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            const unsigned char jis[2] = {static_cast<unsigned char>(j1),
                                          static_cast<unsigned char>(j2)};
            unsigned char pair[2] = {jis[0], jis[1]};
            JisToSjis(pair);
            // Checked before converting back, since a round trip alone would also pass if both
            // functions agreed on a code outside Shift_JIS.
            ASSERT_TRUE(isSjisLead(pair[0]) && isSjisTrail(pair[1]))
                << hex(jis) << " gave " << hex(pair);
            SjisToJis(pair);
            ASSERT_EQ(hex(pair), hex(jis));
        }
    }
}

TEST(JisArithmetic, InvertsOverTheWholeShiftJisDoubleByteSpace) {
    int codes = 0;
    for (int s1 = 0; s1 <= 0xFF; ++s1) {
        for (int s2 = 0; s2 <= 0xFF; ++s2) {
            if (!isSjisLead(s1) || !isSjisTrail(s2))
                continue;
            const unsigned char sjis[2] = {static_cast<unsigned char>(s1),
                                           static_cast<unsigned char>(s2)};
            unsigned char pair[2] = {sjis[0], sjis[1]};
            SjisToJis(pair);
            JisToSjis(pair);
            ASSERT_EQ(hex(pair), hex(sjis));
            ++codes;
        }
    }
    // Guards the loop itself: a filter that skipped too much would leave the comparisons passing
    // on fewer pairs.
    EXPECT_EQ(codes, 60 * 188);
}

// Every byte value is defined input; under UBSan this walks all 65,536 pairs
// through both functions for overflow or shift faults.
TEST(JisArithmetic, EveryPairIsDefinedInput) {
    for (int a = 0; a <= 0xFF; ++a) {
        for (int b = 0; b <= 0xFF; ++b) {
            unsigned char toJis[2] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
            // Copied before SjisToJis overwrites toJis, so both functions start from the same
            // input. The loop expects no particular result; it only has to run.
            unsigned char toSjis[2] = {toJis[0], toJis[1]};
            SjisToJis(toJis);
            JisToSjis(toSjis);
        }
    }
    unsigned char pair[2] = {0xFF, 0xFF};
    JisToSjis(pair); // (0xFF + 1) wraps to 0 before it is halved
    EXPECT_EQ(hex(pair), "B0 1E");
}

// The tables the converters use in place of the arithmetic give what it
// gives, over every pair each of them answers for.
TEST(JisTables, AgreeWithTheArithmetic) {
    for (int a = 0; a <= 0xFF; ++a) {
        for (int b = 0; b <= 0xFF; ++b) {
            const unsigned char in[2] = {static_cast<unsigned char>(a),
                                         static_cast<unsigned char>(b)};
            // The arithmetic needs a copy to overwrite, while the table functions take the two
            // bytes and write to a separate array.
            unsigned char arithmetic[2] = {in[0], in[1]}, table[2];
            SjisToJis(arithmetic);
            nelkaconv::SjisToJisByTable(in[0], in[1], table);
            ASSERT_EQ(hex(table), hex(arithmetic)) << "SjisToJis of " << hex(in);
            // Jis7ToSjis is compared only where both bytes are below 0x80, 128 * 128 pairs; a
            // caller must not count on it beyond that.
            if (a < 0x80 && b < 0x80) {
                unsigned char back[2] = {in[0], in[1]};
                JisToSjis(back);
                nelkaconv::Jis7ToSjis(in[0], in[1], table);
                ASSERT_EQ(hex(table), hex(back)) << "JisToSjis of " << hex(in);
            }
        }
    }
}

} // namespace
