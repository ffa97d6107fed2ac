// CharsetTranscoder against its reference composition, for every pair of
// encodings and every option set that changes a conversion, on every path of
// the block code. The texts are Japanese text written in the `from`
// encoding (kana, kanji, half-width katakana with sound marks, JIS X 0212,
// the characters the two mappings part on, line ends, ASCII runs, emoji),
// long runs of the characters block code takes whole, the sample text of
// the demo, and random bytes, each then damaged now and then: lead bytes
// before ASCII, cut sequences, stray escapes, lone surrogates. Each text is converted in one call,
// cut in two at every position (or at many), in pieces of every size from 1 with output buffers
// from OutputReserve up, and in random pieces into random buffers.
#include "encodings/cp932.h"
#include "kernels/dispatch.h"
#include "tests/support/transcoder_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using transcoding::Bytes;
using Rng = std::mt19937;

constexpr NelkaEncoding Encodings[] = {EncodingShiftJis,    EncodingEucJp,    EncodingIso2022jp,
                                       EncodingShiftJisJis, EncodingEucJpJis, EncodingIso2022jpJis,
                                       EncodingIso2022jp1,  EncodingUtf8,     EncodingUtf16LE,
                                       EncodingUtf16BE,     EncodingUtf16};

// Each rule for what cannot be converted (stopping before `?` when both are
// asked), and the ISO-2022-JP choices apart and together.
constexpr int OptionSets[] = {0,
                              NelkaUnmappableQuestion,
                              NelkaStopAtProblem,
                              NelkaUnmappableQuestion | NelkaStopAtProblem,
                              NelkaJisX0212,
                              NelkaHankakuKana,
                              NelkaJisX0212 | NelkaHankakuKana,
                              NelkaUnmappableQuestion | NelkaJisX0212 | NelkaHankakuKana,
                              NelkaStopAtProblem | NelkaJisX0212 | NelkaHankakuKana};

unsigned pick(Rng &rng, unsigned lo, unsigned hi) {
    return std::uniform_int_distribution<unsigned>(lo, hi)(rng);
}

// Code points where the encodings and mappings differ, or that steer them.
const char32_t Notable[] = {
    0x00A5, 0x203E, 0x005C, 0x007E, 0xFF5E,  0x301C,  0x2016,   0x2225, 0x2212, 0xFF0D, 0x00A2,
    0xFFE0, 0x00AC, 0xFFE2, 0x2460, 0x2116,  0x2160,  0x2170,   0x3013, 0xFFFD, 0xFEFF, 0xE000,
    0xE757, 0xF8F0, 0x0080, 0x0085, 0x009F,  0x00A0,  0x00C0,   0x00E9, 0x4E02, 0x4E04, 0x7E8A,
    0x9ED1, 0x2170, 0xFFE4, 0x00A6, 0x1F600, 0x20B9F, 0x10FFFF, 0x001B, 0x000E, 0x000F, 0x0000,
    0x30F4, 0x30AC, 0x309B, 0xFF9E, 0xFF9F,  0x03B1,  0x0436,   0x2500};

// A Japanese text as scalar values, in stretches of one kind each.
std::u32string unicodeText(Rng &rng, std::size_t size) {
    std::u32string text;
    while (text.size() < size) {
        const unsigned length = pick(rng, 1, 12);
        const unsigned kind = pick(rng, 0, 9);
        for (unsigned i = 0; i < length; ++i) {
            switch (kind) {
            case 0: // ASCII and line ends
                text += pick(rng, 0, 9) == 0 ? (pick(rng, 0, 2) == 0 ? U"\r\n" : U"\n")
                                             : std::u32string(1, pick(rng, 0x20, 0x7E));
                break;
            case 1:
                text += pick(rng, 0x3041, 0x3093); // hiragana
                break;
            case 2:
                text += pick(rng, 0x30A1, 0x30F6); // katakana
                break;
            case 3:
                text += pick(rng, 0x4E00, 0x9FA0); // kanji, some only in JIS X 0212
                break;
            case 4: // half-width katakana, often before a sound mark
                text += pick(rng, 0xFF61, 0xFF9D);
                if (pick(rng, 0, 1) == 0)
                    text += pick(rng, 0xFF9E, 0xFF9F);
                break;
            case 5:
                text += Notable[pick(rng, 0, sizeof Notable / sizeof Notable[0] - 1)];
                break;
            case 6:
                text += pick(rng, 0x00A0, 0x017F); // Latin, much of it JIS X 0212
                break;
            case 7:
                text += pick(rng, 0xFF01, 0xFF5E); // full-width forms
                break;
            default:
                text +=
                    pick(rng, 0, 3) == 0 ? pick(rng, 0x10000, 0x10FFFF) : pick(rng, 0x80, 0xFFFD);
                break;
            }
        }
    }
    return text;
}

