// CharsetTranscoder's block code between UTF-8 and UTF-16, on every path,
// against the reference composition: each malformed or cut sequence of a
// table put at every byte of a text long enough for several of the vector
// forms' windows, so that each lands first, last and in between in one, and
// a window that must stop before it is seen to. The random texts of the
// differential test hold such a sequence at a window's every place only by
// chance.
#include "kernels/dispatch.h"
#include "tests/support/transcoder_driver.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using transcoding::Bytes;

// Text of the kinds the windows take: ASCII, kana and kanji, two-byte
// characters and emoji, each alone and mixed.
const char32_t *const Fillers[] = {
    U"The quick brown fox jumps over the lazy dog; 0123456789 and then some more ASCII, "
    U"long enough for two windows and then a third one after it.",
    U"ひらがなとカタカナと漢字の文章はこのように続きます。ひらがなとカタカナと漢字の文章です。"
    U"全角ＡＢＣ１２３とｶﾀｶﾅもあります。",
    U"Mixed: 日本語 text with ASCII, Ελληνικά and Кириллица, an emoji \U0001F600 there, "
    U"\U00020B9F a kanji of plane 2, ¥100 and 〜 marks, then 本文 again \U0010FFFF end.",
};

Bytes encoded(NelkaEncoding to, const std::u32string &text) {
    std::string utf8;
    nelkaconv::reference::Utf8Encoder().Encode(text.data(), static_cast<int>(text.size()), true,
                                               utf8);
    transcoding::ReferenceTranscoder r(EncodingUtf8, to, 0);
    Bytes out;
    r.Convert(reinterpret_cast<const unsigned char *>(utf8.data()), static_cast<int>(utf8.size()),
              out);
    r.Finish(out);
    return out;
}

// What the UTF-8 windows must stop before: continuation bytes alone, lead
// bytes that start nothing, overlong forms, surrogates, code points past
// U+10FFFF, and sequences cut short.
const char *const Utf8Breaks[] = {"\x80",
                                  "\xbf",
                                  "\xc0\x80",
                                  "\xc1\xbf",
                                  "\xe0\x9f\xbf",
                                  "\xed\xa0\x80",
                                  "\xed\xbf\xbf",
                                  "\xf0\x8f\xbf\xbf",
                                  "\xf4\x90\x80\x80",
                                  "\xf5\x80\x80\x80",
                                  "\xf7\xbf\xbf\xbf",
                                  "\xf8\x88\x80\x80\x80",
                                  "\xfe",
                                  "\xff",
                                  "\xc2",
                                  "\xe3\x81",
                                  "\xf0\x9f\x98",
                                  "\xe3\x41",
                                  "\xc3\xc3",
                                  "\xf0\x9f\x41\x80"};

// The same for UTF-16, little-endian (the test swaps them for big-endian):
// surrogates alone, in the wrong order, and a high one before a character.
const char *const Utf16Breaks[] = {"00 D8", "FF DB",       "00 DC",
                                   "FF DF", "00 DC 00 D8", "3D D8 41 00"};

Bytes swapped(Bytes units) {
    for (std::size_t i = 0; i + 1 < units.size(); i += 2)
        std::swap(units[i], units[i + 1]);
    return units;
}

class UnicodeBlocks : public testing::TestWithParam<nelkaconv::VectorPath> {
  protected:
    void SetUp() override {
        if (!nelkaconv::SwitchPath(GetParam()))
            GTEST_SKIP() << "this processor cannot run this path";
    }
    void TearDown() override { nelkaconv::SwitchPath(nelkaconv::FastestPath); }

    // Each break at each byte of each filler, converted to each of `to`.
    static void BreakEverywhere(NelkaEncoding from, const Bytes &breakBytes,
                                std::initializer_list<NelkaEncoding> to) {
        for (const char32_t *filler : Fillers) {
            const Bytes text = encoded(from, filler);
            for (std::size_t at = 0; at <= text.size(); ++at) {
                Bytes broken = text;
                broken.insert(at, breakBytes);
                for (const NelkaEncoding out : to)
                    ASSERT_EQ(transcoding::CompareWhole(from, out, 0, broken), "")
                        << "break " << harness::hex(breakBytes) << " at " << at;
            }
        }
    }
};

TEST_P(UnicodeBlocks, Utf8WindowsStopBeforeEachMalformedSequence) {
    for (const char *breakBytes : Utf8Breaks)
        BreakEverywhere(EncodingUtf8, Bytes(breakBytes),
                        {EncodingUtf8, EncodingUtf16LE, EncodingUtf16BE});
}

TEST_P(UnicodeBlocks, Utf16WindowsStopBeforeEachLoneSurrogate) {
    for (const char *breakHex : Utf16Breaks) {
        const Bytes little = harness::fromHex(breakHex);
        BreakEverywhere(EncodingUtf16LE, little, {EncodingUtf8, EncodingUtf16LE, EncodingUtf16BE});
        BreakEverywhere(EncodingUtf16BE, swapped(little),
                        {EncodingUtf8, EncodingUtf16LE, EncodingUtf16BE});
    }
}

std::string pathName(const testing::TestParamInfo<nelkaconv::VectorPath> &param) {
    static const char *const paths[] = {"portable", "sse2", "avx2", "avx512"};
    return paths[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(EachPath, UnicodeBlocks, testing::ValuesIn(nelkaconv::BuiltPaths),
                         pathName);

} // namespace
