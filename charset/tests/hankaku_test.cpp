#include "encodings/hankaku.h"
#include "hex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nelkaconv::HankakuToZenkaku;

using harness::hex;

TEST(HankakuToZenkaku, KnownCodes) {
    struct {
        unsigned char in[2];
        unsigned char out[2];
        int result;
    } const cases[] = {
        {{0xB1, 0x00}, {0x83, 0x41}, 1}, // a
        {{0xB1, 0x5E}, {0x83, 0x41}, 1}, // a; 0x5E is the 7-bit mark, not 8-bit
        {{0xB6, 0xDE}, {0x83, 0x4B}, 2}, // ga
        {{0xCA, 0xDE}, {0x83, 0x6F}, 2}, // ba
        {{0xCA, 0xDF}, {0x83, 0x70}, 2}, // pa
        {{0xB1, 0xDE}, {0x83, 0x41}, 2}, // a; the mark is dropped
        {{0xB3, 0xDE}, {0x83, 0x45}, 2}, // u, not vu
        {{0xB0, 0xDF}, {0x81, 0x5B}, 2}, // long vowel mark; the mark is dropped
        {{0xDE, 0xDE}, {0x81, 0x4A}, 2}, // spacing voiced mark; the second is dropped
        {{0xA0, 0x41}, {0x81, 0x40}, 1}, // full-width space
        {{0xC4, 0xDF}, {0x83, 0x67}, 2}, // to has no semi-voiced form
        {{0xCE, 0xDF}, {0x83, 0x7C}, 2}, // po
    };
    for (const auto &c : cases) {
        unsigned char pair[2] = {c.in[0], c.in[1]};
        EXPECT_EQ(HankakuToZenkaku(pair), c.result) << hex(c.in);
        EXPECT_EQ(hex(pair), hex(c.out)) << "from " << hex(c.in);
    }
}

// A byte with no row (outside 0xA0-0xDF, which only malformed ISO-2022-JP
// katakana input produces) becomes the geta mark and follows the mark rule.
TEST(HankakuToZenkaku, ByteWithoutRowGivesGetaMark) {
    for (int b = 0; b <= 0xFF; ++b) {
        if (b >= 0xA0 && b <= 0xDF)
            continue;
        for (int next : {0x00, 0x41, 0xB1, 0xDE, 0xDF}) {
            unsigned char pair[2] = {static_cast<unsigned char>(b),
                                     static_cast<unsigned char>(next)};
            const int result = HankakuToZenkaku(pair);
            EXPECT_EQ(hex(pair), "81 AC") << std::hex << b << " " << next;
            EXPECT_EQ(result, next == 0xDE || next == 0xDF ? 2 : 1) << std::hex << b << " " << next;
        }
    }
}

} // namespace