// Long runs of what block code takes whole: kana, code page 932's kanji,
// full-width forms, ASCII words, half-width katakana, and stretches of them
// mixed character by character, so that each form of the block code meets
// windows of 64 bytes and more.
std::u32string blockText(Rng &rng, std::size_t size) {
    std::u32string text;
    while (text.size() < size) {
        const unsigned length = pick(rng, 16, 120);
        const unsigned kind = pick(rng, 0, 5);
        for (unsigned i = 0; i < length; ++i) {
            char32_t cp = 0;
            switch (kind == 5 ? pick(rng, 0, 4) : kind) {
            case 0:
                cp = pick(rng, 0, 7) == 0 ? U' ' : pick(rng, 0x21, 0x7E);
                break;
            case 1:
                cp = pick(rng, 0, 9) == 0 ? pick(rng, 0x3000, 0x3002) : pick(rng, 0x3041, 0x30F6);
                break;
            case 2:
                while (cp == 0) { // JIS levels 1 and 2: lead bytes 88-9F and E0-EA
                    const unsigned lead = pick(rng, 0x88, 0xAA);
                    cp = nelkaconv::DecodePair(
                        static_cast<unsigned char>(lead < 0xA0 ? lead : lead + 0x40),
                        static_cast<unsigned char>(pick(rng, 0x40, 0xFC)));
                }
                break;
            case 3:
                cp = pick(rng, 0xFF01, 0xFF5E);
                break;
            default:
                cp = pick(rng, 0xFF61, 0xFF9F);
                break;
            }
            text += cp;
        }
    }
    return text;
}

// The text in an encoding, by the reference (what has no form there is the
// mark), with ISO-2022-JP's katakana and JIS X 0212 designations among it.
Bytes written(NelkaEncoding to, const std::u32string &text) {
    std::string utf8;
    nelkaconv::reference::Utf8Encoder().Encode(text.data(), static_cast<int>(text.size()), true,
                                               utf8);
    transcoding::ReferenceTranscoder r(EncodingUtf8, to, NelkaJisX0212 | NelkaHankakuKana);
    Bytes out;
    r.Convert(reinterpret_cast<const unsigned char *>(utf8.data()), static_cast<int>(utf8.size()),
              out);
    r.Finish(out);
    return out;
}

// Byte sequences that break some encoding's text where they are put.
const char *const Damage[] = {"\x81",         "\x9f",         "\xe0",     "\xfc",
                              "\xa4",         "\x8e",         "\x8f",     "\x8f\xb0",
                              "\x80",         "\xa0",         "\xfd",     "\xff",
                              "\xfe",         "\x1b",         "\x1b$",    "\x1b(",
                              "\x1b$(",       "\x1b$(D",      "\x1b(I",   "\x1b$B",
                              "\x1b(J",       "\x1b(B",       "\x1b$A",   "\x1b&@",
                              "\x0e",         "\x0f",         "\xe3",     "\xe3\x81",
                              "\xf0\x9f",     "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80",
                              "\xe0\x82\xa7", "\xef\xbf\xbf", "\xe3\x80", "\xef\xbd",
                              "\x00\xd8",     "\x00\xdc",     "\xd8\x00", "\xdc\x00",
                              "\n",           "\r",           " ",        "A",
                              "\x00"};

Bytes damaged(Rng &rng, Bytes text) {
    const unsigned times = pick(rng, 0, 2) == 0 ? 0 : pick(rng, 1, 6);
    for (unsigned i = 0; i < times; ++i) {
        const std::size_t at = pick(rng, 0, static_cast<unsigned>(text.size()));
        const unsigned which = pick(rng, 0, sizeof Damage / sizeof Damage[0] - 1);
        const Bytes bytes =
            which == sizeof Damage / sizeof Damage[0] - 1 ? Bytes(1, '\0') : Bytes(Damage[which]);
        if (pick(rng, 0, 3) == 0 && at < text.size())
            text.erase(at, 1); // a unit cut
        text.insert(at, bytes);
    }
    return text;
}

Bytes randomText(Rng &rng, NelkaEncoding from) {
    const unsigned kind = pick(rng, 0, 11);
    if (kind == 0) { // anything
        Bytes text;
        for (unsigned n = pick(rng, 0, 60); n > 0; --n)
            text += static_cast<char>(pick(rng, 0, 255));
        return text;
    }
    const std::u32string text =
        kind >= 10 ? blockText(rng, pick(rng, 64, 600))
                   : unicodeText(rng, kind < 4 ? pick(rng, 1, 12) : pick(rng, 12, 160));
    const NelkaEncoding in = pick(rng, 0, 7) == 0 ? Encodings[pick(rng, 0, 10)] : from;
    return damaged(rng, written(in, text));
}

