// OutputBufferSize against each conversion's worst inputs: a buffer of that
// size takes any piece whole in one call, whatever the object holds, and the
// growth is reached, so that it is no looser than it must be.
#include "stream_harness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using harness::Bytes;
using harness::fromHex;

enum class Kind { Out, In, Utf8Out, Utf8In };

// Calls f with a new converter of the kind.
template <class F> void withStream(Kind kind, F f) {
    switch (kind) {
    case Kind::Out:
        return f(CharsetStreamOut());
    case Kind::In:
        return f(CharsetStreamIn());
    case Kind::Utf8Out:
        return f(CharsetStreamUtf8Out());
    case Kind::Utf8In:
        return f(CharsetStreamUtf8In());
    }
}

struct Conversion {
    const char *name;
    Kind kind;
    NelkaCharset charset;
    NelkaGrowth growth;
    // The charsets the object may have taken its earlier calls with.
    std::vector<NelkaCharset> heldWith;
    // What an earlier call may leave held: lead bytes, a katakana waiting for
    // its sound mark, SS2, SS3, escape sequences, a shift mode, UTF-8 starts.
    std::vector<const char *> held;
    // The bytes that pieces are made of: every kind of byte of the input
    // encoding, its malformed ones included.
    const char *alphabet;
    // The worst input: a start that sets the state, then a unit repeated,
    // which grows by the growth.
    const char *worstStart;
    const char *worst;
    bool worstHankakuKana;
};

const char *const SjisBytes =
    "00 0A 1B 40 41 5C 7E 7F 80 81 85 9F A0 A1 B3 DE DF E0 EF F0 FC FD FF";

const std::vector<Conversion> &conversions() {
    const std::vector<const char *> sjisHeld = {"", "81", "E0", "FC", "B3", "B6 DE B3"};
    const std::vector<NelkaCharset> outCharsets = {CharsetEucJp, CharsetIso2022jp, CharsetShiftJis};
    const std::vector<NelkaCharset> utf8Charsets = {CharsetUtf8, CharsetShiftJis};
    static const std::vector<Conversion> all = {
        {"Sjis2Euc", Kind::Out, CharsetEucJp, GrowthSjis2Euc, outCharsets, sjisHeld, SjisBytes, "",
         "B1", false},
        {"Sjis2Iso2022jp", Kind::Out, CharsetIso2022jp, GrowthSjis2Iso2022jp, outCharsets, sjisHeld,
         SjisBytes, "", "B1 41", false},
        {"Euc2Sjis",
         Kind::In,
         CharsetEucJp,
         GrowthEuc2Sjis,
         outCharsets,
         {"", "A4", "8E", "8F", "8F A1", "1B", "1B 24", "1B 28 49", "1B 24 42 30"},
         "0A 1B 41 8E 8F A0 A1 A4 B1 DE DF E0 FE FF 80",
         "",
         "41",
         false},
        {"Iso2022jp2Sjis",
         Kind::In,
         CharsetIso2022jp,
         GrowthIso2022jp2Sjis,
         outCharsets,
         {"", "1B", "1B 24", "1B 28", "1B 24 42", "1B 24 42 30", "1B 28 49", "1B 28 49 36",
          "1B 28 4A", "A4", "8E"},
         "00 0A 0D 1B 21 24 28 36 40 41 42 49 4A 5E 5F 60 7E 80 A1",
         "1B 28 49",
         "21",
         true},
        {"Sjis2Utf8",
         Kind::Utf8Out,
         CharsetUtf8,
         GrowthSjis2Utf8,
         utf8Charsets,
         {"", "81", "85", "E0", "FC", "F0"},
         SjisBytes,
         "",
         "A0",
         false},
        {"Utf82Sjis",
         Kind::Utf8In,
         CharsetUtf8,
         GrowthUtf82Sjis,
         utf8Charsets,
         {"", "C3", "E3", "E3 81", "ED", "F0", "F0 9F", "F0 9F 98", "F4 8F"},
         "41 80 81 90 9F A5 BB BF C0 C2 C3 E0 E3 ED EF F0 F4 F5 FF",
         "",
         "80",
         false},
        {"ShiftJis2ShiftJis", Kind::Out, CharsetShiftJis, GrowthShiftJis2ShiftJis, outCharsets,
         sjisHeld, SjisBytes, "", "41", false},
        {"ShiftJis2ShiftJis, UTF-8 converter",
         Kind::Utf8In,
         CharsetShiftJis,
         GrowthShiftJis2ShiftJis,
         utf8Charsets,
         {"", "E3", "E3 81", "F0 9F 98"},
         SjisBytes,
         "",
         "41",
         false}};
    return all;
}

std::ostream &operator<<(std::ostream &os, const Conversion &c) {
    return os << c.name;
}

std::string rowName(const testing::TestParamInfo<Conversion> &info) {
    std::string name;
    for (const char *c = info.param.name; *c != '\0'; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))
            name += *c;
    return name;
}

constexpr int CanaryBytes = 16;
// Room for any held state's start.
constexpr NelkaGrowth Roomy = {8, 1};

