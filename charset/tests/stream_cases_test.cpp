// Hand-picked conversions with their exact bytes, results and carried state,
// one row per object: each row's calls go to one freshly made object in turn.
#include "stream_harness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using harness::fromHex;
using harness::hex;

// Far more room than the output of each row that uses it, so such a row's calls end because the
// input ran out and not because of the output-space stop.
constexpr int Large = 256;
// Outside 0..255, so it cannot be confused with an expected byte value, zero included.
constexpr int Any = -1; // a state byte the row does not check

// One Convert call: input and expected output as hex text, the output without its terminating
// zero. A step holds just what that call is given, so after an early stop the next step must
// repeat the bytes left over. IsoStopResumesWithTheHeldRest takes 2 of its 4 bytes, then passes 96
// 7B again.
struct Step {
    const char *in;
    const char *out;
    // Counts every byte taken from the input, also one that is only held for later: "41 93" into
    // EUC-JP consumes 2 while only 41 comes out.
    int consumed;
    // Zero means nothing is held. Output rows hold a Shift_JIS lead byte as it came, such as 0x93.
    // EUC-JP input holds a first byte without its high bit, C6 as 0x46, but keeps 8E as 0x8E;
    // ISO-2022-JP input can hold the escape byte 0x1B.
    int pending = Any; // state[0] afterwards
    // Checked by ISO-2022-JP input rows: 2 after ESC $ B, 1 after shift-out (0E), 0 after ESC ( B
    // or shift-in (0F). Being the last field, it needs a value for pending before it, so a row
    // that checks the mode alone writes Any there.
    int mode = Any;    // state[3] afterwards
};

// The table rows are brace lists without field names, so the order of these fields must stay in
// step with them.
struct StreamCase {
    // Becomes part of the GoogleTest name through harness::caseName, so it may hold only letters,
    // digits and underscores and must be unique within its table.
    const char *name;
    NelkaCharset charset;
    // The sense turns with the direction. On ISO-2022-JP output true keeps half-width katakana and
    // false widens them; on ISO-2022-JP input true widens and false keeps. EUC-JP output gives the
    // same bytes either way.
    bool hankakuKana;
    // Includes the terminator. The output rows fit a rule that another character is taken only
    // while at least 12 bytes are free. EucKanji14 has 12 left after one two-byte character and
    // takes a second, then stops with 10 left. IsoKanji16 has 11 left after its escape and first
    // character, so it stops there, while IsoKanji17 has 12 and goes on.
    int dstSize;
    std::vector<Step> steps;
};

// GoogleTest prints a failing parameter with this operator, found because it shares the struct's
// namespace; without it the report would show the object's raw bytes.
std::ostream &operator<<(std::ostream &os, const StreamCase &c) {
    return os << c.name;
}

// Plays a row's steps on a single object, so whatever one call holds back reaches the next. The
// checks are non-fatal: after a mismatch the later steps still run, and their failures may only
// follow from the first.
template <class Probe> void run(const StreamCase &c) {
    Probe stream;
    // Set once before the first call, so one flag value governs the whole row.
    stream.EnableHankakuKana(c.hankakuKana);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step &step = c.steps[i];
        // Adds the call's number, counted from 1, and its input to each failure in this pass,
        // including those raised inside harness::convert.
        SCOPED_TRACE("call " + std::to_string(i + 1) + " on " + step.in);
        // Also checks the calling contract, so a row can fail here even when its bytes agree. An
        // empty step passes a null pointer with length 0.
        const harness::Call call = harness::convert(stream, fromHex(step.in), c.charset, c.dstSize);
        // Both sides pass through hex, so a mismatch is reported as readable byte text, zero bytes
        // included.
        EXPECT_EQ(hex(call.output), hex(fromHex(step.out)));
        EXPECT_EQ(call.consumed, step.consumed);
        if (step.pending != Any) {
            EXPECT_EQ(stream.Pending(), step.pending);
        }
        if (step.mode != Any) {
            EXPECT_EQ(stream.Mode(), step.mode);
        }
    }
}

const NelkaCharset Euc = CharsetEucJp, Iso = CharsetIso2022jp, Sjis = CharsetShiftJis;

