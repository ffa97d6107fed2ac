// Shift_JIS to and from Unicode scalar values, under code page 932's mapping
// (cp932.h) or the JIS convention's (encodings/jis_convention.h).
#include "encodings/cp932.h"
#include "encodings/jis.h"
#include "encodings/jis_convention.h"
#include "reference/unicode_reference.h"

namespace nelkaconv::reference {
namespace {

// Decodes Shift_JIS byte by byte, holding a lead byte until the next byte settles the pair, and
// encodes each code point at once with nothing held. Under the Microsoft mapping both directions
// use the code page 932 lookups; under the JIS convention they convert between Shift_JIS and JIS
// codes by arithmetic and look up the row and cell. Zero means "no mapping" throughout, so U+0000
// needs its own handling on each side.
bool IsSjisTrail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The JIS convention's code point of a Shift_JIS pair, or 0.
char32_t JisDecodePair(unsigned char lead, unsigned char trail) {
    if (!IsSjisTrail(trail))
        return 0;
    unsigned char pair[2] = {lead, trail};
    SjisToJis(pair);
    const int row = pair[0] - JisOffset, cell = pair[1] - JisOffset;
    // Lead bytes from 0xF0 up come out past the last JIS row, so the row is checked before the
    // lookup. 0x82 0xA0 becomes 0x24 0x22, row 4 cell 2, which is U+3042.
    return row >= 1 && row <= JisCells ? JisDecodeX0208(row, cell) : 0;
}

char32_t JisDecodeSingle(unsigned char b) {
    return b < 0x80 ? b : b >= 0xA1 && b <= 0xDF ? HalfWidthKanaFirst + (b - 0xA1) : 0;
}

} // namespace

bool ShiftJisDecoder::Take(unsigned char b, std::u32string &out) {
    const bool cp932 = mapping_ == Mapping::Microsoft;
    if (held_ != 0) {
        const char32_t cp = cp932 ? DecodePair(bytes_[0], b) : JisDecodePair(bytes_[0], b);
        // Only the lead byte is given up: b is not taken, so a line feed or an ASCII letter after
        // a stray lead byte is still read for itself.
        if (cp == 0) {
            Malformed(out);
            return false;
        }
        out += cp;
        held_ = 0;
        return true;
    }
    if (IsLeadByte(b)) {
        Hold(b);
        return true;
    }
    const char32_t cp = cp932 ? DecodeSingle(b) : JisDecodeSingle(b);
    // A zero byte decodes to 0 too, and is a character rather than a failure.
    if (cp == 0 && b != 0)
        Malformed(out);
    else
        out += cp;
    return true;
}

bool ShiftJisEncoder::Put(char32_t cp, std::string &out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return true;
    }
    std::uint16_t code = 0;
    if (mapping_ == Mapping::Microsoft) {
        // Codes above 0xFFFF are JIS X 0212 characters, which Shift_JIS cannot hold, so they leave
        // code at 0 and are refused.
        code = EncodeCodePoint(cp);
    } else if (const EucCode euc = JisEncode(cp); euc != 0 && euc <= 0xFFFF) {
        // A byte, SS2 and its katakana byte, or a JIS X 0208 pair.
        unsigned char pair[2] = {static_cast<unsigned char>(euc >> 8 & 0x7F),
                                 static_cast<unsigned char>(euc & 0x7F)};
        // The low byte is already the Shift_JIS byte: U+FF71 is 0x8EB1 in EUC-JP and goes out as
        // 0xB1.
        if (euc < 0x100 || euc >> 8 == EucSs2) {
            code = euc & 0xFF;
        } else {
            JisToSjis(pair);
            code = static_cast<std::uint16_t>(pair[0] << 8 | pair[1]);
        }
    }
    if (code == 0)
        return false;
    if (code >= 0x100)
        out += static_cast<char>(code >> 8);
    out += static_cast<char>(code);
    return true;
}

} // namespace nelkaconv::reference
