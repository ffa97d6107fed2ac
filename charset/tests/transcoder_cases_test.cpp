// CharsetTranscoder on the inputs where the rules for malformed and
// unmappable input decide the answer: a lead byte before ASCII or a control,
// cut SS2 and SS3, escapes that are none, a line end inside a kanji run, lone
// surrogates, UTF-8 cut into maximal subparts (the Unicode standard's example
// for table 3-8 and the WHATWG Encoding Standard's), and the characters the
// mappings and the byte order mark decide. Each row's answer is what the
// reference codecs give (checked first, so that a row cannot drift from
// them); the library must give it in one call and cut at every position.
#include "tests/support/transcoder_driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

using harness::fromHex;
using transcoding::Bytes;

// One row of the table: a conversion, its input, and what has to come out. Input and output are
// hex text that fromHex turns into bytes. The offsets count input bytes from 0 and are -1 when
// there was no such problem.
struct Case {
    const char *name;
    NelkaEncoding from, to;
    int options;
    const char *input;
    const char *output; // Finish included
    // Counts marks, not damaged bytes: in Utf8Table3_8 the cut sequences F1 80 80, E1 80 and C2
    // count once each, and the stray 80, 80 and BF once each, which makes 6.
    unsigned malformed;
    long long firstMalformed;
    unsigned unmappable;
    // In UnmappableMarked the first character takes bytes 0 to 2, so the one without a form, E2 91
    // A0, is reported at 3, although only two bytes of output precede its mark.
    long long firstUnmappable;
    // Tells whether conversion halted at a problem. The tests read it between the conversion and
    // Finish, so a row must give the state at that moment.
    bool stopped; // before Finish
};

// GoogleTest finds this by the argument's type and prints the row's name in a failure; without it
// the message would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const Case &c) {
    return os << c.name;
}

constexpr NelkaEncoding Sjis = EncodingShiftJis, SjisJis = EncodingShiftJisJis, Euc = EncodingEucJp,
                        EucJis = EncodingEucJpJis, Iso = EncodingIso2022jp,
                        IsoJis = EncodingIso2022jpJis, Iso1 = EncodingIso2022jp1,
                        Utf8 = EncodingUtf8, Utf16LE = EncodingUtf16LE, Utf16 = EncodingUtf16;
constexpr int Stop = NelkaStopAtProblem, Question = NelkaUnmappableQuestion;