class OutputCases : public testing::TestWithParam<StreamCase> {};
// Shift_JIS 93 FA is the JIS pair 46 7C. EUC-JP sets both high bits, giving C6 FC; ISO-2022-JP
// puts 46 7C between 1B 24 42 and 1B 28 42. Each ISO-2022-JP call returns to ASCII before it ends,
// which is why IsoSecondKanjiAcrossCalls expects the kanji escape again in its second call.
TEST_P(OutputCases, Converts) {
    run<harness::OutProbe>(GetParam());
}

// One row a line; clang-format honours only a bare marker.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CharsetStreamOut, OutputCases,
    testing::ValuesIn(std::vector<StreamCase>{
        {"IsoKanjiThenAscii", Iso, false, Large, {{"93 FA 96 7B 41", "1B 24 42 46 7C 4B 5C 1B 28 42 41", 5}}},
        {"EucKanji", Euc, false, Large, {{"93 FA 96 7B", "C6 FC CB DC", 4}}},
        {"EucKanaWithMark", Euc, false, Large, {{"B6 DE", "8E B6 8E DE", 2}}},
        {"EucKanaWithMarkIgnoresFlag", Euc, true, Large, {{"B6 DE", "8E B6 8E DE", 2}}},
        {"IsoKanaWidenedJoinsMark", Iso, false, Large, {{"B6 DE", "1B 24 42 25 2C 1B 28 42", 2}}},
        {"IsoKanaKeptHalfWidth", Iso, true, Large, {{"B6 DE", "1B 28 49 36 5E 1B 28 42", 2}}},
        {"IsoKanaStraightToKanji", Iso, true, Large, {{"B1 41 B2 93 FA", "1B 28 49 31 1B 28 42 41 1B 28 49 32 1B 24 42 46 7C 1B 28 42", 5}}},
        {"IsoA0WidensToFullWidthSpace", Iso, false, Large, {{"A0 41", "1B 24 42 21 21 1B 28 42 41", 2}}},
        {"IsoWidenedKanaRunStaysInKanji", Iso, false, Large, {{"B1 B2 B3", "1B 24 42 25 22 25 24 25 26 1B 28 42", 3}}},
        {"IsoCrLfReturnsToAscii", Iso, false, Large, {{"93 FA 0D 0A 96 7B", "1B 24 42 46 7C 1B 28 42 0D 0A 1B 24 42 4B 5C 1B 28 42", 6}}},
        {"IsoLeadByteAcrossCalls", Iso, false, Large, {{"41 93", "41", 2, 0x93}, {"FA 42", "1B 24 42 46 7C 1B 28 42 42", 2, 0}}},
        {"IsoSecondKanjiAcrossCalls", Iso, false, Large, {{"93 FA 96", "1B 24 42 46 7C 1B 28 42", 3, 0x96}, {"7B", "1B 24 42 4B 5C 1B 28 42", 1, 0}}},
        {"EucLeadByteAcrossCalls", Euc, false, Large, {{"41 93", "41", 2, 0x93}, {"FA", "C6 FC", 1, 0}}},
        {"EmptyCallKeepsLeadByte", Euc, false, Large, {{"93", "", 1, 0x93}, {"", "", 0, 0x93}, {"FA", "C6 FC", 1, 0}}},
        {"AnyByteCompletesALeadByte", Euc, false, Large, {{"93 00 41", "C5 E1 41", 3}}},
        {"IsoBytesOutsideEveryRangePassInAscii", Iso, false, Large, {{"80 FD FF", "80 FD FF", 3}}},
        {"EucBytesOutsideEveryRangePass", Euc, false, Large, {{"80 FD FF", "80 FD FF", 3}}},
        // The output-space stop: one, two, three ASCII bytes for 12, 13, 14.
        {"Sjis12", Sjis, false, 12, {{"41 42 43 44 45", "41", 1}}},
        {"Sjis13", Sjis, false, 13, {{"41 42 43 44 45", "41 42", 2}}},
        {"Sjis14", Sjis, false, 14, {{"41 42 43 44 45", "41 42 43", 3}}},
        {"Euc12", Euc, false, 12, {{"41 42 43 44 45", "41", 1}}},
        {"Euc13", Euc, false, 13, {{"41 42 43 44 45", "41 42", 2}}},
        {"Euc14", Euc, false, 14, {{"41 42 43 44 45", "41 42 43", 3}}},
        {"Iso12", Iso, false, 12, {{"41 42 43 44 45", "41", 1}}},
        {"Iso13", Iso, false, 13, {{"41 42 43 44 45", "41 42", 2}}},
        {"Iso14", Iso, false, 14, {{"41 42 43 44 45", "41 42 43", 3}}},
        {"SjisKanji12", Sjis, false, 12, {{"93 FA 96 7B 8C EA", "93 FA", 2}}},
        {"EucKanji12", Euc, false, 12, {{"93 FA 96 7B 8C EA", "C6 FC", 2}}},
        {"EucKanji14", Euc, false, 14, {{"93 FA 96 7B 8C EA", "C6 FC CB DC", 4}}},
        {"EucKanji16", Euc, false, 16, {{"93 FA 96 7B 8C EA", "C6 FC CB DC B8 EC", 6}}},
        {"IsoKanji12", Iso, false, 12, {{"93 FA 96 7B 8C EA", "1B 24 42 46 7C 1B 28 42", 2}}},
        {"IsoKanji16", Iso, false, 16, {{"93 FA 96 7B 8C EA", "1B 24 42 46 7C 1B 28 42", 2}}},
        {"IsoKanji17", Iso, false, 17, {{"93 FA 96 7B 8C EA", "1B 24 42 46 7C 4B 5C 1B 28 42", 4}}},
        {"IsoKanji18", Iso, false, 18, {{"93 FA 96 7B 8C EA", "1B 24 42 46 7C 4B 5C 1B 28 42", 4}}},
        {"IsoStopResumesWithTheHeldRest", Iso, false, 12, {{"93 FA 96 7B", "1B 24 42 46 7C 1B 28 42", 2}, {"96 7B", "1B 24 42 4B 5C 1B 28 42", 2}}},
        {"DispatchEuc", CharsetEucJp, false, Large, {{"93 FA B1", "C6 FC 8E B1", 3}}},
        {"DispatchIso", CharsetIso2022jp, false, Large, {{"93 FA B1", "1B 24 42 46 7C 25 22 1B 28 42", 3}}},
        {"DispatchShiftJis", CharsetShiftJis, false, Large, {{"93 FA B1", "93 FA B1", 3}}},
        {"DispatchUsAscii", CharsetUsAscii, false, Large, {{"93 FA B1", "93 FA B1", 3}}},
        {"DispatchIso8859", CharsetIso8859, false, Large, {{"93 FA B1", "93 FA B1", 3}}},
        {"DispatchUndetermined", CharsetUndetermined, false, Large, {{"93 FA B1", "93 FA B1", 3}}},
        {"DispatchOutsideTheEnumeration", static_cast<NelkaCharset>(6), false, Large, {{"93 FA B1", "93 FA B1", 3}}},
        // A lead byte that ends the input is copied alone and counted: nothing is
        // read past the input, nothing is held, nothing is lost.
        {"SjisFinalLeadByteGoesAlone", Sjis, false, Large, {{"41 93", "41 93", 2, 0}, {"FA", "FA", 1, 0}}},
        // A katakana to be widened that ends the input goes alone; its mark in
        // the next call is a spacing mark of its own.
        {"IsoFinalKanaWidenedAlone", Iso, false, Large, {{"B6", "1B 24 42 25 2B 1B 28 42", 1}, {"DE", "1B 24 42 21 2B 1B 28 42", 1}}},
        {"ZeroBytesConvertLikeAnyOther", Iso, false, Large, {{"00 93 FA 00", "00 1B 24 42 46 7C 1B 28 42 00", 4}}},
    }),
    harness::caseName<StreamCase>);
