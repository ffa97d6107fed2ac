// The command's own parts, on random text cut into random pieces: the check,
// the line ends and the transcoder's output and first problem come out the
// same as for the text in one piece.
#include "line_ends.h"
#include "output_charset.h"
#include "pipeline.h"
#include "text_check.h"
#include "transcoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes that matter to some charset: escapes and their bytes, SO and SI,
// NUL, line ends, ASCII, lead and trail bytes, SS2 and SS3, UTF-8 leads,
// half-width katakana and sound marks in every charset.
Bytes randomText(std::mt19937 &random, std::size_t size) {
    static const unsigned char interesting[] = {
        0x1B, '$',  '(',  'B',  'J',  'I',  '@',  0x0E, 0x0F, 0x00, '\r', '\n',
        'a',  0x21, 0x46, 0x7C, 0x7F, 0x80, 0x81, 0x93, 0xFA, 0x40, 0x8E, 0x8F,
        0xA0, 0xA1, 0xB1, 0xC6, 0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xFC, 0xFD,
        0xFF, 0xBF, 0xC2, 0xB6, 0xCA, 0xDE, 0x5E, 0x5F, 0x36, 0xBD, 0xBE, 0x9E};
    // The upper bound is inclusive, so the index one past the array is drawn too: it stands for a
    // byte picked freely from all 256. About one byte in 49 comes that way, which reaches values
    // the table lacks.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof interesting);
    Bytes text(size);
    for (auto &b : text) {
        const std::size_t i = pick(random);
        b = i < sizeof interesting ? interesting[i] : static_cast<unsigned char>(random());
    }
    return text;
}

// Cut points, from 0 to size.
std::vector<std::size_t> randomCuts(std::mt19937 &random, std::size_t size, std::size_t most) {
    // Steps of 0 to most bytes are added up and the last is clipped to size, so a cut may repeat
    // and give an empty piece. With size 10, most 7 and steps 5, 0 and 7 the cuts are 0, 5, 5, 10.
    // A size of 0 gives the single cut 0, and so no piece at all.
    std::vector<std::size_t> cuts{0};
    std::uniform_int_distribution<std::size_t> step(0, most);
    while (cuts.back() < size)
        cuts.push_back(std::min(size, cuts.back() + step(random)));
    return cuts;
}

// Taken as source and as target alike, so a charset is also checked against itself.
constexpr NelkaCharset Charsets[] = {CharsetShiftJis, CharsetEucJp, CharsetIso2022jp};

// What two checks of the same text must agree on, gathered so that one == compares it all.
struct Found {
    std::uint64_t malformed, unconvertible, firstOffset;
    int firstLength, pending;
    std::uint64_t pendingOffset;
    bool operator==(const Found &) const = default;
};

// First() and PendingOffset() are read only when there is a problem or a pending byte. Otherwise
// zeros take their place, so that checks which found nothing compare equal whatever those two
// would return.
Found found(const tool::TextCheck &check) {
    const bool any = check.Malformed() + check.Unconvertible() != 0;
    return {check.Malformed(),
            check.Unconvertible(),
            any ? check.First().offset : 0,
            any ? check.First().length : 0,
            check.PendingBytes(),
            check.PendingBytes() ? check.PendingOffset() : 0};
}