// The parameterised tests and TranscoderCopy all read this table, so a new row is tested
// everywhere at once. In LineEndInsideAPair the escape fills bytes 0 to 2 and the lead 30 stands
// at 3: the line end cuts the pair, giving the first mark, but leaves the kanji charset on, so the
// 41 after it is a second lead, cut by the end of the text. Hence 2 malformed, the first at 3.
const Case Cases[] = {
    // What the feature was asked for with.
    {"EucLeadBeforeSpace", Euc, Utf8, 0, "61 62 63 a4 20 78 0a", "61 62 63 EF BF BD 20 78 0A", 1, 3,
     0, -1, false},
    {"EucJisX0212", Euc, Utf8, 0, "8f b0 a1", "E4 B8 82", 0, -1, 0, -1, false},
    {"Utf8ToEucJisX0212", Utf8, Euc, 0, "C3 80", "8F AA A2", 0, -1, 0, -1, false},
    {"EucWaveDashMicrosoft", Euc, Utf8, 0, "a1 c1", "EF BD 9E", 0, -1, 0, -1, false},
    {"EucWaveDashJis", EucJis, Utf8, 0, "a1 c1", "E3 80 9C", 0, -1, 0, -1, false},
    {"Utf8Unchanged", Utf8, Utf8, 0,
     "E3 83 86 E3 82 B9 E3 83 88 20 F0 9F 98 80 20 63 61 66 C3 A9 20 C2 A5 31 30 30 20 C2 A9",
     "E3 83 86 E3 82 B9 E3 83 88 20 F0 9F 98 80 20 63 61 66 C3 A9 20 C2 A5 31 30 30 20 C2 A9", 0,
     -1, 0, -1, false},
    {"KanaGaJoined", Utf8, Iso, 0, "EF BD B6 EF BE 9E", "1B 24 42 25 2C 1B 28 42", 0, -1, 0, -1,
     false},
    {"KanaVuJoined", Utf8, Iso, 0, "EF BD B3 EF BE 9E", "1B 24 42 25 74 1B 28 42", 0, -1, 0, -1,
     false},
    {"SjisKanaGaVuJoined", Sjis, Iso, 0, "B6 DE B3 DE", "1B 24 42 25 2C 25 74 1B 28 42", 0, -1, 0,
     -1, false},
    {"KanaKeptWithTheOption", Sjis, Iso, NelkaHankakuKana, "B6 DE", "1B 28 49 36 5E 1B 28 42", 0,
     -1, 0, -1, false},
    // A lead byte alone: the byte after it that is no trail is decoded anew.
    {"SjisLeadBeforeSpace", Sjis, Utf8, 0, "81 20 41", "EF BF BD 20 41", 1, 0, 0, -1, false},
    {"SjisLeadBeforeLineEnd", Sjis, Utf8, 0, "E0 0A", "EF BF BD 0A", 1, 0, 0, -1, false},
    {"SjisLeadBeforeControl", SjisJis, Utf8, 0, "9F 0D 1B", "EF BF BD 0D 1B", 1, 0, 0, -1, false},
    {"SjisLeadOfNoRow", Sjis, Utf8, 0, "85 40", "EF BF BD 40", 1, 0, 0, -1, false},
    {"SjisLeadCutAtTheEnd", Sjis, Utf8, 0, "41 81", "41 EF BF BD", 1, 1, 0, -1, false},
    {"EucLeadBeforeControl", EucJis, Sjis, 0, "B0 09", "81 AC 09", 1, 0, 0, -1, false},
    {"EucSs2BeforeAscii", Euc, Utf8, 0, "8E 41", "EF BF BD 41", 1, 0, 0, -1, false},
    {"EucSs2CutAtTheEnd", Euc, Utf8, 0, "8E", "EF BF BD", 1, 0, 0, -1, false},
    {"EucSs3BeforeAscii", Euc, Utf8, 0, "8F 41", "EF BF BD 41", 1, 0, 0, -1, false},
    {"EucSs3PairBeforeAscii", Euc, Utf8, 0, "8F B0 41", "EF BF BD EF BF BD 41", 2, 0, 0, -1, false},
    {"EucSs3CutAtTheEnd", EucJis, Utf8, 0, "8F B0", "EF BF BD", 1, 0, 0, -1, false},
    // ISO-2022-JP.
    {"LineEndInsideAKanjiRun", Iso, Utf8, 0, "1B 24 42 30 21 0A 30 21 1B 28 42",
     "E4 BA 9C 0A E4 BA 9C", 0, -1, 0, -1, false},
    {"LineEndInsideAPair", Iso, Utf8, 0, "1B 24 42 30 0A 41", "EF BF BD 0A EF BF BD", 2, 3, 0, -1,
     false},
    {"EscapeOfNoCharset", Iso, Utf8, 0, "1B 28 5A 41", "EF BF BD 5A 41", 1, 0, 0, -1, false},
    {"EscapeOfAnotherCharset", Iso, Utf8, 0, "1B 24 41 42", "EF BF BD 41 42", 1, 0, 0, -1, false},
    {"EscBeforeText", Iso, Utf8, 0, "1B 41", "1B 41", 0, -1, 0, -1, false},
    {"EscapeCutAtTheEnd", Iso, Utf8, 0, "41 1B 24", "41 EF BF BD", 1, 1, 0, -1, false},
    {"JisX0212RefusedByIso2022Jp", IsoJis, Utf8, 0, "1B 24 28 44 30 21", "EF BF BD 44 30 21", 1, 0,
     0, -1, false},
    {"JisX0212TakenByIso2022Jp1", Iso1, Utf8, 0, "1B 24 28 44 30 21 1B 28 42", "E4 B8 82", 0, -1, 0,
     -1, false},
    {"EightBitByteInIso2022Jp", Iso, Utf8, 0, "41 A4 42", "41 EF BF BD 42", 1, 1, 0, -1, false},
    {"RomanYenUnderJis", IsoJis, Utf8, 0, "1B 28 4A 5C 7E", "C2 A5 E2 80 BE", 0, -1, 0, -1, false},
    {"AsciiBeforeLineEnd", Utf8, Iso, 0, "E4 BA 9C 0A", "1B 24 42 30 21 1B 28 42 0A", 0, -1, 0, -1,
     false},
    {"EscHasNoFormInIso2022Jp", Utf8, Iso, 0, "1B", "1B 24 42 22 2E 1B 28 42", 0, -1, 1, 0, false},
    // UTF-16.
    {"LoneHighSurrogate", Utf16LE, Utf8, 0, "00 D8 41 00", "EF BF BD 41", 1, 0, 0, -1, false},
    {"LoneLowSurrogate", Utf16LE, Utf8, 0, "00 DC", "EF BF BD", 1, 0, 0, -1, false},
    {"SurrogatePair", Utf16LE, Utf8, 0, "3D D8 00 DE", "F0 9F 98 80", 0, -1, 0, -1, false},
    {"OddByteAtTheEnd", Utf16LE, Utf8, 0, "41 00 42", "41 EF BF BD", 1, 2, 0, -1, false},
    {"BigEndianByItsMark", Utf16, Utf8, 0, "FE FF 00 41", "41", 0, -1, 0, -1, false},
    {"LittleEndianByItsMark", Utf16, Utf8, 0, "FF FE 41 00", "41", 0, -1, 0, -1, false},
    {"LittleEndianWithoutAMark", Utf16, Utf8, 0, "41 00", "41", 0, -1, 0, -1, false},
    {"MarkWritten", Utf8, Utf16, 0, "41", "FF FE 41 00", 0, -1, 0, -1, false},
    {"MarkKeptAsACharacter", Utf8, EncodingUtf16BE, 0, "EF BB BF", "FE FF", 0, -1, 0, -1, false},
    // UTF-8 by maximal subparts.
    {"Utf8Table3_8", Utf8, Utf8, 0, "61 F1 80 80 E1 80 C2 62 80 63 80 BF 64",
     "61 EF BF BD EF BF BD EF BF BD 62 EF BF BD 63 EF BF BD EF BF BD 64", 6, 1, 0, -1, false},
    {"Utf8Surrogate", Utf8, Utf8, 0, "ED A0 80", "EF BF BD EF BF BD EF BF BD", 3, 0, 0, -1, false},
    {"Utf8Overlong", Utf8, Utf8, 0, "C0 AF E0 80 BF",
     "EF BF BD EF BF BD EF BF BD EF BF BD EF BF BD", 5, 0, 0, -1, false},
    {"Utf8AboveTheLast", Utf8, Utf8, 0, "F4 90 80 80", "EF BF BD EF BF BD EF BF BD EF BF BD", 4, 0,
     0, -1, false},
    {"Utf8CutAtTheEnd", Utf8, Utf8, 0, "F0 9F 98", "EF BF BD", 1, 0, 0, -1, false},
    {"Utf8CutBeforeAscii", Utf8, Sjis, 0, "E3 81 41", "81 AC 41", 1, 0, 0, -1, false},
    // What has no form, and where it is counted: in input bytes.
    {"UnmappableMarked", Utf8, SjisJis, 0, "E3 81 82 E2 91 A0", "82 A0 81 AC", 0, -1, 1, 3, false},
    {"UnmappableQuestioned", Utf8, SjisJis, Question, "E3 81 82 E2 91 A0", "82 A0 3F", 0, -1, 1, 3,
     false},
    {"StopBeforeUnmappable", Utf8, SjisJis, Stop, "E3 81 82 E2 91 A0 41", "82 A0", 0, -1, 1, 3,
     true},
    {"StopBeforeMalformed", Euc, Utf8, Stop, "61 A4 20 62", "61", 1, 1, 0, -1, true},
    {"MalformedIsNotAlsoUnmappable", Sjis, SjisJis, 0, "81 20", "81 AC 20", 1, 0, 0, -1, false},
    {"JisX0212WithoutTheOption", Utf8, Iso, 0, "C3 80", "1B 24 42 22 2E 1B 28 42", 0, -1, 1, 0,
     false},
    {"JisX0212WithTheOption", Utf8, Iso, NelkaJisX0212, "C3 80", "1B 24 28 44 2A 22 1B 28 42", 0,
     -1, 0, -1, false},
};

