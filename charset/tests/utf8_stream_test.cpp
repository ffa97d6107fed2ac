// The UTF-8 converters through the exported API: hand-picked conversions
// with their exact bytes, held bytes and replacement counts; Unicode's
// examples of malformed input cut into maximal subparts; and the streaming
// properties, pieces of every size and a sequence cut at every position
// giving the text and the count of one call. The mapping itself is held to
// Python's cp932 codec over every input by cp932_codec_test.py.
#include "sample_text.h"
#include "stream_harness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace {

using harness::Bytes;
using harness::fromHex;
using harness::hex;

constexpr int Large = 256;

struct Step {
    const char *in;
    const char *out;
    int consumed;
    int pending;           // PendingInputBytes afterwards
    unsigned replacements; // ReplacementCount afterwards
};

struct Utf8Case {
    const char *name;
    NelkaCharset charset;
    int dstSize;
    std::vector<Step> steps;
};

std::ostream &operator<<(std::ostream &os, const Utf8Case &c) {
    return os << c.name;
}

// Each row's calls go to one freshly made object in turn.
template <class Stream> void run(const Utf8Case &c) {
    Stream stream;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step &step = c.steps[i];
        SCOPED_TRACE("call " + std::to_string(i + 1) + " on " + step.in);
        const harness::Call call = harness::convert(stream, fromHex(step.in), c.charset, c.dstSize);
        EXPECT_EQ(hex(call.output), hex(fromHex(step.out)));
        EXPECT_EQ(call.consumed, step.consumed);
        EXPECT_EQ(stream.PendingInputBytes(), step.pending);
        EXPECT_EQ(stream.ReplacementCount(), step.replacements);
    }
}

const NelkaCharset Utf8 = CharsetUtf8;

class Utf8OutCases : public testing::TestWithParam<Utf8Case> {};
TEST_P(Utf8OutCases, Convert) {
    run<CharsetStreamUtf8Out>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    ShiftJisToUtf8, Utf8OutCases,
    testing::Values(
        Utf8Case{"AsciiIsItself", Utf8, Large, {{"41 5C 7E 00 0A", "41 5C 7E 00 0A", 5, 0, 0}}},
        Utf8Case{"KanjiAndKatakana",
                 Utf8,
                 Large,
                 {{"93 FA 96 7B B1", "E6 97 A5 E6 9C AC EF BD B1", 5, 0, 0}}},
        // The codec's single bytes outside ASCII and JIS X 0201.
        Utf8Case{"OddSingleBytes",
                 Utf8,
                 Large,
                 {{"80 A0 FD FE FF", "C2 80 EF A3 B0 EF A3 B1 EF A3 B2 EF A3 B3", 5, 0, 0}}},
        Utf8Case{"NecAndIbmRows",
                 Utf8,
                 Large,
                 {{"87 40 FA 40 ED 40", "E2 91 A0 E2 85 B0 E7 BA 8A", 6, 0, 0}}},
        Utf8Case{"UserDefinedArea", Utf8, Large, {{"F0 40 F9 FC", "EE 80 80 EE 9D 97", 4, 0, 0}}},
        // A pair the codec does not decode: its lead byte is the unit, and
        // the byte after it goes on, here as the lead byte of a pair.
        Utf8Case{"PairWithoutCharacter",
                 Utf8,
                 Large,
                 {{"85 40 85 81 40", "EF BF BD 40 EF BF BD E3 80 80", 5, 0, 2}}},
        Utf8Case{"LeadByteBeforeControl", Utf8, Large, {{"81 0A", "EF BF BD 0A", 2, 0, 1}}},
        Utf8Case{"LeadByteCutByPieceEnd",
                 Utf8,
                 Large,
                 {{"41 93", "41", 2, 1, 0}, {"FA 42", "E6 97 A5 42", 2, 0, 0}}},
        Utf8Case{"CutLeadByteWithoutPair",
                 Utf8,
                 Large,
                 {{"85", "", 1, 1, 0}, {"DF", "EF BF BD EF BE 9F", 1, 0, 1}}},
        // The output nears the reserve: the call stops between characters.
        Utf8Case{
            "StopsBetweenCharacters",
            Utf8,
            12,
            {{"93 FA 93 FA 93 FA", "E6 97 A5", 2, 0, 0}, {"93 FA 93 FA", "E6 97 A5", 2, 0, 0}}},
        // A lead byte without a pair is replaced only once the byte after it
        // passed the test: a chain of them stops too.
        Utf8Case{"StopsInAChainOfLeadBytes", Utf8, 12, {{"85 85 85 85 41", "EF BF BD", 2, 1, 1}}},
        Utf8Case{"OtherCharsetsPassShiftJis",
                 CharsetShiftJis,
                 Large,
                 {{"93 FA 85 40", "93 FA 85 40", 4, 0, 0}}}),
    harness::caseName<Utf8Case>);

