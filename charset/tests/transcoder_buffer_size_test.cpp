// TranscoderGrowth against each pair's worst inputs: a buffer of
// OutputBufferSize(TranscoderGrowth(...), n) takes any piece of n bytes whole
// in one call, whatever state without held input bytes the text before it
// left, and each growth is reached to within one unit, so that none is
// looser than it must be.
#include "hex.h"
#include "nelkaconv.h"
#include "nelkaconv_c.h"
#include "tests/support/stream_probe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using harness::Bytes;
using harness::fromHex;

constexpr NelkaEncoding Encodings[] = {EncodingShiftJis,    EncodingEucJp,    EncodingIso2022jp,
                                       EncodingShiftJisJis, EncodingEucJpJis, EncodingIso2022jpJis,
                                       EncodingIso2022jp1,  EncodingUtf8,     EncodingUtf16LE,
                                       EncodingUtf16BE,     EncodingUtf16};

// The options that change what is written.
constexpr int OptionSets[] = {0, NelkaUnmappableQuestion, NelkaJisX0212, NelkaHankakuKana,
                              NelkaJisX0212 | NelkaHankakuKana};

bool isIso2022jp(NelkaEncoding e) {
    return e == EncodingIso2022jp || e == EncodingIso2022jpJis || e == EncodingIso2022jp1;
}

bool isUtf16(NelkaEncoding e) {
    return e >= EncodingUtf16LE;
}

// The bytes that pieces are made of: every kind of byte of the encoding,
// its malformed ones, and those that set a state (escapes, katakana that
// wait for a sound mark).
Bytes alphabet(NelkaEncoding from) {
    switch (from) {
    case EncodingShiftJis:
    case EncodingShiftJisJis:
        return fromHex(
            "00 0A 0D 1B 40 41 5C 7E 7F 80 81 85 9F A0 A1 B3 B6 CA DE DF E0 EA FC FD FF");
    case EncodingEucJp:
    case EncodingEucJpJis:
        return fromHex("00 0A 1B 41 80 8D 8E 8F A0 A1 A2 A4 AA B0 B1 DE DF E0 FE FF");
    case EncodingIso2022jp:
    case EncodingIso2022jpJis:
    case EncodingIso2022jp1:
        return fromHex("00 0A 0D 1B 21 22 24 28 2E 30 36 40 42 44 49 4A 5E 5F 7E 80");
    case EncodingUtf8:
        return fromHex("0A 41 80 81 9E B6 B8 BD BF C2 C3 E0 E3 E4 ED EF F0 F4 FF");
    default:
        return fromHex("00 02 0A 1B 30 41 42 4E 61 76 9C 9E D8 DC FE FF");
    }
}

// A unit that, repeated, grows by the pair's growth (see nelkaconv.h).
Bytes worstUnit(NelkaEncoding from, NelkaEncoding to, int options) {
    if (isUtf16(from)) {
        const bool big = from == EncodingUtf16BE;
        const auto units = [big](std::u16string text) {
            Bytes bytes;
            for (const char16_t u : text) {
                bytes += static_cast<char>(big ? u >> 8 : u & 0xFF);
                bytes += static_cast<char>(big ? u & 0xFF : u >> 8);
            }
            return bytes;
        };
        if (to == EncodingUtf8)
            return units(u"\u3000");
        if (to == EncodingEucJp || to == EncodingEucJpJis)
            return units(u"\u4E02");
        if (to == EncodingShiftJis || to == EncodingShiftJisJis)
            return units(u"\u3042");
        if (isIso2022jp(to))
            return units(to == EncodingIso2022jp1 || (options & NelkaJisX0212) != 0
                             ? u"\u4E02\u4E9C"
                             : u"\u4E9CA");
        return units(u"A");
    }
    if (isUtf16(to))
        return "A";
    // A byte that is a malformed unit alone.
    const Bytes malformed = from == EncodingShiftJis || from == EncodingShiftJisJis ? "\x85"
                            : from == EncodingEucJp || from == EncodingEucJpJis     ? "\xFF"
                                                                                    : "\x80";
    return isIso2022jp(to) ? malformed + "A" : malformed;
}

constexpr int CanaryBytes = 16;

// One call with the piece in a buffer of its own and dstSize of its
// TranscoderGrowth: true when it took the whole piece and wrote nothing past
// dstSize; the output goes to output.
bool takesWhole(CharsetTranscoder &t, const Bytes &piece, NelkaGrowth growth,
                Bytes *output = nullptr) {
    const int srcLen = static_cast<int>(piece.size());
    const int dstSize = OutputBufferSize(growth, srcLen);
    std::vector<unsigned char> dst(static_cast<std::size_t>(dstSize + CanaryBytes),
                                   probe::Unwritten);
    const std::vector<unsigned char> src(piece.begin(), piece.end());
    int written = 0;
    if (t.Convert(src.data(), srcLen, dst.data(), dstSize, &written) != srcLen)
        return false;
    for (int i = dstSize; i < dstSize + CanaryBytes; ++i)
        if (dst[static_cast<std::size_t>(i)] != probe::Unwritten)
            return false;
    if (output != nullptr)
        output->assign(dst.begin(), dst.begin() + written);
    return true;
}

struct Pair {
    NelkaEncoding from, to;
    int options;
};

std::vector<Pair> pairs() {
    std::vector<Pair> all;
    for (const NelkaEncoding from : Encodings)
        for (const NelkaEncoding to : Encodings)
            for (const int options : OptionSets)
                all.push_back({from, to, options});
    return all;
}