// clang-format on

class InputCases : public testing::TestWithParam<StreamCase> {};
// The opposite direction with the same runner: C6 FC loses its high bits to become 46 7C and comes
// out as 93 FA. An escape or shift yields no output but still counts as consumed, so consumed can
// be well above the output length.
TEST_P(InputCases, Converts) {
    run<harness::InProbe>(GetParam());
}

// One row a line; clang-format honours only a bare marker.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CharsetStreamIn, InputCases,
    testing::ValuesIn(std::vector<StreamCase>{
        {"EucKanjiKanaAscii", Euc, false, Large, {{"C6 FC 8E B1 41", "93 FA B1 41", 5}}},
        {"EucAcrossThreeCalls", Euc, false, Large, {{"C6", "", 1, 0x46}, {"FC 8E", "93 FA", 2, 0x8E}, {"B1", "B1", 1, 0}}},
        {"EucSs2DropsPendingFirstByte", Euc, false, Large, {{"C6 8E B1", "B1", 3}}},
        {"EucSs3PassesAsAByte", Euc, false, Large, {{"8F 80", "8F 80", 2}}},
        {"EucLowByteCompletesAPair", Euc, false, Large, {{"C6 41", "93 BF", 2}}},
        {"EucA0AndFFAreFirstBytes", Euc, false, Large, {{"A0 A1 FF A1", "80 9F F0 40", 4}}},
        {"Iso", Iso, false, Large, {{"1B 24 42 46 7C 1B 28 42 41", "93 FA 41", 9, Any, 0}}},
        {"IsoOldKanjiAndRoman", Iso, false, Large, {{"1B 24 40 46 7C 1B 28 4A 41", "93 FA 41", 9, Any, 0}}},
        {"IsoModeAcrossFourCalls", Iso, false, Large, {{"1B 24", "", 2, 0x1B}, {"42 46 7C", "93 FA", 3, 0, 2}, {"46", "", 1, 0x46, 2}, {"7C", "93 FA", 1, 0, 2}}},
        {"IsoKanaDeliveredHalfWidth", Iso, false, Large, {{"1B 28 49 36 5E 31 1B 28 42", "B6 DE B1", 9}}},
        {"IsoKanaWidenedJoinsMark", Iso, true, Large, {{"1B 28 49 36 5E 31 1B 28 42", "83 4B 83 41", 9}}},
        {"IsoShiftOutShiftIn", Iso, false, Large, {{"0E 31 0F 41", "B1 41", 4, Any, 0}}},
        {"IsoSoAfterSiIsAsciiData", Iso, false, Large, {{"0F 0E 31", "0E 31", 3, Any, 0}}},
        {"IsoSecondSoIsKanaData", Iso, false, Large, {{"0E 0E 31", "8E B1", 3, Any, 1}}},
        {"IsoUnknownSequencesDropped", Iso, false, Large, {{"1B 24 28 44 41 1B 24 41 42 1B 28 48 43", "44 41 42 43", 13, 0, 0}}},
        {"IsoEscRestartsASequence", Iso, false, Large, {{"1B 24 1B 24 42 46 7C", "93 FA", 7}}},
        {"IsoEscDropsPendingFirstByte", Iso, false, Large, {{"1B 24 42 46 1B 28 42 41", "41", 8}}},
        {"IsoCallEndsAfterFinalShift", Iso, false, Large, {{"41 0E", "41", 2, Any, 1}}},
        {"IsoKanaModeTakesLineEnds", Iso, false, Large, {{"0E 31 0D 0A", "B1 8D 8A", 4}}},
        {"IsoZeroFirstByteHasNoEffect", Iso, false, Large, {{"1B 24 42 00 46 7C", "93 FA", 6, 0}}},
        {"IsoStopHoldsTheEscape", Iso, false, 12, {{"41 1B 24 42 46 7C", "41", 2, 0x1B}, {"24 42 46 7C", "93 FA", 4, 0, 2}}},
        {"IsoStopBeforeNextFirstByte", Iso, false, 12, {{"1B 24 42 46 7C 46 7C 46 7C 46 7C 46 7C 46 7C 46 7C 46 7C", "93 FA", 5}}},
        {"Euc12", Euc, false, 12, {{"41 42 43 44 45", "41", 1}}},
        {"Iso12", Iso, false, 12, {{"41 42 43 44 45", "41", 1}}},
        {"EucKanji12", Euc, false, 12, {{"C6 FC CB DC B8 EC", "93 FA", 2}}},
        {"EucKanji14", Euc, false, 14, {{"C6 FC CB DC B8 EC", "93 FA 96 7B", 4}}},
        {"EucKanji16", Euc, false, 16, {{"C6 FC CB DC B8 EC", "93 FA 96 7B 8C EA", 6}}},
        {"DispatchEuc", CharsetEucJp, false, Large, {{"C6 FC 1B 24 42 46 7C", "93 FA 1B 24 42 46 7C", 7}}},
        {"DispatchIso", CharsetIso2022jp, false, Large, {{"C6 FC 1B 24 42 46 7C", "C6 FC 93 FA", 7}}},
        {"DispatchShiftJis", CharsetShiftJis, false, Large, {{"C6 FC 1B 24 42 46 7C", "C6 FC 1B 24 42 46 7C", 7}}},
        {"DispatchUndetermined", CharsetUndetermined, false, Large, {{"C6 FC 1B 24 42 46 7C", "C6 FC 1B 24 42 46 7C", 7}}},
        {"DispatchOutsideTheEnumeration", static_cast<NelkaCharset>(-1), false, Large, {{"C6 FC 1B 24 42 46 7C", "C6 FC 1B 24 42 46 7C", 7}}},
        // A katakana to be widened that ends the input goes alone; the mark that
        // opens the next call becomes the spacing mark.
        {"IsoFinalKanaWidenedAlone", Iso, true, Large, {{"1B 28 49 36", "83 4A", 4}, {"5E", "81 4A", 1}}},
        // A katakana-mode byte with no katakana becomes the geta mark.
        {"IsoWidenedNonKanaByte", Iso, true, Large, {{"0E 60 0F", "81 AC", 3}}},
    }),
    harness::caseName<StreamCase>);