// Three checks see the same text: whole, in random pieces and byte by byte. Each has a TextCheck
// of its own, because the state carried from one piece to the next is what is under test. Every
// source meets all six combinations of target and width.
TEST(TextCheck, FindsTheSameWhateverThePieces) {
    std::vector<std::pair<NelkaCharset, bool>> charsetsAndWidths;
    for (const NelkaCharset to : Charsets)
        for (const bool hankaku : {false, true})
            charsetsAndWidths.emplace_back(to, hankaku);
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const Bytes text = randomText(random, 1 + random() % 200);
        for (const NelkaCharset from : Charsets) {
            for (const auto &[to, hankaku] : charsetsAndWidths) {
                const tool::HalfWidthKana kana{hankaku, hankaku};
                tool::TextCheck whole(from, to, kana);
                whole.Check(text);
                tool::TextCheck pieces(from, to, kana);
                // Pieces of at most 7 bytes put many cuts inside two-byte characters and escape
                // sequences, and some pieces are empty.
                const auto cuts = randomCuts(random, text.size(), 7);
                for (std::size_t i = 1; i < cuts.size(); ++i) {
                    const std::span<const unsigned char> piece(text.data() + cuts[i - 1],
                                                               cuts[i] - cuts[i - 1]);
                    // Looking ahead changes nothing.
                    pieces.LastCut(piece);
                    pieces.Check(piece);
                }
                EXPECT_EQ(found(whole), found(pieces))
                    << "from " << from << " to " << to << " hankaku " << hankaku;
                // A byte at a time, every character takes the steps one by
                // one: the runs taken whole must agree with them.
                tool::TextCheck bytes(from, to, kana);
                for (const unsigned char &b : text)
                    bytes.Check({&b, 1});
                EXPECT_EQ(found(whole), found(bytes))
                    << "from " << from << " to " << to << " hankaku " << hankaku;
            }
        }
    }
}

// What --omit-invalid leaves out of Shift_JIS and EUC-JP is what the check
// found: the rest, checked again, is clean, and lost no byte below 0x40
// (a line end, a digit), which no character takes as its second byte, but
// ESC, SO and SI bound for ISO-2022-JP. The ranges are in order, apart.
// (Sound marks that widening uses up stay: the widening leaves them out.)
TEST(TextCheck, LeavesOutWhatItFinds) {
    const auto controls = [](const Bytes &text, bool toIso2022jp) {
        return std::count_if(text.begin(), text.end(), [&](unsigned char c) {
            return c < 0x40 && !(toIso2022jp && (c == 0x1B || c == 0x0E || c == 0x0F));
        });
    };
    std::mt19937 random(15);
    for (int round = 0; round < 1000; ++round) {
        const Bytes text = randomText(random, 1 + random() % 200);
        for (const NelkaCharset from : {CharsetShiftJis, CharsetEucJp}) {
            for (const NelkaCharset to : Charsets) {
                tool::TextCheck check(from, to, {true, true});
                std::vector<tool::ByteRange> leaveOut;
                // The whole text goes in with one call, so the starts of the ranges serve below as
                // indexes into text.
                check.Check(text, leaveOut);
                Bytes kept;
                std::size_t at = 0;
                // Copies what lies between the ranges. For a text of 10 bytes with ranges of 1
                // byte at 2 and 2 bytes at 5, kept gets bytes 0 to 1 and 3 to 4 here, and 7 to 9
                // after the loop.
                for (const tool::ByteRange &range : leaveOut) {
                    // Ranges may touch but not overlap or go back. These two stop the test,
                    // because the insert after them would otherwise get iterators in the wrong
                    // order or past the end.
                    ASSERT_LE(at, range.start);
                    ASSERT_LE(range.start + range.length, text.size());
                    kept.insert(kept.end(), text.begin() + at, text.begin() + range.start);
                    at = range.start + range.length;
                }
                kept.insert(kept.end(), text.begin() + at, text.end());
                // Pending bytes are those of a character the text ends inside, not yet counted as
                // a problem. Cutting them off the end of kept relies on no range covering them.
                if (check.PendingBytes() != 0)
                    kept.resize(kept.size() - check.PendingBytes());
                // A new check, as the first one still carries its counts and pending bytes.
                tool::TextCheck again(from, to, {true, true});
                again.Check(kept);
                EXPECT_EQ(again.Malformed() + again.Unconvertible(), 0u)
                    << "from " << from << " to " << to;
                EXPECT_EQ(controls(kept, to == CharsetIso2022jp),
                          controls(text, to == CharsetIso2022jp))
                    << "from " << from << " to " << to;
            }
        }
    }
}

