// A dstSize below OutputReserve (0 and negative sizes among them): every
// converter writes nothing at all, consumes nothing and keeps its state.
#include "stream_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using harness::Bytes;
using harness::fromHex;

constexpr int BufferBytes = 64;
constexpr unsigned char Canary = harness::Canary;

// What the object holds before the call (a held lead byte, a held escape,
// a held UTF-8 start) and the call's input.
struct HeldAndInput {
    const char *held;
    const char *input;
};

const std::vector<HeldAndInput> &cases() {
    static const std::vector<HeldAndInput> all = {
        {"", "41"},   {"", "93 FA"}, {"", ""},        {"93", "FA 41"}, {"1B 24", "42 46 7C"},
        {"8E", "B1"}, {"E6", "97"},  {"E6 97", "A5"}, {"", "B1 DE"},   {"", "80 A0 FD"}};
    return all;
}

// One call below the reserve, on an object that first took `held` in a call
// with room. Checks the result, the written count, every byte of the buffer,
// and that the object then converts as an untouched copy does.
template <class Stream>
void expectNothingWritten(NelkaCharset charset, bool hankakuKana, const HeldAndInput &c,
                          int dstSize, bool withWritten) {
    Stream stream;
    stream.EnableHankakuKana(hankakuKana);
    const Bytes held = fromHex(c.held);
    if (!held.empty()) {
        harness::convert(stream, held, charset, 64);
    }
    const Stream before = stream;
    const Bytes input = fromHex(c.input);
    std::vector<unsigned char> dst(BufferBytes, Canary);
    int written = -1;
    const unsigned char *src = input.empty() ? nullptr : harness::data(input);
    const int srcLen = static_cast<int>(input.size());
    const int consumed = withWritten
                             ? stream.Convert(src, srcLen, dst.data(), dstSize, charset, &written)
                             : stream.Convert(src, srcLen, dst.data(), dstSize, charset);
    EXPECT_EQ(consumed, 0);
    if (withWritten) {
        EXPECT_EQ(written, 0);
    }
    for (int i = 0; i < BufferBytes; ++i) {
        ASSERT_EQ(dst[static_cast<std::size_t>(i)], Canary) << "written at " << i;
    }
    Stream untouched = before;
    EXPECT_EQ(harness::convertWhole(stream, input, charset),
              harness::convertWhole(untouched, input, charset));
}

template <class Stream>
void expectNothingWrittenForEach(const std::vector<NelkaCharset> &charsets) {
    for (const NelkaCharset charset : charsets)
        for (const bool hankakuKana : {false, true})
            for (const HeldAndInput &c : cases())
                for (int dstSize = -1; dstSize < CharsetStream::OutputReserve; ++dstSize)
                    for (const bool withWritten : {false, true}) {
                        SCOPED_TRACE("charset " + std::to_string(charset) + ", held '" + c.held +
                                     "', input '" + c.input + "', dstSize " +
                                     std::to_string(dstSize));
                        expectNothingWritten<Stream>(charset, hankakuKana, c, dstSize, withWritten);
                    }
}

// The pass-through charsets: Shift_JIS itself and a value outside the enumeration.
const NelkaCharset PassThrough = CharsetShiftJis, Unknown = static_cast<NelkaCharset>(99);

TEST(BelowTheReserve, CharsetStreamOutWritesNothing) {
    expectNothingWrittenForEach<CharsetStreamOut>(
        {CharsetEucJp, CharsetIso2022jp, PassThrough, Unknown});
}

TEST(BelowTheReserve, CharsetStreamInWritesNothing) {
    expectNothingWrittenForEach<CharsetStreamIn>(
        {CharsetEucJp, CharsetIso2022jp, PassThrough, Unknown});
}

TEST(BelowTheReserve, CharsetStreamUtf8OutWritesNothing) {
    expectNothingWrittenForEach<CharsetStreamUtf8Out>({CharsetUtf8, PassThrough, Unknown});
}

TEST(BelowTheReserve, CharsetStreamUtf8InWritesNothing) {
    expectNothingWrittenForEach<CharsetStreamUtf8In>({CharsetUtf8, PassThrough, Unknown});
}

TEST(BelowTheReserve, ShiftJis2ShiftJisWritesNothing) {
    for (const HeldAndInput &c : cases())
        for (int dstSize = -1; dstSize < CharsetStream::OutputReserve; ++dstSize) {
            CharsetStreamOut stream;
            const Bytes input = fromHex(c.input);
            std::vector<unsigned char> dst(BufferBytes, Canary);
            EXPECT_EQ(stream.ShiftJis2ShiftJis(input.empty() ? nullptr : harness::data(input),
                                               static_cast<int>(input.size()), dst.data(), dstSize),
                      0);
            for (int i = 0; i < BufferBytes; ++i) {
                ASSERT_EQ(dst[static_cast<std::size_t>(i)], Canary)
                    << "input '" << c.input << "', dstSize " << dstSize << ": written at " << i;
            }
        }
}

} // namespace