// clang-format on

// Code page 932's lead bytes on every system: under Wine this runs with the
// ANSI code page 1252, where the platform's own test knows no lead bytes.
TEST(LeadBytes, AreCodePage932sOnEverySystem) {
    // An int counter, because an unsigned char could never exceed 0xFF and the loop would not end.
    for (int b = 0; b <= 0xFF; ++b) {
        // A new object for each value, so no state from one byte can affect the next.
        CharsetStreamOut stream;
        // The second byte is what makes a lead byte visible: a lead byte that ends the input is
        // copied alone and consumes 1, just like a single byte. With 41 behind it, 81 consumes 2
        // and B1 consumes 1.
        const harness::Bytes input = {static_cast<char>(b), 0x41};
        // The gap from A0 to DF holds the half-width katakana, which are single bytes; 80, A0 and
        // FD to FF also stand alone.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        // At dstSize 12 a call takes exactly one character.
        EXPECT_EQ(harness::convert(stream, input, CharsetShiftJis, 12).consumed, lead ? 2 : 1)
            << std::hex << b;
    }
}

// A copy carries the conversion in progress, flag included.
TEST(CharsetStreamCopy, ContinuesTheConversion) {
    CharsetStreamOut original;
    // Makes the copied flag visible in the output: with it B1 stays half-width as 31 after 1B 28
    // 49, without it B1 would be widened to 25 22.
    original.EnableHankakuKana(true);
    // Leaves 93 held, so each object below can produce 46 7C from FA only if it has that byte.
    harness::convert(original, fromHex("41 93"), CharsetIso2022jp, Large);
    CharsetStreamOut copied(original);
    CharsetStreamOut assigned;
    // A statement of its own, so that copy assignment is tested; an initialiser on the declaration
    // would call the copy constructor again.
    assigned = original;
    // The original converts first and so uses up its held byte; the copies must still have theirs.
    // Pointers keep the list from making further copies.
    for (CharsetStreamOut *stream : {&original, &copied, &assigned})
        EXPECT_EQ(hex(harness::convert(*stream, fromHex("FA B1"), CharsetIso2022jp, Large).output),
                  "1B 24 42 46 7C 1B 28 49 31 1B 28 42");

    harness::InProbe in;
    // Stops inside a character, with kanji mode set and 46 held, so two separate pieces of state
    // have to be copied.
    harness::convert(in, fromHex("1B 24 42 46"), CharsetIso2022jp, Large);
    harness::InProbe inCopy;
    // The cast selects the assignment of CharsetStreamIn itself, not that of the probe built on
    // it.
    static_cast<CharsetStreamIn &>(inCopy) = in;
    // The explicit length of 4 compares every state byte; a plain C string would end at the first
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(inCopy.State()), 4),
              std::string(reinterpret_cast<const char *>(in.State()), 4));
    // 7C gives 93 FA only if both the mode and the held 46 came across.
    EXPECT_EQ(hex(harness::convert(inCopy, fromHex("7C"), CharsetIso2022jp, Large).output),
              "93 FA");
}