class Utf8InCases : public testing::TestWithParam<Utf8Case> {};
TEST_P(Utf8InCases, Convert) {
    run<CharsetStreamUtf8In>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Utf8ToShiftJis, Utf8InCases,
    testing::Values(
        Utf8Case{"AsciiIsItself", Utf8, Large, {{"41 5C 7E 00 0A", "41 5C 7E 00 0A", 5, 0, 0}}},
        Utf8Case{"KanjiAndKatakana",
                 Utf8,
                 Large,
                 {{"E6 97 A5 E6 9C AC EF BD B1", "93 FA 96 7B B1", 9, 0, 0}}},
        Utf8Case{"OddSingleBytes", Utf8, Large, {{"C2 80 EF A3 B0 EF A3 B3", "80 A0 FF", 8, 0, 0}}},
        Utf8Case{"UserDefinedArea", Utf8, Large, {{"EE 80 80 EE 9D 97", "F0 40 F9 FC", 6, 0, 0}}},
        // The codec's forms one way only: wave dash, double vertical line,
        // minus sign.
        Utf8Case{"OneWayForms",
                 Utf8,
                 Large,
                 {{"E3 80 9C E2 80 96 E2 88 92", "81 60 81 61 81 7C", 9, 0, 0}}},
        // The yen sign, an emoji and a byte order mark have no form in code
        // page 932; a geta mark of the text is no replacement.
        Utf8Case{"NoShiftJisForm",
                 Utf8,
                 Large,
                 {{"C2 A5 F0 9F 98 80 EF BB BF E3 80 93", "81 AC 81 AC 81 AC 81 AC", 12, 0, 3}}},
        // Unicode's examples of maximal subparts (chapter 3, U+FFFD
        // substitution): non-shortest forms, surrogates, code points above
        // U+10FFFF, truncated sequences.
        Utf8Case{"Unicode38",
                 Utf8,
                 Large,
                 {{"61 F1 80 80 E1 80 C2 62 80 63 80 BF 64",
                   "61 81 AC 81 AC 81 AC 62 81 AC 63 81 AC 81 AC 64", 13, 0, 6}}},
        Utf8Case{"Unicode39NonShortestForms",
                 Utf8,
                 Large,
                 {{"C0 AF E0 80 BF F0 81 82 41",
                   "81 AC 81 AC 81 AC 81 AC 81 AC 81 AC 81 AC 81 AC 41", 9, 0, 8}}},
        Utf8Case{"Unicode310Surrogates",
                 Utf8,
                 Large,
                 {{"ED A0 80 ED BF BF ED AF 41",
                   "81 AC 81 AC 81 AC 81 AC 81 AC 81 AC 81 AC 81 AC 41", 9, 0, 8}}},
        Utf8Case{"Unicode311BeyondTheLastPlane",
                 Utf8,
                 Large,
                 {{"F4 91 92 93 FF 41 80 BF 42", "81 AC 81 AC 81 AC 81 AC 81 AC 41 81 AC 81 AC 42",
                   9, 0, 7}}},
        Utf8Case{"Unicode312Truncated",
                 Utf8,
                 Large,
                 {{"E1 80 E2 F0 91 92 F1 BF 41", "81 AC 81 AC 81 AC 81 AC 41", 9, 0, 4}}},
        Utf8Case{"SequenceCutByPieceEnds",
                 Utf8,
                 Large,
                 {{"41 F0", "41", 2, 1, 0},
                  {"9F", "", 1, 2, 0},
                  {"98", "", 1, 3, 0},
                  {"80 E3 81", "81 AC", 3, 2, 1},
                  {"82", "82 A0", 1, 0, 1}}},
        // The held start is a maximal subpart; the byte that breaks it
        // starts the next unit, in the same call.
        Utf8Case{"CutSequenceBroken",
                 Utf8,
                 Large,
                 {{"E3 81", "", 2, 2, 0},
                  {"41", "81 AC 41", 1, 0, 1},
                  {"E3", "", 1, 1, 1},
                  {"E3 81 82", "81 AC 82 A0", 3, 0, 2},
                  {"F4", "", 1, 1, 2},
                  {"90", "81 AC 81 AC", 1, 0, 4}}},
        Utf8Case{"StopsBetweenCharacters",
                 Utf8,
                 12,
                 {{"E6 97 A5 E6 97 A5", "93 FA", 3, 0, 0}, {"E6 97 A5", "93 FA", 3, 0, 0}}},
        Utf8Case{"StopsInAChainOfBrokenSequences",
                 Utf8,
                 12,
                 {{"E3 C2 E3 C2 E3 C2 41", "81 AC", 2, 1, 1}}},
        Utf8Case{"OtherCharsetsPassShiftJis",
                 CharsetEucJp,
                 Large,
                 {{"E3 81 82 41", "E3 81 82 41", 4, 0, 0}}}),
    harness::caseName<Utf8Case>);