class TranscoderCase : public testing::TestWithParam<Case> {};

// Runs the row through the reference alone. A failure here means that the row and the reference
// disagree, whatever the library does.
TEST_P(TranscoderCase, ReferenceGivesTheAnswer) {
    const Case &c = GetParam();
    const Bytes input = fromHex(c.input);
    transcoding::ReferenceTranscoder r(c.from, c.to, c.options);
    Bytes output;
    r.Convert(reinterpret_cast<const unsigned char *>(input.data()), static_cast<int>(input.size()),
              output);
    // Has to come before Finish, because the row's value describes the state before it.
    EXPECT_EQ(r.Stopped(), c.stopped);
    r.Finish(output);
    // Both sides go through hex, so spacing and letter case in the table do not matter and a
    // failure shows readable bytes.
    EXPECT_EQ(harness::hex(output), harness::hex(fromHex(c.output)));
    // The counts are read after Finish, since a sequence cut by the end is known to be malformed
    // only then: the 81 that ends SjisLeadCutAtTheEnd could still have been completed by another
    // call.
    EXPECT_EQ(r.Problems().malformed, c.malformed);
    EXPECT_EQ(r.Problems().firstMalformed, c.firstMalformed);
    EXPECT_EQ(r.Problems().unmappable, c.unmappable);
    EXPECT_EQ(r.Problems().firstUnmappable, c.firstUnmappable);
}