// The shared state bytes carry a pending character into a call for another
// charset.
TEST(CharsetStreamState, IsSharedByEveryConverter) {
    CharsetStreamOut stream;
    // The lead byte is consumed and held, so nothing is written yet.
    EXPECT_EQ(harness::convert(stream, fromHex("93"), CharsetEucJp, Large).output, "");
    // Changing the charset between calls does not clear the held byte: 93 from the EUC-JP call
    // pairs with FA here and comes out in ISO-2022-JP form.
    EXPECT_EQ(hex(harness::convert(stream, fromHex("FA"), CharsetIso2022jp, Large).output),
              "1B 24 42 46 7C 1B 28 42");
}

TEST(PendingInputBytes, CountsWhatATextEndingHereWouldDrop) {
    struct {
        const char *in;
        NelkaCharset charset;
        // Bytes consumed but not yet turned into text or a finished escape. ESC $ counts 2, and
        // the closing B brings it to 0. Shift_JIS input holds nothing, so its lone 93 has already
        // been copied out.
        int pending;
    } const inCases[] = {
        {"C6 FC", CharsetEucJp, 0},
        {"C6", CharsetEucJp, 1},
        {"41 8E", CharsetEucJp, 1},
        {"1B", CharsetIso2022jp, 1},
        {"1B 24", CharsetIso2022jp, 2},
        {"1B 24 42", CharsetIso2022jp, 0},
        {"1B 24 42 46", CharsetIso2022jp, 1},
        {"1B 24 42 46 0F", CharsetIso2022jp, 0}, // SI cut the character off
        {"1B 24 42 46 7C", CharsetIso2022jp, 0},
        {"93", CharsetShiftJis, 0},
    };
    // The rows share one test, so the input text is added to the message to tell which row failed.
    for (const auto &c : inCases) {
        CharsetStreamIn stream;
        harness::convert(stream, fromHex(c.in), c.charset, Large);
        EXPECT_EQ(stream.PendingInputBytes(c.charset), c.pending) << c.in;
    }
    // The output object is asked without a charset: 93 counts as 1 for either target, and FA
    // completes it and brings the count back to 0.
    for (NelkaCharset charset : {CharsetEucJp, CharsetIso2022jp}) {
        CharsetStreamOut stream;
        harness::convert(stream, fromHex("41 93"), charset, Large);
        EXPECT_EQ(stream.PendingInputBytes(), 1);
        harness::convert(stream, fromHex("FA"), charset, Large);
        EXPECT_EQ(stream.PendingInputBytes(), 0);
    }
}