std::string pairName(const testing::TestParamInfo<Pair> &info) {
    return std::to_string(static_cast<int>(info.param.from)) + "_to_" +
           std::to_string(static_cast<int>(info.param.to)) + "_options_" +
           std::to_string(info.param.options);
}

class TranscoderBufferSize : public testing::TestWithParam<Pair> {
  protected:
    NelkaGrowth Growth() const {
        return TranscoderGrowth(GetParam().from, GetParam().to, GetParam().options);
    }
    CharsetTranscoder Fresh() const {
        return CharsetTranscoder(GetParam().from, GetParam().to, GetParam().options);
    }
};

// The worst input grows by exactly the growth, and that buffer still takes
// it whole.
TEST_P(TranscoderBufferSize, IsReachedByTheWorstInput) {
    const Bytes unit = worstUnit(GetParam().from, GetParam().to, GetParam().options);
    Bytes input;
    while (input.size() < 4000)
        input += unit;
    const int n = static_cast<int>(input.size());
    CharsetTranscoder t = Fresh();
    Bytes output;
    ASSERT_TRUE(takesWhole(t, input, Growth(), &output));
    const int unitLength = static_cast<int>(unit.size());
    // From UTF-16 into EncodingUtf16 the growth is one step (a quarter)
    // above the text's own, for the byte order mark of short pieces.
    const bool mark = isUtf16(GetParam().from) && GetParam().to == EncodingUtf16;
    const NelkaGrowth reached = mark ? NelkaGrowth{1, 1} : Growth();
    EXPECT_GE(static_cast<int>(output.size()) + CharsetTranscoder::OutputReserve,
              OutputBufferSize(reached, n - unitLength))
        << "the growth " << Growth().numerator << "/" << Growth().denominator
        << " is not reached: " << output.size() << " bytes for " << n;
}

// Texts that leave the object in some state without held input bytes (shift
// modes, a katakana waiting for a sound mark, the byte order mark written or
// not), each followed by every piece of one and two bytes of the alphabet
// and by random longer pieces.
TEST_P(TranscoderBufferSize, TakesEveryPieceWhole) {
    const Bytes bytes = alphabet(GetParam().from);
    std::mt19937 rng(20261225);
    const auto any = [&] { return bytes[rng() % bytes.size()]; };
    std::vector<Bytes> pieces;
    for (const char a : bytes) {
        pieces.push_back(Bytes(1, a));
        for (const char b : bytes)
            pieces.push_back(Bytes(1, a) + b);
    }
    for (int i = 0; i < 400; ++i) {
        Bytes kinds;
        for (auto k = 1 + rng() % 4; k > 0; --k)
            kinds += any();
        Bytes piece;
        for (const auto length = 3 + rng() % 60; piece.size() < length;)
            piece += kinds[rng() % kinds.size()];
        pieces.push_back(piece);
    }
    std::vector<CharsetTranscoder> starts = {Fresh()};
    while (starts.size() < 12) {
        CharsetTranscoder t = Fresh();
        Bytes text;
        for (auto k = 1 + rng() % 8; k > 0; --k)
            text += any();
        ASSERT_TRUE(takesWhole(t, text, {8, 1}));
        if (t.PendingInputBytes() == 0 && !t.Stopped())
            starts.push_back(t);
    }
    for (const CharsetTranscoder &start : starts)
        for (const Bytes &piece : pieces) {
            CharsetTranscoder t = start;
            ASSERT_TRUE(takesWhole(t, piece, Growth()))
                << "growth " << Growth().numerator << "/" << Growth().denominator << ", piece "
                << harness::hex(piece);
        }
}

INSTANTIATE_TEST_SUITE_P(EachPair, TranscoderBufferSize, testing::ValuesIn(pairs()), pairName);

static_assert(TranscoderGrowth(EncodingShiftJis, EncodingIso2022jp, 0).numerator == 9 &&
                  TranscoderGrowth(EncodingUtf16LE, EncodingIso2022jp1, 0).numerator == 11 &&
                  TranscoderGrowth(static_cast<NelkaEncoding>(11), EncodingUtf8, 0).numerator ==
                      9 &&
                  OutputBufferSize(TranscoderGrowth(EncodingUtf8, EncodingUtf16, 0), 3) == 18,
              "TranscoderGrowth is a constant expression");

// The C form gives the same sizes, for every value in and around the
// enumerations and every option bit.
constexpr bool cFormAgrees() {
    for (int from = -2; from <= 12; ++from)
        for (int to = -2; to <= 12; ++to)
            for (int options = 0; options < 16; ++options) {
                const NelkaGrowth g = TranscoderGrowth(static_cast<NelkaEncoding>(from),
                                                       static_cast<NelkaEncoding>(to), options);
                if (NELKA_TRANSCODER_GROWTH_NUMERATOR(from, to, options) != g.numerator ||
                    NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options) != g.denominator)
                    return false;
                for (const int n : {-1, 0, 1, 2, 3, 5, 4001})
                    if (NELKA_TRANSCODER_BUFFER_SIZE(from, to, options, n) !=
                        OutputBufferSize(g, n))
                        return false;
            }
    return true;
}
static_assert(cFormAgrees(), "NELKA_TRANSCODER_BUFFER_SIZE is OutputBufferSize(TranscoderGrowth)");

} // namespace
