// Properties that hold for every valid text: pieces of any size with output
// buffers of any size from the minimum up give the same text as one call, and
// the round trips through EUC-JP and ISO-2022-JP give the input back.
#include "sample_text.h"
#include "stream_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using harness::Bytes;
using harness::hex;

Bytes isoToSjis(const Bytes &iso) {
    return harness::convertWhole<CharsetStreamIn>(iso, CharsetIso2022jp, false);
}

struct Direction {
    const char *name;
    bool output; // CharsetStreamOut, else CharsetStreamIn
    NelkaCharset charset;
    bool hankakuKana;
    // Piece boundaries change ISO-2022-JP output bytes (each call returns to
    // ASCII), not the text: compare it decoded.
    bool compareDecoded;
    Bytes input;
};

std::vector<Direction> directions() {
    const Bytes withKana = sample::mixed(1, 3000, true);
    // A widened katakana cannot join a mark in the next piece: where the text
    // is widened on the way, it holds none.
    const Bytes withoutKana = sample::mixed(2, 3000, false);
    const Bytes euc = harness::convertWhole<CharsetStreamOut>(withKana, CharsetEucJp, false);
    const Bytes isoKana =
        harness::convertWhole<CharsetStreamOut>(withKana, CharsetIso2022jp, true) +
        harness::fromHex("0E 31 32 0F 41 0D 0A 1B 24 40 46 7C 1B 28 4A 41 0D 0A");
    const Bytes isoKanji =
        harness::convertWhole<CharsetStreamOut>(withoutKana, CharsetIso2022jp, false);
    return {
        {"Sjis2Euc", true, CharsetEucJp, false, false, withKana},
        {"Sjis2Iso2022jpKeepingKana", true, CharsetIso2022jp, true, true, withKana},
        {"Sjis2Iso2022jpWidening", true, CharsetIso2022jp, false, true, withoutKana},
        {"ShiftJis2ShiftJisOut", true, CharsetShiftJis, false, false, withKana},
        {"Euc2Sjis", false, CharsetEucJp, false, false, euc},
        {"Iso2022jp2SjisHalfWidth", false, CharsetIso2022jp, false, false, isoKana},
        {"Iso2022jp2SjisWidening", false, CharsetIso2022jp, true, false, isoKanji},
        {"ShiftJis2ShiftJisIn", false, CharsetShiftJis, false, false, withKana},
    };
}

class PieceSizes : public testing::TestWithParam<Direction> {};

template <class Stream> void checkPieceSizes(const Direction &d) {
    const Bytes whole = harness::convertWhole<Stream>(d.input, d.charset, d.hankakuKana);
    const Bytes expected = d.compareDecoded ? isoToSjis(whole) : whole;
    std::mt19937 rng(7);
    for (std::size_t size : harness::pieceSizes()) {
        Stream stream;
        stream.EnableHankakuKana(d.hankakuKana);
        const Bytes pieces = harness::convertInPieces(stream, d.input, d.charset, size, rng);
        const Bytes actual = d.compareDecoded ? isoToSjis(pieces) : pieces;
        ASSERT_EQ(actual.size(), expected.size()) << "pieces of " << size;
        ASSERT_TRUE(actual == expected) << "pieces of " << size;
    }
}

TEST_P(PieceSizes, GiveTheTextOfOneCall) {
    if (GetParam().output)
        checkPieceSizes<CharsetStreamOut>(GetParam());
    else
        checkPieceSizes<CharsetStreamIn>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllConverters, PieceSizes, testing::ValuesIn(directions()),
                         [](const testing::TestParamInfo<Direction> &param) {
                             return param.param.name;
                         });

TEST(RoundTrip, ThroughEucJpOverAllOfJisX0208AndHalfWidthKana) {
    const Bytes text = sample::allJisX0208() + "\r\n" + sample::allHalfWidthKana();
    const Bytes euc = harness::convertWhole<CharsetStreamOut>(text, CharsetEucJp, false);
    EXPECT_TRUE(harness::convertWhole<CharsetStreamIn>(euc, CharsetEucJp, false) == text);
}

TEST(RoundTrip, ThroughIso2022jpKeepingHalfWidthKana) {
    const Bytes text = sample::allJisX0208() + "\r\n" + sample::allHalfWidthKana();
    const Bytes iso = harness::convertWhole<CharsetStreamOut>(text, CharsetIso2022jp, true);
    for (unsigned char c : iso)
        ASSERT_LT(c, 0x80) << "ISO-2022-JP is a 7-bit encoding";
    EXPECT_TRUE(isoToSjis(iso) == text);
}

// Widening on the way out (flag false) and on the way in (flag true) join the
// same marks into the same full-width characters.
TEST(RoundTrip, ThroughIso2022jpWideningKanaEitherWay) {
    const Bytes text =
        sample::allJisX0208() + "\r\n" + sample::allHalfWidthKana() + "\xB6\xDE\xCA\xDF";
    const Bytes widenedOut =
        isoToSjis(harness::convertWhole<CharsetStreamOut>(text, CharsetIso2022jp, false));
    const Bytes keptOut = harness::convertWhole<CharsetStreamOut>(text, CharsetIso2022jp, true);
    const Bytes widenedIn = harness::convertWhole<CharsetStreamIn>(keptOut, CharsetIso2022jp, true);
    EXPECT_EQ(hex(widenedOut.substr(widenedOut.size() - 4)), "83 4B 83 70"); // ga, pa
    EXPECT_TRUE(widenedOut == widenedIn);
    EXPECT_TRUE(widenedOut.compare(0, text.size() - 68, text, 0, text.size() - 68) == 0);
}

} // namespace