// One call with the piece in a buffer of its own and dstSize OutputBufferSize
// of its length: true when it took the whole piece and wrote nothing past
// dstSize.
template <class Stream>
bool takesWhole(Stream &stream, const Bytes &piece, NelkaCharset charset, NelkaGrowth growth) {
    static std::vector<unsigned char> dst;
    const int srcLen = static_cast<int>(piece.size());
    const int dstSize = OutputBufferSize(growth, srcLen);
    dst.assign(static_cast<std::size_t>(dstSize + CanaryBytes), harness::Canary);
    const std::vector<unsigned char> src(piece.begin(), piece.end());
    if (stream.Convert(src.data(), srcLen, dst.data(), dstSize, charset) != srcLen)
        return false;
    for (int i = dstSize; i < dstSize + CanaryBytes; ++i)
        if (dst[static_cast<std::size_t>(i)] != harness::Canary)
            return false;
    return true;
}

class BufferSize : public testing::TestWithParam<Conversion> {};

// The worst input grows by exactly the growth, and that buffer still takes
// it whole.
TEST_P(BufferSize, IsReachedByTheWorstInput) {
    const Conversion &c = GetParam();
    const Bytes unit = fromHex(c.worst);
    Bytes input;
    while (input.size() < 4000)
        input += unit;
    const int n = static_cast<int>(input.size());
    withStream(c.kind, [&](auto stream) {
        stream.EnableHankakuKana(c.worstHankakuKana);
        ASSERT_TRUE(takesWhole(stream, fromHex(c.worstStart), c.charset, Roomy));
        const harness::Call call =
            harness::convert(stream, input, c.charset, OutputBufferSize(c.growth, n));
        EXPECT_EQ(call.consumed, n);
        // Reached to within the unit that may still be held at the end.
        const int unitLength = static_cast<int>(unit.size());
        EXPECT_GE(static_cast<int>(call.output.size()) + CharsetStream::OutputReserve,
                  OutputBufferSize(c.growth, n - unitLength));
    });
}

// Every piece of up to three bytes of the alphabet, after every held state
// taken under each charset, with either flag.
TEST_P(BufferSize, TakesEveryShortPieceWhole) {
    const Conversion &c = GetParam();
    const Bytes alphabet = fromHex(c.alphabet);
    std::vector<Bytes> pieces = {Bytes()};
    for (std::size_t from = 0, length = 1; length <= 3; ++length) {
        const std::size_t to = pieces.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char b : alphabet)
                pieces.push_back(pieces[i] + b);
        from = to;
    }
    withStream(c.kind, [&](auto fresh) {
        for (const NelkaCharset heldWith : c.heldWith)
            for (const char *held : c.held)
                for (const bool hankakuKana : {false, true}) {
                    auto start = fresh;
                    start.EnableHankakuKana(hankakuKana);
                    ASSERT_TRUE(takesWhole(start, fromHex(held), heldWith, Roomy));
                    for (const Bytes &piece : pieces) {
                        auto stream = start;
                        ASSERT_TRUE(takesWhole(stream, piece, c.charset, c.growth))
                            << "held '" << held << "' (charset " << heldWith << "), flag "
                            << hankakuKana << ", piece " << harness::hex(piece);
                    }
                }
    });
}

// Random texts of a few kinds of byte each, cut into random pieces: the state
// each piece meets is whatever the text before it left.
TEST_P(BufferSize, TakesEveryPieceOfRandomTextsWhole) {
    const Conversion &c = GetParam();
    const Bytes alphabet = fromHex(c.alphabet);
    std::mt19937 rng(20261225);
    for (int text = 0; text < 20000; ++text) {
        Bytes kinds;
        for (auto k = 1 + rng() % 4; k > 0; --k)
            kinds += alphabet[rng() % alphabet.size()];
        Bytes input;
        for (const auto length = rng() % 600; input.size() < length;)
            input += rng() % 16 == 0 ? fromHex(c.held[rng() % c.held.size()])
                                     : Bytes(1, kinds[rng() % kinds.size()]);
        withStream(c.kind, [&](auto stream) {
            stream.EnableHankakuKana((rng() & 1) != 0);
            for (std::size_t at = 0; at < input.size();) {
                const Bytes piece = input.substr(at, 1 + rng() % 300);
                ASSERT_TRUE(takesWhole(stream, piece, c.charset, c.growth))
                    << "text " << harness::hex(input, 64) << ", piece at " << at;
                at += piece.size();
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(EachConversion, BufferSize, testing::ValuesIn(conversions()), rowName);

// Rounding up, the reserve, and sizes far beyond any test's buffers, as the
// compiler evaluates them: an overflow would not be a constant.
static_assert(OutputBufferSize(GrowthSjis2Iso2022jp, 0) == 12 &&
                  OutputBufferSize(GrowthSjis2Iso2022jp, -5) == 12 &&
                  OutputBufferSize(GrowthSjis2Iso2022jp, 1) == 17 &&
                  OutputBufferSize(GrowthSjis2Iso2022jp, 3) == 26 &&
                  OutputBufferSize(GrowthSjis2Iso2022jp, 400000000) == 1800000012 &&
                  OutputBufferSize(GrowthSjis2Utf8, 400000000) == 1200000012,
              "OutputBufferSize");

} // namespace
