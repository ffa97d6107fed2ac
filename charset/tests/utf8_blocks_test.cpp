// The UTF-8 runs' block masks: the SSE2 forms give the portable forms' bits,
// and the pair starts are those a walk through the bytes finds. The AVX2
// and AVX-512 blocks of UTF-8 input write what the step-by-step reference
// writes.
#include "encodings/utf8.h"
#include "hex.h"
#include "kernels/utf8_blocks.h"
#include "kernels/utf8_to_sjis_avx2.h"
#include "kernels/utf8_to_sjis_avx512.h"
#include "reference/reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using nelkaconv::BlockMask;
using nelkaconv::Utf8BlockSize;
using nelkaconv::Utf8BlockStarts;

// Blocks that lean toward the bytes the masks sort: ASCII, lead bytes of
// both encodings, continuation bytes, E0 and ED before their edge bytes.
std::vector<std::array<unsigned char, Utf8BlockSize + 1>> randomBlocks() {
    static const unsigned char edges[] = {0x00, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                          0xDF, 0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xFC, 0xFD, 0xFF};
    std::mt19937 rng(7);
    std::vector<std::array<unsigned char, Utf8BlockSize + 1>> blocks(20000);
    for (auto &block : blocks)
        for (unsigned char &b : block)
            b = rng() % 3 == 0 ? edges[rng() % sizeof edges] : static_cast<unsigned char>(rng());
    return blocks;
}

// Where pairs start, by walking: a lead byte takes the byte after it.
BlockMask walkedPairStarts(const unsigned char *block) {
    BlockMask pairs = 0;
    for (int k = 0; k < Utf8BlockSize;)
        if (nelkaconv::IsLeadByte(block[k])) {
            pairs |= BlockMask{1} << k;
            k += 2;
        } else {
            ++k;
        }
    return pairs;
}

TEST(Utf8Blocks, PairStartsAreWhereAWalkFindsThem) {
    for (const auto &block : randomBlocks()) {
        ASSERT_EQ(
            nelkaconv::PairStarts(nelkaconv::Utf8Blocks::Portable::LeadBytesOf(block.data())) &
                nelkaconv::StartsMask,
            walkedPairStarts(block.data()) & nelkaconv::StartsMask);
    }
}

#if defined(NELKACONV_SSE2)
TEST(Utf8Blocks, Sse2GivesThePortableBits) {
    using portable = nelkaconv::Utf8Blocks::Portable;
    using sse2 = nelkaconv::Utf8Blocks::Sse2;
    for (const auto &block : randomBlocks()) {
        const unsigned char *b = block.data();
        const nelkaconv::Utf8Kinds fast = sse2::KindsOf(b), plain = portable::KindsOf(b);
        ASSERT_EQ(fast.ascii, plain.ascii);
        ASSERT_EQ(fast.threeByte, plain.threeByte);
        ASSERT_EQ(fast.continuation, plain.continuation);
        ASSERT_EQ(fast.outOfRange, plain.outOfRange);
        ASSERT_EQ(sse2::LeadBytesOf(b), portable::LeadBytesOf(b));

        std::uint16_t fastCps[Utf8BlockStarts], plainCps[Utf8BlockStarts];
        sse2::CodePointsOf(b, fastCps);
        portable::CodePointsOf(b, plainCps);
        ASSERT_EQ(std::memcmp(fastCps, plainCps, sizeof fastCps), 0);

        const BlockMask pairs = nelkaconv::PairStarts(portable::LeadBytesOf(b));
        std::uint16_t fastAt[Utf8BlockStarts], plainAt[Utf8BlockStarts];
        sse2::FormIndicesOf(b, pairs, fastAt);
        portable::FormIndicesOf(b, pairs, plainAt);
        ASSERT_EQ(std::memcmp(fastAt, plainAt, sizeof fastAt), 0);
    }
}
#endif

