// The reference Unicode decoders and encoders on the cases where the unit
// rule matters, each as Python's codec decodes it (or, where Python swallows
// a byte that can start a character, with that byte decoded anew: marked),
// and their output held the same however the input is cut.
#include "reference/unicode_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <variant>

using namespace nelkaconv::reference;

namespace {

using AnyDecoder =
    std::variant<ShiftJisDecoder, EucJpDecoder, Iso2022JpDecoder, Utf8Decoder, Utf16Decoder>;

// One input with all that decoding it must give. firstMalformed is a byte offset from the start of
// the text, or -1 where nothing is malformed.
struct DecodeCase {
    const char *name;
    AnyDecoder decoder;
    std::string input;
    std::u32string expected;
    unsigned malformed;
    long long firstMalformed;
};

constexpr Iso2022JpOptions Plain{}, WithX0212{true, false};

// The decoder is taken by value, so each run works on its own copy and the caller's can be used
// again from its first state. A null `problems` leaves the counts out.
std::u32string DecodeWhole(AnyDecoder decoder, const std::string &input, Problems *problems,
                           int piece) {
    return std::visit(
        [&](auto &d) {
            std::u32string out;
            const auto *src = reinterpret_cast<const unsigned char *>(input.data());
            const int size = static_cast<int>(input.size());
            for (int at = 0; at < size; at += piece)
                d.Decode(src + at, std::min(piece, size - at), false, out);
            // The end comes as an empty call of its own, so even the last piece is decoded without
            // knowing that it is the last. For "ab\x82" the lead byte has to be held through the
            // loop and becomes U+FFFD only here.
            d.Decode(src, 0, true, out);
            if (problems != nullptr)
                *problems = d.problems();
            return out;
        },
        decoder);
}

// Inputs with a zero byte are given their length, since a std::string made from a bare literal
// would end at the zero. To read a row, take 8E E0 B0 A1: 8E cannot go with E0 and is malformed at
// 0, E0 B0 is U+724B, and A1 is left alone at the end, which makes two malformed units. In the
// ISO-2022-JP rows an offset of 3 is the first byte after a three-byte escape.
const DecodeCase DecodeCases[] = {
    {"sjis lead + space", ShiftJisDecoder(Mapping::Microsoft), "\x81\x20", U"\uFFFD ", 1, 0},
    {"sjis lead + control", ShiftJisDecoder(Mapping::Jis), "a\x88\n", U"a\uFFFD\n", 1, 1},
    {"sjis pair without a character", ShiftJisDecoder(Mapping::Microsoft), "\x85\x40", U"\uFFFD@",
     1, 0},
    {"sjis cut at the end", ShiftJisDecoder(Mapping::Microsoft), "ab\x82", U"ab\uFFFD", 1, 2},
    {"sjis NEC row under JIS", ShiftJisDecoder(Mapping::Jis), "\x87\x40", U"\uFFFD@", 1, 0},
    {"euc lead + ASCII", EucJpDecoder(Mapping::Microsoft), "\xB0\x41", U"\uFFFDA", 1, 0},
    {"euc lead + control", EucJpDecoder(Mapping::Jis), "\xB0\n", U"\uFFFD\n", 1, 0},
    {"euc SS2 + ASCII", EucJpDecoder(Mapping::Microsoft), "\x8E\x41", U"\uFFFDA", 1, 0},
    {"euc SS2 + pair lead", EucJpDecoder(Mapping::Jis), "\x8E\xE0\xB0\xA1", U"\uFFFD\u724B\uFFFD",
     2, 0},
    // Python's euc_jp takes 8F 41 as one unit; the A is decoded anew here.
    {"euc SS3 + ASCII (marked)", EucJpDecoder(Mapping::Jis), "\x8F\x41", U"\uFFFDA", 1, 0},
    {"euc SS3 + first + ASCII", EucJpDecoder(Mapping::Microsoft), "\x8F\xB0\x41", U"\uFFFD\uFFFDA",
     2, 0},
    {"euc SS3 pair", EucJpDecoder(Mapping::Jis), "\x8F\xB0\xA1", U"\u4E02", 0, -1},
    {"euc SS3 row 83 under JIS", EucJpDecoder(Mapping::Jis), "\x8F\xF3\xF3", U"\uFFFD\u9F60", 1, 0},
    {"euc SS3 cut at the end", EucJpDecoder(Mapping::Microsoft), "x\x8F\xB0", U"x\uFFFD", 1, 1},
    {"euc C1 under EUC-JP-MS", EucJpDecoder(Mapping::Microsoft), "\x80\x9F", U"\u0080\u009F", 0,
     -1},
    {"euc C1 under JIS", EucJpDecoder(Mapping::Jis), "\x80", U"\uFFFD", 1, 0},
    {"iso line end in a kanji run", Iso2022JpDecoder(Mapping::Microsoft, Plain),
     "\x1b$B0!\n0!\x1b(B", U"\u4E9C\n\u4E9C", 0, -1},
    // Python takes 30 0A as one unit; the line end is decoded anew here.
    {"iso line end after a lead (marked)", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b$B0\n0!",
     U"\uFFFD\n\u4E9C", 1, 3},
    // Python takes 30 1B as one unit, and then ( B as another.
    {"iso ESC after a lead (marked)", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b$B0\x1b(Ba",
     U"\uFFFDa", 1, 3},
    {"iso pair without a character", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b$B)!", U"\uFFFD",
     1, 3},
    {"iso space in a kanji run", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b$B \x1b(B", U"\uFFFD",
     1, 3},
    {"iso ESC before a letter", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b\x41", U"\x1b\x41", 0,
     -1},
    // Python takes ESC ( Z as one unit; the Z is text here.
    {"iso unknown escape (marked)", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b(Z1", U"\uFFFDZ1",
     1, 0},
    {"iso JIS X 0212 refused (marked)", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b$(D0!",
     U"\uFFFDD0!", 1, 0},
    {"iso JIS X 0212 accepted", Iso2022JpDecoder(Mapping::Jis, WithX0212), "\x1b$(D0!\x1b(B",
     U"\u4E02", 0, -1},
    {"iso Roman under JIS", Iso2022JpDecoder(Mapping::Jis, Plain), "\x1b(J\\~", U"\u00A5\u203E", 0,
     -1},
    {"iso Roman under EUC-JP-MS", Iso2022JpDecoder(Mapping::Microsoft, Plain), "\x1b(J\\~", U"\\~",
     0, -1},
    {"iso katakana mode", Iso2022JpDecoder(Mapping::Microsoft, Plain), "\x1b(I1`\n\x1b(B",
     U"\uFF71\uFFFD\n", 1, 4},
    {"iso 8-bit byte", Iso2022JpDecoder(Mapping::Microsoft, Plain), "a\xB1", U"a\uFFFD", 1, 1},
    {"iso escape cut at the end", Iso2022JpDecoder(Mapping::Microsoft, Plain), "a\x1b$", U"a\uFFFD",
     1, 1},
    {"utf-8 lead + ASCII", Utf8Decoder(), "\xE3\x81\x41", U"\uFFFDA", 1, 0},
    {"utf-8 surrogate form", Utf8Decoder(), "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 3, 0},
    {"utf-16 lone high", Utf16Decoder(false), std::string("\x00\xD8\x41\x00", 4), U"\uFFFDA", 1, 0},
    {"utf-16 lone low", Utf16Decoder(true), std::string("\xDC\x00\x00\x41", 4), U"\uFFFDA", 1, 0},
    {"utf-16 pair", Utf16Decoder(false), std::string("\x3D\xD8\x00\xDE", 4), U"\U0001F600", 0, -1},
    {"utf-16 odd byte", Utf16Decoder(false), std::string("\x41\x00\x42", 3), U"A\uFFFD", 1, 2},
};

class UnicodeDecoding : public testing::TestWithParam<DecodeCase> {};

// Runs once for each row of DecodeCases. The checks are EXPECT, not ASSERT, so one piece size that
// fails does not hide the results of the others.
TEST_P(UnicodeDecoding, UnitsAsThePythonCodecsCutThem) {
    const DecodeCase &c = GetParam();
    // Pieces of 1 cut every sequence at every byte, pieces of 2 leave some pairs whole, and 1 <<
    // 20 is longer than any row, so all of the input goes in one call.
    for (int piece : {1, 2, 1 << 20}) {
        Problems problems;
        EXPECT_EQ(DecodeWhole(c.decoder, c.input, &problems, piece), c.expected)
            << "pieces of " << piece;
        EXPECT_EQ(problems.malformed, c.malformed);
        EXPECT_EQ(problems.firstMalformed, c.firstMalformed);
        // Bytes that form a pair without a character count as malformed, so none of these rows may
        // report anything unmappable.
        EXPECT_EQ(problems.unmappable, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnicodeDecoding, testing::ValuesIn(DecodeCases),
                         [](const testing::TestParamInfo<DecodeCase> &param) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and no name twice. "sjis lead + space" becomes
                             // sjis_lead___space, so two rows must differ in more than their
                             // punctuation. The cast is there because isalnum is undefined for
                             // negative values.
                             for (const char *p = param.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Counterpart of DecodeWhole, with `piece` in code points. It ignores what Encode returns, so it
// suits encoders that replace unmappable characters; the one that stops is called directly in its
// test below.
template <class Encoder>
std::string EncodeWhole(Encoder encoder, const std::u32string &input, int piece,
                        Problems *problems = nullptr) {
    std::string out;
    const int size = static_cast<int>(input.size());
    for (int at = 0; at < size; at += piece)
        encoder.Encode(input.data() + at, std::min(piece, size - at), false, out);
    // Katakana held back for a voiced mark and the return to ASCII are written by this call, so
    // without it ISO-2022-JP output could lack its end.
    encoder.Encode(input.data(), 0, true, out);
    if (problems != nullptr)
        *problems = encoder.problems();
    return out;
}

// Pieces of 1 put each katakana and its voiced mark into different calls, so they can join only if
// the encoder keeps the first one from call to call.
TEST(UnicodeEncoding, Iso2022JpWidensAndJoinsHalfWidthKatakana) {
    const Iso2022JpEncoder encoder(Mapping::Microsoft, Plain, Unmappable::Mark);
    // ｶﾞ is ガ, ｳﾞ is ヴ, ﾊﾟ is パ; ｱﾞ stays ア゛; back to ASCII before the line end.
    EXPECT_EQ(EncodeWhole(encoder, U"\uFF76\uFF9E\uFF73\uFF9E\uFF8A\uFF9F\uFF71\uFF9E\na", 1),
              "\x1b$B%,%t%Q%\"!+\x1b(B\na");
    // The katakana at the end of a piece waits: the same bytes, cut anywhere.
    EXPECT_EQ(EncodeWhole(encoder, U"\uFF76", 1), "\x1b$B%+\x1b(B");
    const Iso2022JpEncoder kept(Mapping::Microsoft, {false, true}, Unmappable::Mark);
    EXPECT_EQ(EncodeWhole(kept, U"\uFF76\uFF9Ea", 1), "\x1b(I6^\x1b(Ba");
}

TEST(UnicodeEncoding, UnmappableAsTheCallerChooses) {
    // Neither U+2460, at index 1, nor U+1F600, at index 3, has a form under Mapping::Jis, while
    // the letters between them show that encoding goes on after a substitute.
    const std::u32string text = U"a\u2460b\U0001F600";
    Problems problems;
    // The expected text is split before the b because a hex escape takes every hex digit that
    // follows, and "\xAEb" would be read as one number.
    EXPECT_EQ(EncodeWhole(EucJpEncoder(Mapping::Jis, Unmappable::Mark), text, 2, &problems),
              "a\xA2\xAE"
              "b\xA2\xAE");
    EXPECT_EQ(problems.unmappable, 2u);
    // The position counts code points of the whole text, not of the piece: with pieces of 2 it is
    // still 1.
    EXPECT_EQ(problems.firstUnmappable, 1);
    EXPECT_EQ(EncodeWhole(ShiftJisEncoder(Mapping::Jis, Unmappable::Question), text, 1), "a?b?");
    // ESC as a character of the text is replaced by the mark as well; written as it is, a reader
    // would take it for the start of an escape sequence. The mark 22 2E is EUC-JP's A2 AE without
    // the high bits.
    EXPECT_EQ(
        EncodeWhole(Iso2022JpEncoder(Mapping::Jis, Plain, Unmappable::Mark), U"\u2460\x1b", 1),
        "\x1b$B\".\".\x1b(B");
    ShiftJisEncoder stopping(Mapping::Jis, Unmappable::Stop);
    std::string out;
    // The result is the number of code points taken: 1 for the a, with U+2460 left to the caller
    // and nothing written for it.
    EXPECT_EQ(stopping.Encode(text.data(), 4, true, out), 1);
    EXPECT_EQ(out, "a");
    // A surrogate is no scalar value: malformed, not unmappable.
    EXPECT_EQ(EncodeWhole(Utf8Encoder(), U"a" + std::u32string(1, 0xD800), 1, &problems),
              "a\xEF\xBF\xBD");
    // The surrogate comes out as U+FFFD, EF BF BD in UTF-8. `problems` is replaced by each run, so
    // the two unmappable characters counted above are gone.
    EXPECT_EQ(problems.malformed, 1u);
    EXPECT_EQ(problems.unmappable, 0u);
}

// Random text mixing every kind of unit and malformed bytes, cut at random:
// the output and the counts must equal one call's.
TEST(UnicodeReference, PieceSizeDoesNotChangeTheOutput) {
    // The atoms belong to different encodings, so each decoder meets its own sequences, those of
    // others as malformed input, and escapes that change the mode in the middle of a text.
    const std::string atoms[] = {"a",
                                 "\n",
                                 "\x1b$B",
                                 "\x1b(B",
                                 "\x1b(I",
                                 "\x1b$(D",
                                 "\x1b(J",
                                 "0!",
                                 "\x8E\xB1",
                                 "\x8F\xB0\xA1",
                                 "\xB0\xA1",
                                 "\x82\xA0",
                                 "\xE3\x81\x82",
                                 "\xF0\x9F\x98\x80",
                                 "\x3D\xD8\x00\xDE",
                                 "\xFF",
                                 "\x80",
                                 "\xDE",
                                 "\x1b"};
    // The seed is fixed and the standard defines what mt19937 yields, so a round that fails does
    // so again on the next run.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += atoms[random() % std::size(atoms)];
        const AnyDecoder decoders[] = {
            ShiftJisDecoder(Mapping::Microsoft), EucJpDecoder(Mapping::Microsoft),
            Iso2022JpDecoder(Mapping::Jis, WithX0212), Utf8Decoder(), Utf16Decoder(true)};
        for (const AnyDecoder &decoder : decoders) {
            Problems whole, cut;
            // A text is at most 40 atoms of 4 bytes, 160 in all, so this piece size decodes it in
            // one call.
            const std::u32string expected = DecodeWhole(decoder, text, &whole, 1 << 20);
            const int piece = 1 + static_cast<int>(random() % 5);
            EXPECT_EQ(DecodeWhole(decoder, text, &cut, piece), expected);
            EXPECT_EQ(cut.malformed, whole.malformed);
            EXPECT_EQ(cut.firstMalformed, whole.firstMalformed);
            // The added katakana exercise the encoder's waiting: the first two join into one
            // character, and the last has nothing after it and can be written only by the final
            // empty call.
            const std::u32string scalars = expected + U"\uFF76\uFF9E\uFF73";
            const Iso2022JpEncoder encoder(Mapping::Microsoft, WithX0212, Unmappable::Mark);
            // Here `piece` cuts between code points, one to five at a time, and only the bytes are
            // compared, not the problem counts.
            EXPECT_EQ(EncodeWhole(encoder, scalars, piece), EncodeWhole(encoder, scalars, 1 << 20));
        }
    }
}

} // namespace
