// The decoders' and encoders' Fast forms take only what their full forms
// would take, and give exactly what those give: every code point through
// each encoder, and every three-byte start through each decoder. The same
// for the table of forms that block code writes EUC-JP-MS from.
#include "encodings/eucjp_ms_forms.h"
#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nelkaconv {
namespace {

// mode 1 is UTF-16's byte order mark written; ISO-2022-JP's modes are tried
// each.
template <class Encoder>
void ExpectFastEncodesAsWrite(const Encoder &encoder, unsigned char mode = 1) {
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        unsigned char before = mode, after = mode;
        unsigned int heldKana = 0;
        const EncoderState state{before, heldKana}, full{after, heldKana};
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        unsigned char fast[MostPerPut], written[MostPerPut];
        const int n = encoder.Fast(cp, fast, state);
        if (n == 0)
            continue;
        const Put put = encoder.Write(cp, written, full);
        ASSERT_TRUE(put.mapped && after == mode) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(put.written, n) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(std::memcmp(fast, written, n), 0) << std::hex << static_cast<unsigned>(cp);
    }
}

TEST(UnicodeFast, EncodersAgreeWithWrite) {
    for (JisMapping mapping : {JisMapping::Microsoft, JisMapping::Jis}) {
        ExpectFastEncodesAsWrite(ShiftJisEncoder(mapping));
        ExpectFastEncodesAsWrite(EucJpEncoder(mapping));
        for (Iso2022JpMode mode : {Iso2022JpMode::Ascii, Iso2022JpMode::X0208})
            ExpectFastEncodesAsWrite(Iso2022JpEncoder(mapping, true, false),
                                     static_cast<unsigned char>(mode));
    }
    ExpectFastEncodesAsWrite(Utf8Encoder());
    ExpectFastEncodesAsWrite(Utf16Encoder(false, false));
    ExpectFastEncodesAsWrite(Utf16Encoder(true, false));
}

// The block code's table of EUC-JP-MS forms is Write's form of every code
// point of the plane where that is one byte below 0x80 or two bytes, and 0
// wherever it is not.
TEST(UnicodeFast, EucJpMsFormsAreWritesShortForms) {
    const EucJpEncoder encoder(JisMapping::Microsoft);
    EXPECT_EQ(EucJpMsFormOf[0], 0);
    EXPECT_EQ(EucJpMsFormOf[0x10000], 0);
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        unsigned char mode = 0;
        unsigned int heldKana = 0;
        unsigned char o[MostPerPut];
        const Put put = encoder.Write(cp, o, {mode, heldKana});
        const bool tabled = put.mapped && ((put.written == 1 && o[0] < 0x80) || put.written == 2);
        const int expected = !tabled ? 0 : put.written == 1 ? o[0] : o[0] << 8 | o[1];
        ASSERT_EQ(EucJpMsFormOf[cp], expected) << std::hex << static_cast<unsigned>(cp);
    }
}

template <class Decoder> void ExpectFastDecodesAsNext(const Decoder &decoder, unsigned char mode) {
    for (int start = 0; start < 1 << 24; ++start) {
        const unsigned char text[LongestUnit] = {static_cast<unsigned char>(start >> 16),
                                                 static_cast<unsigned char>(start >> 8),
                                                 static_cast<unsigned char>(start),
                                                 'A',
                                                 'A',
                                                 'A'};
        const Unit fast = decoder.Fast(text, mode);
        if (fast.length == 0)
            continue;
        unsigned char nextMode = mode;
        const Unit full = decoder.Next(text, text + LongestUnit, nextMode);
        ASSERT_TRUE(full.kind == fast.kind && full.length == fast.length && full.cp == fast.cp)
            << std::hex << start;
    }
}

TEST(UnicodeFast, DecodersAgreeWithNext) {
    for (JisMapping mapping : {JisMapping::Microsoft, JisMapping::Jis}) {
        ExpectFastDecodesAsNext(ShiftJisDecoder(mapping), 0);
        ExpectFastDecodesAsNext(EucJpDecoder(mapping), 0);
        for (Iso2022JpMode mode : {Iso2022JpMode::Ascii, Iso2022JpMode::X0208})
            ExpectFastDecodesAsNext(Iso2022JpDecoder(mapping, true, true),
                                    static_cast<unsigned char>(mode));
    }
    ExpectFastDecodesAsNext(Utf8Decoder(), 0);
    ExpectFastDecodesAsNext(Utf16Decoder(), static_cast<unsigned char>(Utf16Order::LittleEndian));
    ExpectFastDecodesAsNext(Utf16Decoder(), static_cast<unsigned char>(Utf16Order::BigEndian));
}

} // namespace
} // namespace nelkaconv