#if defined(NELKACONV_AVX2)
// Text as Japanese UTF-8 has it, size bytes: kana and kanji, full-width
// forms, half-width katakana (one byte in Shift_JIS), code points without a
// Shift_JIS form and private-use ones with one-byte forms, and, unless
// kanaKanjiOnly, ASCII between them; now and then (when damaged) a byte that
// no block takes, within reach of the block: a two-byte or four-byte start,
// a stray continuation, an overlong form or a surrogate.
std::vector<unsigned char> japaneseUtf8(std::mt19937 &rng, std::size_t size, bool kanaKanjiOnly,
                                        bool damaged) {
    const auto pick = [&](unsigned lo, unsigned hi) {
        return lo + static_cast<unsigned>(rng() % (hi - lo + 1));
    };
    std::vector<unsigned char> text;
    while (text.size() < size) {
        const unsigned kind = pick(0, 99);
        if (!kanaKanjiOnly && kind < 35) {
            text.push_back(static_cast<unsigned char>(pick(0, 0x7F)));
            continue;
        }
        const unsigned cp = kind < 55   ? pick(0x3000, 0x30FF)
                            : kind < 80 ? pick(0x4E00, 0x9FFF)
                            : kind < 86 ? pick(0xFF00, 0xFF60)
                            : kind < 94 ? pick(0xFF61, 0xFFFF)
                            : kind < 95 ? pick(0xF8EE, 0xF8F4)
                                        : pick(0x0800, 0xFFFF) & ~0x0800u; // surrogates too
        text.push_back(static_cast<unsigned char>(0xE0 | cp >> 12));
        text.push_back(static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F)));
        text.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    }
    if (damaged) {
        static const unsigned char breaks[][2] = {
            {0xC3, 0xA9}, {0xF0, 0x9F}, {0x80, 0x80}, {0xE0, 0x80}, {0xED, 0xA0}};
        const auto &with = breaks[rng() % 5];
        const std::size_t at = rng() % (size / 2 + 2);
        text[at] = with[0];
        text[at + 1] = with[1];
    }
    return text;
}

// What a kind of block takes: the characters that start in its first starts
// bytes, when they are ASCII and well-formed three-byte sequences alone;
// with cutsLast, but one that starts in the last of them; with refusesF8,
// none of U+F8C0-F8FF.
struct BlockKind {
    int starts;
    bool cutsLast, refusesF8;
    int scratch; // bytes written past its output
};

bool takeable(const std::vector<unsigned char> &text, const BlockKind &kind) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(kind.starts);) {
        const unsigned char b = text[k];
        if (b < 0x80) {
            ++k;
            continue;
        }
        if (kind.cutsLast && k + 1 == static_cast<std::size_t>(kind.starts) && (b & 0xF0) == 0xE0)
            return true;
        const unsigned char next = text[k + 1];
        if ((b & 0xF0) != 0xE0 || (next & 0xC0) != 0x80 || (text[k + 2] & 0xC0) != 0x80 ||
            (b == 0xE0 && next < 0xA0) || (b == 0xED && next > 0x9F) ||
            (kind.refusesF8 && b == 0xEF && next == 0xA3))
            return false;
        k += 3;
    }
    return true;
}

// The block takes what takeable says, and writes for it what the reference
// writes, within its scratch bytes.
template <class Blocks> void takesWhatTheReferenceWrites(const BlockKind &kind) {
    constexpr unsigned char Canary = 0xA5;
    std::mt19937 rng(11);
    int taken[2] = {0, 0}, refused = 0;
    const auto size = static_cast<std::size_t>(2 * kind.starts);
    for (int round = 0; round < 30000; ++round) {
        const bool kanaKanjiOnly = round % 3 == 0, damaged = round % 4 == 0;
        const std::vector<unsigned char> text = japaneseUtf8(rng, size, kanaKanjiOnly, damaged);
        unsigned char out[192];
        std::memset(out, Canary, sizeof out);
        unsigned char *o = out;
        unsigned int replaced = 0;
        Blocks blocks;
        const int next = blocks.Take(text.data(), 0, o, replaced);
        blocks.Flush(replaced);
        ASSERT_EQ(next != 0, takeable(text, kind)) << harness::hex(text.data(), text.size());
        if (next == 0) {
            ASSERT_EQ(o, out);
            ASSERT_EQ(out[0], Canary);
            ++refused;
            continue;
        }
        ++taken[kanaKanjiOnly];
        nelkaconv::StreamState state{};
        unsigned int expectedReplaced = 0;
        unsigned char expected[192];
        const nelkaconv::Converted done = nelkaconv::reference::Utf82Sjis(
            state, expectedReplaced, text.data(), next, expected, sizeof expected);
        ASSERT_EQ(done.consumed, next);
        ASSERT_EQ(state[nelkaconv::HeldCountByte], 0) << "the block cut a sequence";
        ASSERT_EQ(o - out, done.written) << harness::hex(text.data(), text.size());
        ASSERT_EQ(std::memcmp(out, expected, static_cast<std::size_t>(done.written)), 0)
            << harness::hex(text.data(), text.size());
        ASSERT_EQ(replaced, expectedReplaced);
        for (auto k = static_cast<std::size_t>(done.written + kind.scratch); k < sizeof out; ++k)
            ASSERT_EQ(out[k], Canary)
                << "more than " << kind.scratch << " scratch bytes: " << k - done.written;
    }
    // Both ways of writing a block, and the refusals, were met.
    EXPECT_GT(taken[0], 1000);
    EXPECT_GT(taken[1], 1000);
    EXPECT_GT(refused, 1000);
}

