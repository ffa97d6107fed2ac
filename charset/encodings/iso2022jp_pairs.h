// The JIS X 0208 pair that ISO-2022-JP under Microsoft's mapping writes
// after ESC $ B for each code point of the Basic Multilingual Plane: the
// EUC-JP-MS code without its high bits (eucjp_ms.h, whose rows 1-84 are code
// page 932's and whose rows 85-94 are user-defined), first byte high; 0 for a
// code point written any other way (ASCII, the C1 controls, half-width
// katakana, JIS X 0212) or not at all. One load for each character, where
// the encoder looks it up in several tables.
#ifndef NELKACONV_ENCODINGS_ISO2022JP_PAIRS_H
#define NELKACONV_ENCODINGS_ISO2022JP_PAIRS_H

#include "encodings/eucjp_ms.h"
#include "encodings/jis_codes.h"

#include <array>
#include <cstdint>

namespace nelkaconv {

// What the encoder writes for every code point that some cell decodes to,
// and for those it writes without decoding them back (EucJpMsOneWay): a
// code point has a pair only if it is one of those.
inline constexpr auto Iso2022JpPairOf = [] {
    std::array<std::uint16_t, 0x10000> pairs{};
    const auto put = [&](char32_t cp) {
        const EucCode code = EucJpMsEncode(cp);
        if (cp >= 0x80 && cp < 0x10000 && code > 0xFF && code <= 0xFFFF && code >> 8 != EucSs2)
            pairs[cp] = static_cast<std::uint16_t>(code & 0x7F7F);
    };
    for (int row = 1; row <= JisCells; ++row)
        for (int cell = 1; cell <= JisCells; ++cell)
            put(EucJpMsDecodeX0208(row, cell));
    for (const CodeMapping &m : EucJpMsOneWay)
        put(m.from);
    return pairs;
}();

} // namespace nelkaconv

#endif