TEST_P(TranscoderCase, LibraryGivesTheAnswer) {
    const Case &c = GetParam();
    const Bytes input = fromHex(c.input);
    CharsetTranscoder t(c.from, c.to, c.options);
    // An object that is not valid converts nothing, so the checks below would only repeat this
    // failure.
    ASSERT_TRUE(t.IsValid());
    // The longest output in the table is 29 bytes (Utf8Unchanged), so 256 leaves ample room to
    // convert a row in one call.
    const transcoding::Called converted = transcoding::CallLibrary(t, input, 256);
    ASSERT_EQ(converted.broken, "");
    EXPECT_EQ(t.Stopped(), c.stopped);
    // Finishes with no further input and only OutputReserve bytes of room, so whatever is still
    // pending at the end must fit in that much.
    const transcoding::Called finished =
        transcoding::CallLibrary(t, Bytes(), CharsetTranscoder::OutputReserve, true);
    ASSERT_EQ(finished.broken, "");
    // Only the joined output is compared; the row does not say which bytes come from the
    // conversion and which from Finish.
    EXPECT_EQ(harness::hex(converted.output + finished.output), harness::hex(fromHex(c.output)));
    // The braces give the fields a definite value, so one that GetProblems failed to write would
    // not be compared as garbage.
    NelkaProblems p{};
    t.GetProblems(&p);
    EXPECT_EQ(p.malformed, c.malformed);
    EXPECT_EQ(p.firstMalformed, c.firstMalformed);
    EXPECT_EQ(p.unmappable, c.unmappable);
    EXPECT_EQ(p.firstUnmappable, c.firstUnmappable);
}