// The count written tells a converted zero byte from the terminator, and the
// overload without it converts alike.
TEST(ConvertWritten, CountsZeroBytesInTheOutput) {
    // One zero lies inside the text and one at its end, where it stands right before the
    // terminator.
    const harness::Bytes input = fromHex("41 00 93 FA 00");
    // Two objects, so both forms of the call start from the same fresh state.
    CharsetStreamOut withCount, without;
    unsigned char dst[64];
    // Not a possible count; the comparisons below rely on the call having replaced it.
    int written = -1;
    EXPECT_EQ(withCount.Convert(harness::data(input), 5, dst, 64, CharsetEucJp, &written), 5);
    // Built from a pointer range so the zeros are kept; reading dst as a C string would stop after
    // 41.
    EXPECT_EQ(hex(harness::Bytes(dst, dst + written)), "41 00 C6 FC 00");
    unsigned char plain[64];
    EXPECT_EQ(without.Convert(harness::data(input), 5, plain, 64, CharsetEucJp), 5);
    // The second call reports no count, so the first call's is used for both. The extra byte takes
    // in the terminator: 5 bytes of text and 1 zero.
    EXPECT_EQ(harness::Bytes(plain, plain + written + 1), harness::Bytes(dst, dst + written + 1));
    // A null pointer is accepted where no count is wanted. The input ended on a whole character,
    // so the object holds nothing over from its first call.
    EXPECT_EQ(withCount.Convert(harness::data(input), 5, dst, 64, CharsetEucJp, nullptr), 5);
}

// Hosts allocate the objects: their size is fixed for the 32-bit build.
static_assert(sizeof(void *) != 4 || sizeof(CharsetStreamOut) == 12, "32-bit layout");
// With pointers of another width the first operand is true and nothing is checked. In a 32-bit
// build, a member that changes the object's size stops compilation here.
static_assert(sizeof(void *) != 4 || sizeof(CharsetStreamIn) == 12, "32-bit layout");
// Hosts size their output buffers by the reserve: its value is fixed too.
static_assert(CharsetStream::OutputReserve == 12, "the output reserve");

} // namespace
