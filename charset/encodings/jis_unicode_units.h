// The UTF-16 unit of each character of EUC-JP and code page 932 that block
// code takes, laid out so that one load finds it from the character's bytes:
// - EucJpUnits<Mapping>: the pairs at (first byte - SS2) * 94 + second byte
//   - 0xA1: the half-width katakana after SS2, then rows of 0 for the bytes
//   up to 0xA0, then JIS X 0208 row by row (X0208Cells, 0 for no
//   character);
// - Cp932Units: code page 932's pairs, a row of 256 second bytes for each
//   lead byte (RowOf; DecodePair, 0 for no character), then its single
//   bytes at Cp932SingleUnits + the byte (DecodeSingle).
// Each table ends in one unit more than it indexes, as a vector gather loads
// four bytes at an index.
#ifndef NELKACONV_ENCODINGS_JIS_UNICODE_UNITS_H
#define NELKACONV_ENCODINGS_JIS_UNICODE_UNITS_H

#include "encodings/cp932.h"
#include "encodings/unicode_decoders.h"

#include <array>
#include <cstdint>

namespace nelkaconv {

constexpr int HalfWidthKanaCount = 0xDF - 0xA1 + 1;
constexpr int EucX0208Units = (0xA1 - EucSs2) * JisCells;
constexpr int EucPairUnits = EucX0208Units + JisCells * JisCells;
constexpr int Cp932SingleUnits = Cp932LeadBytes * 256;

template <JisMapping Mapping>
alignas(64) inline constexpr std::array<std::uint16_t, EucPairUnits + 1> EucJpUnits = [] {
    std::array<std::uint16_t, EucPairUnits + 1> units{};
    for (int k = 0; k < HalfWidthKanaCount; ++k)
        units[k] = static_cast<std::uint16_t>(HalfWidthKanaFirst + k);
    for (int row = 0; row < JisCells; ++row)
        for (int cell = 0; cell < JisCells; ++cell)
            units[EucX0208Units + row * JisCells + cell] = X0208Cells<Mapping>[row][cell];
    return units;
}();

alignas(64) inline constexpr std::array<std::uint16_t, Cp932SingleUnits + 256 + 1> Cp932Units = [] {
    std::array<std::uint16_t, Cp932SingleUnits + 256 + 1> units{};
    for (int row = 0; row < Cp932LeadBytes; ++row)
        for (int b = 0; b < 256; ++b)
            units[row * 256 + b] = Cp932Pairs[row][b];
    for (int b = 0; b < 256; ++b)
        units[Cp932SingleUnits + b] = Cp932Singles[b];
    return units;
}();

} // namespace nelkaconv

#endif