// A copy takes the held bytes and the count along.
TEST(Utf8Streams, CopyCarriesHeldBytesAndCount) {
    CharsetStreamUtf8In in;
    harness::convert(in, fromHex("FF E3 81"), CharsetUtf8, Large);
    CharsetStreamUtf8In copy(in);
    EXPECT_EQ(copy.PendingInputBytes(), 2);
    EXPECT_EQ(copy.ReplacementCount(), 1u);
    EXPECT_EQ(hex(harness::convert(copy, fromHex("82"), CharsetUtf8, Large).output), "82 A0");

    CharsetStreamUtf8Out out;
    harness::convert(out, fromHex("85 41 93"), CharsetUtf8, Large);
    CharsetStreamUtf8Out assigned;
    assigned = out;
    EXPECT_EQ(assigned.PendingInputBytes(), 1);
    EXPECT_EQ(assigned.ReplacementCount(), 1u);
    EXPECT_EQ(hex(harness::convert(assigned, fromHex("FA"), CharsetUtf8, Large).output),
              "E6 97 A5");
}

// Shift_JIS with every kind of unit: ASCII, pairs, katakana, the codec's odd
// single bytes and pairs it does not decode.
Bytes shiftJisText() {
    return sample::mixed(5, 3000, true) +
           harness::fromHex("80 A0 FD FE FF 85 40 81 0A F0 40 ED 40") +
           sample::mixed(6, 1000, true);
}

// UTF-8 with sequences of every length, malformed stretches and code points
// without a Shift_JIS form.
Bytes utf8Text() {
    const Bytes valid =
        harness::convertWhole<CharsetStreamUtf8Out>(shiftJisText(), CharsetUtf8, false);
    return valid.substr(0, 2000) +
           fromHex(
               "F0 9F 98 80 C2 A5 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64 ED A0 80 F4 90 80 80") +
           valid.substr(2000);
}