TEST(Utf8Blocks, Avx2TakesWhatTheReferenceWrites) {
    if (!nelkaconv::ProcessorHasAvx2())
        GTEST_SKIP() << "this processor has no AVX2";
    using Blocks = nelkaconv::avx2::Utf8ToSjisBlocks;
    takesWhatTheReferenceWrites<Blocks>({Blocks::Starts, false, false, Blocks::Scratch});
}
#endif

#if defined(NELKACONV_AVX512)
TEST(Utf8Blocks, Avx512TakesWhatTheReferenceWrites) {
    if (!nelkaconv::ProcessorHasAvx512())
        GTEST_SKIP() << "this processor has no AVX-512 with VBMI2";
    using Blocks = nelkaconv::avx512::Utf8ToSjisBlocks;
    takesWhatTheReferenceWrites<Blocks>({Blocks::Starts, true, true, 0});
}

// Text that every window takes: ASCII, kana, full-width letters and
// half-width katakana, which the window's tables encode, and, one character
// in kanjiEvery, a kanji, whose form waits in the batch.
std::vector<unsigned char> windowedUtf8(std::mt19937 &rng, std::size_t size, unsigned kanjiEvery) {
    const auto pick = [&](unsigned lo, unsigned hi) {
        return lo + static_cast<unsigned>(rng() % (hi - lo + 1));
    };
    std::vector<unsigned char> text;
    while (text.size() < size) {
        const unsigned kind = pick(0, 99);
        if (kind < 10) {
            text.push_back(static_cast<unsigned char>(pick(0x20, 0x7E)));
            continue;
        }
        const unsigned cp = pick(1, kanjiEvery) == 1 ? pick(0x4E00, 0x9FFF)
                            : kind < 45              ? pick(0x3041, 0x3093)
                            : kind < 80              ? pick(0x30A1, 0x30F6)
                            : kind < 90              ? pick(0xFF21, 0xFF3A)
                                                     : pick(0xFF61, 0xFF9F);
        text.push_back(static_cast<unsigned char>(0xE0 | cp >> 12));
        text.push_back(static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F)));
        text.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    }
    return text;
}

// One object takes window after window, as a run does, and flushes once at
// the end: the batch fills and flushes while the windows go on (kanji-dense
// text), or flushes before its places outrun their 16 bits (sparse kanji over
// more than 64 KiB of output).
TEST(Utf8Blocks, Avx512BatchOfKanjiWritesWhatTheReferenceWrites) {
    if (!nelkaconv::ProcessorHasAvx512())
        GTEST_SKIP() << "this processor has no AVX-512 with VBMI2";
    using Blocks = nelkaconv::avx512::Utf8ToSjisBlocks;
    struct Case {
        const char *name;
        std::size_t size;
        unsigned kanjiEvery;
    };
    static const Case cases[] = {{"kanji-dense", 120000, 1}, {"sparse kanji", 300000, 400}};
    std::mt19937 rng(5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> text = windowedUtf8(rng, c.size, c.kanjiEvery);
        std::vector<unsigned char> out(text.size() + 64);
        unsigned char *o = out.data();
        unsigned int replaced = 0;
        auto blocks = std::make_unique<Blocks>();
        int i = 0;
        while (i + Blocks::Size <= static_cast<int>(text.size())) {
            const int next = blocks->Take(text.data(), i, o, replaced);
            ASSERT_NE(next, i) << "a window refused at " << i;
            i = next;
        }
        blocks->Flush(replaced);
        nelkaconv::StreamState state{};
        unsigned int expectedReplaced = 0;
        std::vector<unsigned char> expected(out.size());
        const nelkaconv::Converted done =
            nelkaconv::reference::Utf82Sjis(state, expectedReplaced, text.data(), i,
                                            expected.data(), static_cast<int>(expected.size()));
        ASSERT_EQ(done.consumed, i);
        ASSERT_EQ(o - out.data(), done.written);
        ASSERT_GT(done.written, 0xFFFF);
        for (int k = 0; k < done.written; ++k)
            ASSERT_EQ(out[k], expected[k]) << "at output byte " << k;
        ASSERT_EQ(replaced, expectedReplaced);
    }
}
#endif

} // namespace