// Text without ASCII, cut where LastCut says as the command cuts it,
// converts as it does whole: no half-width katakana ends a piece whose next
// one starts with its sound mark, which the widening would then miss.
TEST(TextCheck, CutsNoKatakanaFromItsSoundMark) {
    // One way of writing half-width katakana. start goes once before the units: for ISO-2022-JP it
    // is the escape sequence after which 7-bit bytes are half-width katakana.
    struct Form {
        NelkaCharset from, to;
        tool::HalfWidthKana kana;
        Bytes start;
        std::vector<Bytes> units; // KA, A, HA, U, the voiced and semi-voiced marks
    };
    // The three forms write the same six signs. KA is 0xB6 in Shift_JIS, the same byte after 0x8E
    // in EUC-JP, and 0xB6 - 0x80 = 0x36 in ISO-2022-JP.
    const Form forms[] = {
        {CharsetShiftJis,
         CharsetIso2022jp,
         {},
         {},
         {{0xB6}, {0xB1}, {0xCA}, {0xB3}, {0xDE}, {0xDF}}},
        {CharsetEucJp,
         CharsetIso2022jp,
         {},
         {},
         {{0x8E, 0xB6}, {0x8E, 0xB1}, {0x8E, 0xCA}, {0x8E, 0xB3}, {0x8E, 0xDE}, {0x8E, 0xDF}}},
        {CharsetIso2022jp,
         CharsetShiftJis,
         {true, true},
         {0x1B, '(', 'I'},
         {{0x36}, {0x31}, {0x4A}, {0x33}, {0x5E}, {0x5F}}},
    };
    // Brings both outputs to Shift_JIS before they are compared, so that the text counts and not
    // its bytes: ISO-2022-JP may switch charsets at other places when it is written in pieces.
    // Each call uses a new Pipeline, so no state passes from one output to the other.
    const auto decoded = [](NelkaCharset charset, const Bytes &text) {
        tool::Pipeline back(charset, CharsetShiftJis, {}, tool::LineEnd::Keep);
        const auto out = back.Convert(text);
        return Bytes(out.begin(), out.end());
    };
    std::mt19937 random(16);
    // Rounds left uncompared because some piece offered no place to cut; the limit at the end
    // keeps them rare.
    int marksOnly = 0;
    for (const Form &form : forms) {
        for (int round = 0; round < 300; ++round) {
            Bytes text = form.start;
            // One to 100 units drawn freely, so runs of several marks, and marks with no katakana
            // before them, occur too.
            for (std::size_t n = 1 + random() % 100; n > 0; --n) {
                const Bytes &unit = form.units[random() % form.units.size()];
                text.insert(text.end(), unit.begin(), unit.end());
            }
            tool::Pipeline whole(form.from, form.to, form.kana, tool::LineEnd::Keep);
            const auto wholeOut = whole.Convert(text);
            const Bytes wholeOutput(wholeOut.begin(), wholeOut.end());
            tool::Pipeline pieces(form.from, form.to, form.kana, tool::LineEnd::Keep);
            // Chooses the cuts for the pipeline above. It must be fed the very pieces that are
            // converted: the ISO-2022-JP designation stands only at the start of the text, so
            // LastCut depends on what Check has already seen.
            tool::TextCheck check(form.from, form.to, form.kana);
            Bytes piecesOutput;
            bool cutAnywhere = false;
            // The loop has no step of its own: at moves on by the size of the piece, which is
            // known only after the cut.
            for (std::size_t at = 0; at < text.size();) {
                const std::span<const unsigned char> rest(text.data() + at, text.size() - at);
                // Looks 16 to 63 bytes ahead, or as far as the text goes. A piece that takes all
                // the rest is not cut, as nothing follows it.
                auto piece = rest.first(std::min(rest.size(), 16 + random() % 48));
                if (piece.size() < rest.size()) {
                    // None: sound marks only, cut anywhere, as in the command.
                    const std::size_t cut = check.LastCut(piece);
                    cutAnywhere = cutAnywhere || cut == 0;
                    // Taking the piece uncut when cut is 0 also keeps the loop moving: an empty
                    // piece would leave at where it is for good.
                    piece = piece.first(cut != 0 ? cut : piece.size());
                }
                check.Check(piece);
                const auto out = pieces.Convert(piece);
                piecesOutput.insert(piecesOutput.end(), out.begin(), out.end());
                at += piece.size();
            }
            // One such cut may part a katakana from its mark, and then the outputs may rightly
            // differ, so the whole round is skipped and only counted.
            if (cutAnywhere) {
                ++marksOnly;
                continue;
            }
            EXPECT_EQ(decoded(form.to, wholeOutput), decoded(form.to, piecesOutput))
                << "from " << form.from;
        }
    }
    // There are 3 times 300 rounds. If 20 or more were skipped, LastCut would be finding too few
    // cuts for the comparison to prove much.
    EXPECT_LT(marksOnly, 20);
}