// Long runs of one kind each, as the block code takes them whole: kana,
// kanji, full-width forms, Greek and Cyrillic, half-width katakana, and
// ASCII from a character to many words, damaged now and then.
Bytes runsText(Rng &rng, NelkaEncoding from) {
    std::u32string text;
    for (unsigned runs = pick(rng, 1, 12); runs > 0; --runs) {
        const unsigned kind = pick(rng, 0, 6);
        const unsigned length = kind == 0 ? pick(rng, 1, 80) : pick(rng, 8, 200);
        for (unsigned i = 0; i < length; ++i) {
            static const char32_t ranges[][2] = {
                {0x20, 0x7E},     {0x3041, 0x3093}, {0x30A1, 0x30F6}, {0x4E00, 0x9FA0},
                {0xFF01, 0xFF5E}, {0x0391, 0x044F}, {0xFF61, 0xFF9F}};
            text += pick(rng, ranges[kind][0], ranges[kind][1]);
        }
    }
    return damaged(rng, written(from, text));
}

Bytes sampleText() {
    std::ifstream in(NELKA_SAMPLE_TEXT, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TranscoderDifferential
    : public testing::TestWithParam<std::tuple<NelkaEncoding, nelkaconv::VectorPath>> {
  protected:
    void SetUp() override {
        if (!nelkaconv::SwitchPath(std::get<1>(GetParam())))
            GTEST_SKIP() << "this processor cannot run this path";
    }
    void TearDown() override { nelkaconv::SwitchPath(nelkaconv::FastestPath); }
    static NelkaEncoding From() { return std::get<0>(GetParam()); }
};

// One call, a cut at every position of the short texts (and at random ones
// of the long), and random pieces into random buffers.
TEST_P(TranscoderDifferential, MatchesTheReferenceOnRandomTexts) {
    Rng rng(static_cast<unsigned>(From()) * 7919 + 1);
    for (const NelkaEncoding to : Encodings)
        for (const int options : OptionSets)
            for (int trial = 0; trial < 8; ++trial) {
                const Bytes text = randomText(rng, From());
                const int n = static_cast<int>(text.size());
                ASSERT_EQ(transcoding::CompareWhole(From(), to, options, text), "");
                for (int cut = 0; cut <= n;
                     cut += n <= 40 ? 1 : 1 + static_cast<int>(pick(rng, 0, 20)))
                    ASSERT_EQ(transcoding::CompareCalls(From(), to, options, text, {cut, n - cut}),
                              "");
                // A second text after Finish: its offsets go on, its state starts anew.
                const Bytes second = randomText(rng, From());
                ASSERT_EQ(transcoding::CompareCalls(
                              From(), to, options, text + second,
                              {n, transcoding::EndOfText, static_cast<int>(second.size())}),
                          "");
                const auto next = [&](unsigned bound) { return pick(rng, 0, bound - 1); };
                ASSERT_EQ(transcoding::ComparePieces(
                              From(), to, options, text,
                              [&](std::size_t left) {
                                  return next(4) == 0 ? 1 + next(static_cast<unsigned>(left))
                                                      : std::min<std::size_t>(left, 1 + next(12));
                              },
                              [&] {
                                  return CharsetTranscoder::OutputReserve +
                                         static_cast<int>(next(4) == 0 ? next(200) : next(8));
                              }),
                          "");
            }
}

// The long runs of one call, cut at random, and in random pieces into
// random buffers.
TEST_P(TranscoderDifferential, MatchesTheReferenceOnLongRuns) {
    Rng rng(static_cast<unsigned>(From()) * 65537 + 5);
    for (const NelkaEncoding to : Encodings)
        for (const int options : {0, int(NelkaStopAtProblem), int(NelkaUnmappableQuestion),
                                  NelkaJisX0212 | NelkaHankakuKana})
            for (int trial = 0; trial < 6; ++trial) {
                const Bytes text = runsText(rng, From());
                const int n = static_cast<int>(text.size());
                ASSERT_EQ(transcoding::CompareWhole(From(), to, options, text), "");
                const int cut = static_cast<int>(pick(rng, 0, static_cast<unsigned>(n)));
                ASSERT_EQ(transcoding::CompareCalls(From(), to, options, text, {cut, n - cut}), "");
                const auto next = [&](unsigned bound) { return pick(rng, 0, bound - 1); };
                ASSERT_EQ(transcoding::ComparePieces(
                              From(), to, options, text,
                              [&](std::size_t left) {
                                  return std::min<std::size_t>(left, 1 + next(300));
                              },
                              [&] {
                                  return CharsetTranscoder::OutputReserve +
                                         static_cast<int>(next(2) == 0 ? next(40) : next(900));
                              }),
                          "");
            }
}

// Pieces of each size from 1 up, each into each buffer size from the reserve
// up: the joined output is the one call's.
TEST_P(TranscoderDifferential, PiecesOfEverySizeMatchOneCall) {
    Rng rng(static_cast<unsigned>(From()) * 104729 + 3);
    for (const NelkaEncoding to : Encodings)
        for (const int options : {0, int(NelkaStopAtProblem), NelkaJisX0212 | NelkaHankakuKana}) {
            const Bytes text = randomText(rng, From());
            for (std::size_t piece = 1; piece <= 9; ++piece)
                for (int room = 0; room <= 12; room += 3)
                    ASSERT_EQ(transcoding::ComparePieces(
                                  From(), to, options, text,
                                  [&](std::size_t left) { return std::min(left, piece); },
                                  [&] { return CharsetTranscoder::OutputReserve + room; }),
                              "")
                        << "pieces of " << piece << ", dstSize OutputReserve + " << room;
        }
}

// The demo's Japanese sample, written in each encoding: the long runs the
// block code takes whole.
TEST_P(TranscoderDifferential, MatchesTheReferenceOnTheSampleText) {
    const Bytes sample = sampleText();
    ASSERT_FALSE(sample.empty());
    transcoding::ReferenceTranscoder toText(EncodingUtf8, From(), NelkaJisX0212);
    Bytes text;
    toText.Convert(reinterpret_cast<const unsigned char *>(sample.data()),
                   static_cast<int>(sample.size()), text);
    toText.Finish(text);
    Rng rng(11);
    for (const NelkaEncoding to : Encodings)
        for (const int options : OptionSets) {
            ASSERT_EQ(transcoding::CompareWhole(From(), to, options, text), "");
            ASSERT_EQ(transcoding::CompareCalls(
                          From(), to, options, text,
                          {static_cast<int>(pick(rng, 0, static_cast<unsigned>(text.size()))),
                           static_cast<int>(text.size())}),
                      "");
        }
}

// Every sequence of two and three bytes (for UTF-8) or every unit (for
// UTF-16) among runs of kana of every length, where the windows of the
// block code meet each at every place: overlong forms, surrogates and code
// points without a short form among them.
TEST_P(TranscoderDifferential, EverySequenceAmongKanaMatchesTheReference) {
    const bool utf8 = From() == EncodingUtf8;
    if (!utf8 && From() != EncodingUtf16LE && From() != EncodingUtf16BE)
        GTEST_SKIP() << "the probes are UTF-8 and UTF-16 text";
    const auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u);
        return From() == EncodingUtf16BE ? Bytes{high, low} : Bytes{low, high};
    };
    std::vector<Bytes> probes;
    if (utf8) {
        for (unsigned lead = 0xC2; lead < 0xE0; ++lead)
            for (unsigned second = 0x80; second < 0xC0; ++second)
                probes.push_back({static_cast<char>(lead), static_cast<char>(second)});
        for (unsigned lead = 0xE0; lead < 0xF0; ++lead)
            for (unsigned second = 0x80; second < 0xC0; ++second)
                for (unsigned third = 0x80; third < 0xC0; ++third)
                    probes.push_back({static_cast<char>(lead), static_cast<char>(second),
                                      static_cast<char>(third)});
    } else {
        for (unsigned u = 0; u < 0x10000; ++u)
            probes.push_back(unit(u));
    }
    constexpr std::size_t PerText = 4096;
    for (std::size_t first = 0; first < probes.size(); first += PerText) {
        Bytes text;
        for (std::size_t k = first; k < std::min(probes.size(), first + PerText); ++k) {
            for (std::size_t n = 0; n < k % 25; ++n) {
                const unsigned kana = 0x3042 + static_cast<unsigned>((k + n) % 80);
                text += utf8 ? Bytes{'\xe3', static_cast<char>(0x80 | (kana >> 6 & 0x3F)),
                                     static_cast<char>(0x80 | (kana & 0x3F))}
                             : unit(kana);
            }
            text += probes[k];
        }
        for (const NelkaEncoding to : {EncodingEucJp, EncodingShiftJis})
            ASSERT_EQ(transcoding::CompareWhole(From(), to, 0, text), "")
                << "probes from " << first;
    }
}

std::string fromAndPath(const testing::TestParamInfo<TranscoderDifferential::ParamType> &param) {
    static const char *const paths[] = {"_portable", "_sse2", "_avx2", "_avx512"};
    return std::string(transcoding::NameOf(std::get<0>(param.param))) +
           paths[static_cast<int>(std::get<1>(param.param))];
}

INSTANTIATE_TEST_SUITE_P(EachSource, TranscoderDifferential,
                         testing::Combine(testing::ValuesIn(Encodings),
                                          testing::ValuesIn(nelkaconv::BuiltPaths)),
                         fromAndPath);

} // namespace
