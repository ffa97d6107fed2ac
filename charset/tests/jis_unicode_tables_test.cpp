// The tables of encodings/ against the rules that read them: the sorted
// lists sorted (the lookup's binary search needs it), and each mapping's
// encoding the inverse of its decoding but for the one-way lists, over every
// code point and cell. Needs neither Python nor iconv, so it runs under Wine.
#include "encodings/eucjp_ms.h"
#include "encodings/jis_convention.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace nelkaconv;

namespace {

char32_t EucJpMsDecodeCode(EucCode code) {
    if (code < 0x100)
        return EucJpMsDecodeSingle(static_cast<unsigned char>(code)) == code ? code : 0;
    if (code >> 8 == EucSs2)
        return HalfWidthKanaFirst + (code & 0xFF) - 0xA1;
    const int row = int(code >> 8 & 0xFF) - EucOffset, cell = int(code & 0xFF) - EucOffset;
    return code > 0xFFFF ? EucJpMsDecodeX0212(row, cell) : EucJpMsDecodeX0208(row, cell);
}

// The code a code point with two codes takes: JIS X 0208 before JIS X 0212,
// then the lower code.
bool Precedes(EucCode a, EucCode b) {
    const bool a0208 = a <= 0xFFFF, b0208 = b <= 0xFFFF;
    return a0208 != b0208 ? a0208 : a < b;
}

template <class Entry, std::size_t N> void ExpectSorted(const Entry (&list)[N], const char *name) {
    for (std::size_t i = 1; i < N; ++i)
        EXPECT_LT(list[i - 1].from, list[i].from) << name << " at " << i;
}

TEST(JisUnicodeTables, ListsAreSortedForTheirLookup) {
    ExpectSorted(JisX0212FromUnicode, "JisX0212FromUnicode");
    ExpectSorted(EucJpMsOneWay, "EucJpMsOneWay");
    ExpectSorted(JisX0208Departures, "JisX0208Departures");
    ExpectSorted(JisX0212Departures, "JisX0212Departures");
    ExpectSorted(JisConventionCodes, "JisConventionCodes");
}

TEST(JisUnicodeTables, EachCellEncodesBackToItsCodeOrAnEarlierOne) {
    for (int plane = 1; plane <= 2; ++plane)
        for (int row = 1; row <= JisCells; ++row)
            for (int cell = 1; cell <= JisCells; ++cell) {
                const JisPlane p = static_cast<JisPlane>(plane);
                const EucCode code = EucPair(p, row, cell);
                const char32_t ms = EucJpMsDecodeCode(code);
                if (ms != 0) {
                    const EucCode back = EucJpMsEncode(ms);
                    EXPECT_EQ(EucJpMsDecodeCode(back), ms) << std::hex << code;
                    EXPECT_TRUE(back == code || Precedes(back, code))
                        << std::hex << code << " " << back;
                }
                const char32_t jis = JisDecodeCode(code);
                if (jis != 0) {
                    EXPECT_EQ(JisDecodeCode(JisEncode(jis)), jis) << std::hex << code;
                }
                if (row >= FirstUserRow) {
                    EXPECT_EQ(ms, UserCodePoint(p, row, cell));
                    EXPECT_EQ(UserCode(ms), code);
                    EXPECT_EQ(jis, 0u) << "the JIS convention has no user rows";
                }
            }
}

TEST(JisUnicodeTables, EveryCodePointEncodesToACodeThatDecodesToIt) {
    for (char32_t cp = 1; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        if (const EucCode code = EucJpMsEncode(cp); code != 0 && Lookup(EucJpMsOneWay, cp) == 0) {
            EXPECT_EQ(EucJpMsDecodeCode(code), cp) << std::hex << std::uint32_t(cp);
        }
        if (const EucCode code = JisEncode(cp); code != 0 && Lookup(JisConventionCodes, cp) == 0) {
            EXPECT_EQ(JisDecodeCode(code), cp) << std::hex << std::uint32_t(cp);
        }
    }
    // Each list holds only what the rule alone would get wrong.
    for (const CodeMapping &m : EucJpMsOneWay)
        EXPECT_NE(EucJpMsDecodeCode(m.to), m.from) << std::hex << m.from;
    for (const CodeMapping &m : JisConventionCodes)
        EXPECT_TRUE(JisDecodeCode(m.to) != m.from || EucJpMsEncode(m.from) != m.to)
            << std::hex << m.from;
}

} // namespace