TEST(TextCheck, ReportsTheFirstProblemWithItsBytes) {
    // The last argument is the offset of the text's first byte, as if 100 bytes had come before
    // it.
    tool::TextCheck check(CharsetIso2022jp, CharsetShiftJis, {}, 100);
    // In the two-byte charset CR and LF are taken together as one malformed pair. They stand at
    // index 7, after "ab", the 3-byte escape and one character, hence offset 107. The second
    // problem is 0xB1, an 8-bit byte after the return to ASCII.
    const std::string text = "ab\x1b$B\x46\x7c\r\n\x1b(B\xb1";
    check.Check({reinterpret_cast<const unsigned char *>(text.data()), text.size()});
    EXPECT_EQ(check.Malformed(), 2u);
    EXPECT_EQ(check.First().offset, 107u);
    ASSERT_EQ(check.First().length, 2);
    EXPECT_EQ(check.First().bytes[0], '\r');
    EXPECT_EQ(check.First().bytes[1], '\n');
}

// The simple model that LineEnds is held against. CR LF must come first in the pattern, since the
// alternatives are tried from left to right: with CR first, a CR LF would become two line ends.
std::string rewritten(const std::string &text, const char *eol) {
    return std::regex_replace(text, std::regex("\r\n|\r|\n"), eol);
}

// LineEnds gets no closing call, so a CR that ends a piece must be written at once, and an LF that
// opens the next piece must then be dropped. To LF, the pieces "x\r" and "\nx" have to give "x\n"
// and "x".
TEST(LineEnds, RewriteEveryLineEndWhateverThePieces) {
    std::mt19937 random(12);
    // CR and LF are listed twice to make four of five characters line ends, so that runs such as
    // CR CR LF and pairs split by a cut are frequent.
    static const char alphabet[] = {'\r', '\n', 'x', '\r', '\n'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 40, 'x');
        for (char &c : text)
            c = alphabet[random() % sizeof alphabet];
        for (const auto &[lineEnd, eol] :
             {std::pair{tool::LineEnd::Lf, "\n"}, std::pair{tool::LineEnd::CrLf, "\r\n"},
              std::pair{tool::LineEnd::Cr, "\r"}}) {
            tool::LineEnds ends(lineEnd);
            std::string out;
            const auto cuts = randomCuts(random, text.size(), 4);
            for (std::size_t i = 1; i < cuts.size(); ++i) {
                // Pieces have at most 4 bytes and may double in size, so 8 bytes would do.
                unsigned char buffer[100];
                const std::size_t size = cuts[i] - cuts[i - 1];
                const std::size_t written =
                    ends.Convert(reinterpret_cast<const unsigned char *>(text.data()) + cuts[i - 1],
                                 size, buffer);
                // Twice the input is the most a piece may need, reached when each byte is an LF
                // that becomes CR LF. A caller can size its buffer by this.
                ASSERT_LE(written, 2 * size);
                out.append(reinterpret_cast<const char *>(buffer), written);
            }
            EXPECT_EQ(out, rewritten(text, eol)) << text;
        }
    }
}

// Two code pages name a charset; the other five, 0 among them, give no value rather than a
// default.
TEST(OutputCharset, FollowsTheCodePage) {
    EXPECT_EQ(tool::CharsetOfCodePage(65001), EncodingUtf8);
    EXPECT_EQ(tool::CharsetOfCodePage(932), EncodingShiftJis);
    for (const unsigned other : {0u, 1252u, 20932u, 50220u, 1200u})
        EXPECT_EQ(tool::CharsetOfCodePage(other), std::nullopt) << other;
}