template <class Stream> void checkPieceSizes(const Bytes &input) {
    Stream whole;
    const Bytes expected = harness::convertWhole(whole, input, CharsetUtf8);
    ASSERT_GT(whole.ReplacementCount(), 0u);
    std::mt19937 rng(11);
    for (std::size_t size : harness::pieceSizes()) {
        Stream stream;
        const Bytes pieces = harness::convertInPieces(stream, input, CharsetUtf8, size, rng);
        ASSERT_EQ(hex(pieces), hex(expected)) << "pieces of " << size;
        ASSERT_EQ(stream.ReplacementCount(), whole.ReplacementCount()) << "pieces of " << size;
    }
}

TEST(Utf8Streams, PiecesOfEverySizeGiveOneCallsText) {
    checkPieceSizes<CharsetStreamUtf8Out>(shiftJisText());
    checkPieceSizes<CharsetStreamUtf8In>(utf8Text());
}

// Two pieces, cut at every position of a text of short units: every
// sequence and pair is cut at each of its bytes.
template <class Stream> void checkCuts(const Bytes &input) {
    Stream whole;
    const Bytes expected = harness::convertWhole(whole, input, CharsetUtf8);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        Stream stream;
        Bytes output = harness::convertWhole(stream, input.substr(0, cut), CharsetUtf8);
        output += harness::convertWhole(stream, input.substr(cut), CharsetUtf8);
        ASSERT_EQ(hex(output), hex(expected)) << "cut at " << cut;
        ASSERT_EQ(stream.ReplacementCount(), whole.ReplacementCount()) << "cut at " << cut;
        ASSERT_EQ(stream.PendingInputBytes(), 0) << "cut at " << cut;
    }
}

TEST(Utf8Streams, ASequenceCutAnywhereGivesOneCallsText) {
    checkCuts<CharsetStreamUtf8Out>(fromHex("41 93 FA B1 85 40 80 F0 40 81 81 FF 87 40 0A"));
    checkCuts<CharsetStreamUtf8In>(fromHex("41 C2 A7 E6 97 A5 F0 9F 98 80 EF BD B1 E3 81 41 "
                                           "F4 90 80 E0 80 ED A0 80 C2 80 EE 9D 97 0A"));
}

// A block of mixed text, then fewer bytes than a block to the input's end:
// half-width katakana, which write a byte for each three. The bytes that a
// block writes past its output must be written over before the call ends.
TEST(Utf8Streams, NothingPastTheZeroChangesAfterABlock) {
    const Bytes block = fromHex("41 E3 81 82 42 43 E6 97 A5 20 E3 82 AB E3 82 BF 44 45 46 E4 "
                                "B8 80 47 0A E3 80 81 48 49 E3 81 99");
    for (int kana = 0; kana <= 40; ++kana) {
        Bytes text = block;
        for (int k = 0; k < kana; ++k)
            text += fromHex("EF BD B1");
        CharsetStreamUtf8In stream;
        harness::convertWhole(stream, text, CharsetUtf8);
        ASSERT_FALSE(testing::Test::HasFailure()) << kana << " katakana after the block";
    }
}

// Shift_JIS input: a block whose last characters are ASCII (whose forms'
// stores reach three bytes past them), then more text, into every output
// size: the room may end the untested steps right after the block.
TEST(Utf8Streams, NothingPastTheZeroChangesAfterAShiftJisBlock) {
    const Bytes block = fromHex("88 9F 82 A0 93 FA 96 7B 8C EA 41 83 4A 83 5E 8A BF 8E 9A 42 "
                                "81 41 88 EA 93 F1 8E 4F 8E 6C 61 62");
    for (const Bytes &after : {fromHex("63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74"),
                               fromHex("88 9F 88 9F 88 9F 88 9F 88 9F 88 9F 88 9F 88 9F 88 9F"),
                               fromHex("B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF C0 C1 C2")}) {
        const Bytes text = block + after;
        for (int dstSize = CharsetStream::OutputReserve;
             dstSize <= 3 * static_cast<int>(text.size()) + 8; ++dstSize) {
            CharsetStreamUtf8Out stream;
            harness::convert(stream, text, CharsetUtf8, dstSize);
            ASSERT_FALSE(testing::Test::HasFailure()) << "dstSize " << dstSize;
        }
    }
}

} // namespace
