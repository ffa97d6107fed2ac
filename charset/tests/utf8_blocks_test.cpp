// The UTF-8 runs' block masks: the SSE2 forms give the portable forms' bits,
// and the pair starts are those a walk through the bytes finds.
#include "utf8_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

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
        ASSERT_EQ(nelkaconv::PairStarts(nelkaconv::PortableBlocks::LeadBytesOf(block.data())) &
                      nelkaconv::StartsMask,
                  walkedPairStarts(block.data()) & nelkaconv::StartsMask);
    }
}

#if defined(NELKACONV_SSE2)
TEST(Utf8Blocks, Sse2GivesThePortableBits) {
    using portable = nelkaconv::PortableBlocks;
    using sse2 = nelkaconv::Sse2Blocks;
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

} // namespace