// The order is LC_ALL, LC_CTYPE, LANG, and the first one that is neither null nor empty decides
// alone, even if it names no usable charset.
TEST(OutputCharset, FollowsTheFirstLocaleVariableSet) {
    struct Case {
        const char *lcAll, *lcCtype, *lang;
        std::optional<NelkaEncoding> charset;
    };
    // In the first row LC_ALL wins over LC_CTYPE; in the second an empty LC_ALL is passed over.
    // The third drops the modifier after '@'. "C" gives nothing although LANG names UTF-8, because
    // the search ends at the first variable set.
    const Case cases[] = {
        {"ja_JP.UTF-8", "ja_JP.SJIS", nullptr, EncodingUtf8},
        {"", "ja_JP.SJIS", "ja_JP.eucJP", EncodingShiftJis},
        {nullptr, nullptr, "ja_JP.eucjp@euro", EncodingEucJp},
        {"x.UTF-16", nullptr, nullptr, std::nullopt},
        {"x.euc-jp-jis", nullptr, nullptr, std::nullopt},
        {"C", nullptr, "ja_JP.UTF-8", std::nullopt},
        {"ja_JP", nullptr, nullptr, std::nullopt},
        {"x.ISO-2022-JP", nullptr, nullptr, std::nullopt},
        {"de_DE.ISO-8859-1", nullptr, nullptr, std::nullopt},
        {nullptr, nullptr, nullptr, std::nullopt},
    };
    // Null pointers are shown as "-", since a null char pointer must not be sent to a stream.
    for (const Case &c : cases)
        EXPECT_EQ(tool::CharsetOfLocale(c.lcAll, c.lcCtype, c.lang), c.charset)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
}

// The transcoder's pairs: the same output, count and first problem (offset,
// line, bytes, kind) however the text arrives, with the problems left out
// or not.
struct TranscodedText {
    Bytes output;
    std::uint64_t problems;
    tool::TranscodingProblem first;
};

// Runs one Transcoding over the pieces between neighbouring cuts, so cuts must begin with 0 and
// end with the size of the text; {0, size} is the text in one piece.
TranscodedText transcode(NelkaEncoding from, NelkaEncoding to, const Bytes &text,
                         const std::vector<std::size_t> &cuts, bool omit) {
    tool::Transcoding transcoding(from, to, 0, tool::LineEnd::Keep, omit);
    TranscodedText result;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        const auto out = transcoding.Convert({text.data() + cuts[i - 1], cuts[i] - cuts[i - 1]});
        result.output.insert(result.output.end(), out.begin(), out.end());
    }
    // Finish brings out what was held back for bytes that never came. The count and the first
    // problem are read after it, because a character cut by the end of the text may become a
    // problem only here.
    const auto end = transcoding.Finish();
    result.output.insert(result.output.end(), end.begin(), end.end());
    result.problems = transcoding.Problems();
    result.first = transcoding.FirstProblem();
    return result;
}

// The library's own output for the text in one call.
Bytes libraryOutput(NelkaEncoding from, NelkaEncoding to, const Bytes &text) {
    CharsetTranscoder transcoder(from, to, 0);
    // Room for 8 bytes out per byte in, and 64 more so that short texts have space for escape
    // sequences and marks: 300 bytes get 2464.
    Bytes out(text.size() * 8 + 64);
    int written = 0, end = 0;
    transcoder.Convert(text.data(), static_cast<int>(text.size()), out.data(),
                       static_cast<int>(out.size()), &written);
    // Finish goes on right behind the bytes Convert wrote, with the room that is left; the two
    // counts together are the length of the output.
    transcoder.Finish(out.data() + written, static_cast<int>(out.size()) - written, &end);
    out.resize(static_cast<std::size_t>(written + end));
    return out;
}

