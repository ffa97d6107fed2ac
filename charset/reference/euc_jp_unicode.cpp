// EUC-JP to and from Unicode scalar values, under glibc's EUC-JP-MS mapping
// (encodings/eucjp_ms.h) or the JIS convention's (encodings/jis_convention.h).
#include "encodings/eucjp_ms.h"
#include "encodings/jis_convention.h"
#include "reference/unicode_reference.h"

namespace nelkaconv::reference {
namespace {

bool IsEucByte(unsigned char b) {
    return b >= 0xA1 && b <= 0xFE;
}

char32_t DecodeCell(Mapping mapping, JisPlane plane, unsigned char first, unsigned char second) {
    const int row = first - EucOffset, cell = second - EucOffset;
    if (mapping == Mapping::Microsoft)
        return plane == JisPlane::X0208 ? EucJpMsDecodeX0208(row, cell)
                                        : EucJpMsDecodeX0212(row, cell);
    return plane == JisPlane::X0208 ? JisDecodeX0208(row, cell) : JisDecodeX0212(row, cell);
}

} // namespace

bool EucJpDecoder::Take(unsigned char b, std::u32string &out) {
    if (held_ == 0) {
        if (b == EucSs2 || b == EucSs3 || IsEucByte(b))
            Hold(b);
        else if (b < 0x80 || (mapping_ == Mapping::Microsoft && EucJpMsDecodeSingle(b) != 0))
            out += b;
        else
            Malformed(out);
        return true;
    }
    if (bytes_[0] == EucSs2) {
        if (b < 0xA1 || b > 0xDF) {
            Malformed(out);
            return false;
        }
        out += HalfWidthKanaFirst + (b - 0xA1);
        held_ = 0;
        return true;
    }
    if (bytes_[0] == EucSs3 && held_ == 1) {
        if (!IsEucByte(b)) {
            Malformed(out);
            return false;
        }
        Hold(b);
        return true;
    }
    const JisPlane plane = bytes_[0] == EucSs3 ? JisPlane::X0212 : JisPlane::X0208;
    const char32_t cp = IsEucByte(b) ? DecodeCell(mapping_, plane, bytes_[held_ - 1], b) : 0;
    if (cp != 0) {
        out += cp;
        held_ = 0;
        return true;
    }
    // The first byte alone is the unit; after SS3, the byte after it is then
    // the first of a JIS X 0208 pair, which b may complete.
    if (held_ == 2)
        MalformedFirst(out, 1);
    else
        Malformed(out);
    return false;
}

bool EucJpEncoder::Put(char32_t cp, std::string &out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return true;
    }
    const EucCode code = mapping_ == Mapping::Microsoft ? EucJpMsEncode(cp) : JisEncode(cp);
    if (code == 0)
        return false;
    if (code > 0xFFFF)
        out += static_cast<char>(code >> 16);
    if (code > 0xFF)
        out += static_cast<char>(code >> 8);
    out += static_cast<char>(code);
    return true;
}

} // namespace nelkaconv::reference