// Compares the library with the reference for each way of cutting, and does not look at the row's
// expected columns. ReferenceGivesTheAnswer is what ties the reference to them. CompareCalls
// returns an empty string when there is nothing to report.
TEST_P(TranscoderCase, EveryCutGivesTheAnswer) {
    const Case &c = GetParam();
    const Bytes input = fromHex(c.input);
    const int n = static_cast<int>(input.size());
    // Both ends are included, so an empty piece comes first once and last once: 3 bytes are cut as
    // 0+3, 1+2, 2+1 and 3+0.
    for (int cut = 0; cut <= n; ++cut)
        ASSERT_EQ(transcoding::CompareCalls(c.from, c.to, c.options, input, {cut, n - cut}), "");
    // Three pieces, none of them empty: 4 bytes give 1+1+2, 1+2+1 and 2+1+1. The middle call may
    // neither start nor end a sequence, as with a four-byte character or a long escape, so the
    // pending bytes must survive it. Inputs under 3 bytes skip this loop.
    for (int a = 1; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            ASSERT_EQ(transcoding::CompareCalls(c.from, c.to, c.options, input, {a, b - a, n - b}),
                      "");
}

// The object is plain data: a byte copy taken at any cut goes on as the
// object itself does.
TEST(TranscoderCopy, ByteCopyGoesOnAlike) {
    for (const Case &c : Cases) {
        const Bytes input = fromHex(c.input);
        // Cut 0 copies an object that has seen no input, and the last cut one that has taken all
        // of it but is not yet finished.
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            CharsetTranscoder t(c.from, c.to, c.options);
            ASSERT_EQ(transcoding::CallLibrary(t, input.substr(0, cut), 256).broken, "");
            // Built for UTF-8 to UTF-8 whatever the row asks for, so in the other rows the right
            // encodings and options can reach the copy only through the bytes copied next.
            CharsetTranscoder copy(EncodingUtf8, EncodingUtf8, 0);
            // This works only while the class owns no memory and keeps no pointer into itself;
            // such a pointer in the copy would still lead to t. The casts to void pointers keep
            // compilers from warning about raw writes over a class object.
            std::memcpy(static_cast<void *>(&copy), static_cast<const void *>(&t), sizeof t);
            const Bytes rest = input.substr(cut);
            // The original takes the rest first and the copy after it, so state shared between
            // them would already have moved on and would show as a difference.
            const transcoding::Called a = transcoding::CallLibrary(t, rest, 256),
                                      b = transcoding::CallLibrary(copy, rest, 256);
            const transcoding::Called endA = transcoding::CallLibrary(t, Bytes(), 64, true),
                                      endB = transcoding::CallLibrary(copy, Bytes(), 64, true);
            EXPECT_EQ(a.output + endA.output, b.output + endB.output) << c.name << ", cut " << cut;
            // Equal output could hide a difference that matters only to later text, so the states
            // are compared too.
            EXPECT_EQ(transcoding::StateOf(t), transcoding::StateOf(copy)) << c.name;
        }
    }
}

// An unknown encoding or option bit makes an object that converts nothing
// from the start: each call writes the zero alone.
TEST(TranscoderValidity, UnknownValuesConvertNothing) {
    // Each row spoils one value and keeps the other two valid, so a missing check cannot hide
    // behind another. The encodings are tried on both sides of their range, and the options with
    // one unknown bit (16) and with every bit set (-1).
    const struct {
        int from, to, options;
    } invalid[] = {{-1, 7, 0}, {11, 7, 0}, {7, -1, 0}, {7, 11, 0}, {7, 0, 16}, {7, 0, -1}};
    for (const auto &v : invalid) {
        CharsetTranscoder t(static_cast<NelkaEncoding>(v.from), static_cast<NelkaEncoding>(v.to),
                            v.options);
        EXPECT_FALSE(t.IsValid());
        EXPECT_TRUE(t.Stopped());
        const transcoding::Called called = transcoding::CallLibrary(t, "abc", 64);
        EXPECT_EQ(called.broken, "");
        EXPECT_EQ(called.consumed, 0);
        EXPECT_EQ(called.output, "");
        // Finish must add nothing either, not even the mark or closing escape that a valid
        // conversion may end with.
        const transcoding::Called end =
            transcoding::CallLibrary(t, Bytes(), CharsetTranscoder::OutputReserve, true);
        EXPECT_EQ(end.output, "");
    }
    // The counterpart to the loop: an IsValid that refused everything would pass above but fail
    // here, where the four option flags are set together.
    EXPECT_TRUE(CharsetTranscoder(EncodingUtf16, EncodingIso2022jp1,
                                  NelkaUnmappableQuestion | NelkaStopAtProblem | NelkaJisX0212 |
                                      NelkaHankakuKana)
                    .IsValid());
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique in the table and
// made only of ASCII letters, digits and underscores.
std::string rowName(const testing::TestParamInfo<Case> &row) {
    return row.param.name;
}

// Makes one test per row from each TEST_P above, with names such as
// Rows/TranscoderCase.LibraryGivesTheAnswer/SurrogatePair, so a single row can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Rows, TranscoderCase, testing::ValuesIn(Cases), rowName);

} // namespace