// The whole text and its pieces go through the same helper, so the cuts are the only difference
// between the two results. The pairs mix UTF-8, UTF-16 in both byte orders, and the Japanese
// charsets as source or target.
TEST(Transcoding, FindsTheFirstProblemWhateverThePieces) {
    const std::pair<NelkaEncoding, NelkaEncoding> pairs[] = {
        {EncodingUtf8, EncodingShiftJis},    {EncodingUtf8, EncodingIso2022jpJis},
        {EncodingEucJp, EncodingUtf16LE},    {EncodingIso2022jp, EncodingUtf8},
        {EncodingUtf16BE, EncodingEucJpJis}, {EncodingShiftJisJis, EncodingUtf8},
        {EncodingIso2022jp1, EncodingUtf16}, {EncodingShiftJis, EncodingIso2022jp}};
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        const Bytes text = randomText(random, 1 + random() % 300);
        for (const auto &[from, to] : pairs) {
            for (const bool omit : {false, true}) {
                const auto whole = transcode(from, to, text, {0, text.size()}, omit);
                const auto pieces =
                    transcode(from, to, text, randomCuts(random, text.size(), 50), omit);
                const std::string what = "from " + std::to_string(from) + " to " +
                                         std::to_string(to) + (omit ? ", omitted" : "");
                EXPECT_EQ(whole.output, pieces.output) << what;
                // Only without omission can the library serve as the measure, as its output holds
                // the marks that omission takes out.
                if (!omit) {
                    EXPECT_EQ(whole.output, libraryOutput(from, to, text)) << what;
                }
                // Stops the test on a difference, so that below either both results have a first
                // problem or neither has.
                ASSERT_EQ(whole.problems, pieces.problems) << what;
                // Without a problem there is no first one to compare.
                if (whole.problems == 0)
                    continue;
                EXPECT_EQ(whole.first, pieces.first) << what;
                const auto &first = whole.first;
                // Must hold before the bytes are compared, as std::equal would otherwise read past
                // the end of text.
                ASSERT_LE(first.offset + static_cast<std::uint64_t>(first.length), text.size());
                // The bytes reported must be those of the source at the reported offset, counted
                // from the start of the text and not of a piece.
                EXPECT_TRUE(std::equal(first.bytes.begin(), first.bytes.begin() + first.length,
                                       text.begin() + static_cast<std::ptrdiff_t>(first.offset)))
                    << what;
            }
        }
    }
}

// Offsets count from 0 and lines from 1. bytes is the whole unit at fault, and malformed tells bad
// input from a character that the target cannot hold.
TEST(Transcoding, DescribesTheFirstProblem) {
    struct Case {
        NelkaEncoding from, to;
        std::string text;
        std::uint64_t offset, line;
        Bytes bytes;
        bool malformed;
    };
    const Case cases[] = {
        // A lead byte whose next byte is no trail is a unit alone.
        {EncodingShiftJis, EncodingUtf8, "x\n\x81\ny", 2, 2, {0x81}, true},
        {EncodingShiftJis, EncodingUtf8, "\x85\x40", 0, 1, {0x85}, true},
        {EncodingEucJp, EncodingUtf8, "abc\xa4 x", 3, 1, {0xA4}, true},
        // UTF-8 by maximal subparts.
        {EncodingUtf8, EncodingShiftJis, "a\r\nb\rc\n\xe3\x81z", 7, 4, {0xE3, 0x81}, true},
        {EncodingUtf8, EncodingShiftJis, "\xed\xa0\x80", 0, 1, {0xED}, true},
        // A pair that decodes to nothing is one unit of both bytes.
        {EncodingIso2022jpJis, EncodingUtf8, "\x1b$B\x2d\x21", 3, 1, {0x2D, 0x21}, true},
        {EncodingUtf16LE, EncodingUtf8, std::string("a\0\n\0\0\xdc", 6), 4, 2, {0x00, 0xDC}, true},
        // Unmappable: the whole character, into ISO-2022-JP too.
        {EncodingUtf8,
         EncodingEucJp,
         "a\nb\xf0\x9f\x98\x80",
         3,
         2,
         {0xF0, 0x9F, 0x98, 0x80},
         false},
        {EncodingUtf8,
         EncodingIso2022jp,
         "\xe6\x97\xa5\xf0\x9f\x98\x80",
         3,
         1,
         {0xF0, 0x9F, 0x98, 0x80},
         false},
        {EncodingUtf8, EncodingShiftJisJis, "\xef\xbd\x9e", 0, 1, {0xEF, 0xBD, 0x9E}, false},
        // Cut by the end of the text.
        {EncodingUtf8, EncodingUtf16LE, "ab\xe3\x81", 2, 1, {0xE3, 0x81}, true},
        // After a half-width katakana that waited for a sound mark, which the
        // same call writes first.
        {EncodingUtf8, EncodingIso2022jp, "\xef\xbd\xb6\xff", 3, 1, {0xFF}, true},
        {EncodingUtf8,
         EncodingIso2022jp,
         "\xef\xbd\xb6\xf0\x9f\x98\x80",
         3,
         1,
         {0xF0, 0x9F, 0x98, 0x80},
         false},
    };
    for (const auto &c : cases) {
        // Copying turns each char into an unsigned char, so 0xE3 compares as 0xE3 even where char
        // is signed.
        const Bytes text(c.text.begin(), c.text.end());
        const auto result = transcode(c.from, c.to, text, {0, text.size()}, false);
        // The first problem means something only if there is one, so the test stops here
        // otherwise.
        ASSERT_NE(result.problems, 0u) << c.text;
        const auto &first = result.first;
        EXPECT_EQ(first.offset, c.offset) << c.text;
        EXPECT_EQ(first.line, c.line) << c.text;
        // Only the first length entries of bytes belong to the problem, so just those are
        // compared.
        EXPECT_EQ(Bytes(first.bytes.begin(), first.bytes.begin() + first.length), c.bytes)
            << c.text;
        EXPECT_EQ(first.malformed, c.malformed) << c.text;
    }
}

// --omit-invalid drops the marks alone, wherever the output writes them.
TEST(Transcoding, LeavesOutOnlyTheMarks) {
    struct Case {
        NelkaEncoding from, to;
        std::string text, expected;
    };
    // The first text is split into two literals because 'b' is a hexadecimal digit and would be
    // read as part of the escape \x80. Where ISO-2022-JP is written, the expected text keeps its
    // escape sequences: only the mark between them goes, as in "F|" for the one character left.
    const Case cases[] = {
        {EncodingUtf8, EncodingShiftJis,
         "a\xff\xf0\x9f\x98\x80"
         "b\n",
         "ab\n"},
        {EncodingUtf8, EncodingUtf16BE, "a\xff", std::string("\0a", 2)},
        {EncodingEucJp, EncodingUtf8, "x\xa4 y", "x y"},
        {EncodingUtf8, EncodingIso2022jp, "\xe6\x97\xa5\xff\n", "\x1b$BF|\x1b(B\n"},
        {EncodingUtf8, EncodingIso2022jp, "a\xff\xe6\x97\xa5", "a\x1b$BF|\x1b(B"},
        // The katakana comes out with the mark of the problem after it.
        {EncodingUtf8, EncodingIso2022jp, "\xef\xbd\xb6\xff\n", "\x1b$B%+\x1b(B\n"},
        {EncodingUtf8, EncodingIso2022jp, "\xef\xbd\xb6\xe3\x81", "\x1b$B%+\x1b(B"},
        // A geta mark of the text stays.
        {EncodingUtf8, EncodingShiftJis, "\xe3\x80\x93\xff", "\x81\xac"},
    };
    for (const auto &c : cases) {
        const Bytes text(c.text.begin(), c.text.end());
        // Each case runs whole and byte by byte, as a mark may come out in a later call than the
        // first byte of its problem, or only from Finish.
        for (const bool pieces : {false, true}) {
            // Putting each cut in at position 1, from the highest down, leaves them in ascending
            // order: for 3 bytes {0, 3} becomes {0, 2, 3} and then {0, 1, 2, 3}. The texts must
            // not be empty, or size() - 1 would wrap around.
            std::vector<std::size_t> cuts{0, text.size()};
            if (pieces)
                for (std::size_t i = text.size() - 1; i > 0; --i)
                    cuts.insert(cuts.begin() + 1, i);
            const auto result = transcode(c.from, c.to, text, cuts, true);
            EXPECT_EQ(result.output, Bytes(c.expected.begin(), c.expected.end()))
                << c.text << (pieces ? ", a byte at a time" : "");
        }
    }
}

} // namespace
