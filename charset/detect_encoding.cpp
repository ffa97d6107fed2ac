// DetectEncoding: DetectCharset's evidence, widened to the Unicode forms,
// binary data and line ends.
//
// In order, the first that holds decides:
// - a byte order mark (UTF-8, UTF-16LE, UTF-16BE);
// - binary: a NUL byte, or a C0 control that no text holds. Text holds BS,
//   TAB, LF, VT, FF, CR, SO, SI (ISO-2022's shifts), ESC, and SUB as the
//   last byte (an old end-of-file mark); every other C0 control, and a SUB
//   before the end, is binary;
// - ISO-2022-JP: an escape sequence that designates one of its charsets
//   (ESC $ @, ESC $ B, ESC $ ( D, ESC ( B, ESC ( J, ESC ( I); other escapes,
//   such as terminal colour codes, are text;
// - UTF-8: well-formed, with at least one multi-byte character;
// - Shift_JIS when a byte pair can only be Shift_JIS (DetectCharset's
//   evidence, on each stretch between escapes); when the 8-bit bytes leave
//   both possible, the one with fewer malformed units wins; on a tie EUC-JP,
//   unless every 8-bit byte is a half-width katakana of Shift_JIS and few of
//   the EUC-JP pairs they make are kana, as in Japanese text they are;
// - else 7-bit text without a designation: ascii, which every charset but
//   UTF-16 reads alike.
#include "encodings/unicode_decoders.h"
#include "kernels/detect_blocks.h"
#include "nelkaconv.h"

#include <cstddef>

namespace {

using nelkaconv::Esc;

constexpr unsigned char Sub = 0x1A;

constexpr bool isTextControl(unsigned char c) {
    return (c >= 0x08 && c <= 0x0F) || c == Esc;
}

bool isBinary(const unsigned char *p, int n) {
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c >= 0x20 || isTextControl(c))
            continue;
        // At the end of bytes that are not the last, the text may end there.
        if (c == Sub && i + 1 == n)
            continue;
        return true;
    }
    return false;
}

bool isDesignation(const unsigned char *p, int left) {
    if (left < 3 || p[0] != Esc)
        return false;
    const unsigned char a = p[1], b = p[2];
    if (a == '$')
        return b == '@' || b == 'B' || (b == '(' && left >= 4 && p[3] == 'D');
    return a == '(' && (b == 'B' || b == 'J' || b == 'I');
}

bool holdsDesignation(const unsigned char *p, int n) {
    if (!nelkaconv::HoldsEsc(p, n))
        return false;
    for (int i = 0; i < n; ++i)
        if (isDesignation(p + i, n - i))
            return true;
    return false;
}

// Well-formed UTF-8 with a character of two bytes or more; a character cut
// by the end may be completed unless the text ends there.
bool isMultiByteUtf8(const unsigned char *p, int n, bool last) {
    const nelkaconv::Utf8Decoder decoder;
    unsigned char mode = 0;
    bool multiByte = false;
    for (int i = 0; i < n;) {
        const nelkaconv::Unit unit = decoder.Next(p + i, p + n, mode);
        if (unit.kind == nelkaconv::UnitKind::Short)
            return !last;
        if (unit.kind != nelkaconv::UnitKind::Character)
            return false;
        multiByte = multiByte || unit.length > 1;
        i += unit.length;
    }
    return multiByte;
}

template <class Decoder>
long malformedUnits(const Decoder &decoder, const unsigned char *p, int n) {
    unsigned char mode = 0;
    long malformed = 0;
    for (int i = 0; i < n;) {
        const nelkaconv::Unit unit = decoder.Next(p + i, p + n, mode);
        if (unit.kind == nelkaconv::UnitKind::Short)
            break; // the next bytes may complete it
        malformed += unit.kind == nelkaconv::UnitKind::Malformed;
        i += unit.length;
    }
    return malformed;
}

// Whether text that is well-formed both ways reads better as Shift_JIS
// half-width katakana: every 8-bit byte is one (0xA1-0xDF), and read as
// EUC-JP pairs, fewer than one in eight lie in the rows of hiragana and
// katakana (0xA4, 0xA5), which make up far more of any Japanese text. An
// even-length run of half-width katakana is also such pairs, mostly kanji.
bool readsAsHalfWidthKana(const unsigned char *p, int n) {
    const auto isKana = [](unsigned char c) { return c >= 0xA1 && c <= 0xDF; };
    long pairs = 0, kanaRows = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < 0x80)
            continue;
        if (!isKana(p[i]) || (i + 1 < n && !isKana(p[i + 1])))
            return false;
        ++pairs;
        kanaRows += p[i] == 0xA4 || p[i] == 0xA5;
        ++i;
    }
    return pairs != 0 && kanaRows * 8 < pairs;
}

// Shift_JIS, EUC-JP, or EncodingUnknown for 7-bit text.
NelkaEncoding eightBitEncoding(const unsigned char *p, int n) {
    bool eucJp = false;
    // DetectCharset would take every stretch after an ESC for ISO-2022-JP.
    for (int start = 0; start < n;) {
        int end = start;
        while (end < n && p[end] != Esc)
            ++end;
        const NelkaCharset charset = DetectCharset(p + start, end - start);
        if (charset == CharsetShiftJis)
            return EncodingShiftJis;
        eucJp = eucJp || charset == CharsetEucJp;
        start = end + 1;
    }
    if (!eucJp)
        return EncodingUnknown;
    const long asShiftJis =
        malformedUnits(nelkaconv::ShiftJisDecoder(nelkaconv::JisMapping::Microsoft), p, n);
    const long asEucJp =
        malformedUnits(nelkaconv::EucJpDecoder(nelkaconv::JisMapping::Microsoft), p, n);
    if (asShiftJis < asEucJp || (asShiftJis == asEucJp && readsAsHalfWidthKana(p, n)))
        return EncodingShiftJis;
    return EncodingEucJp;
}

// CR LF, a lone LF and a lone CR, in code units of `width` bytes (UTF-16's
// of either order, or bytes: no byte of a character in the other encodings
// is a CR or an LF).
int lineEndsOf(const unsigned char *p, int n, int width, bool bigEndian) {
    int found = 0;
    bool afterCr = false;
    for (int i = 0; i + width <= n; i += width) {
        const unsigned unit = width == 1  ? p[i]
                              : bigEndian ? p[i] << 8 | p[i + 1]
                                          : p[i + 1] << 8 | p[i];
        if (unit == '\n')
            found |= afterCr ? LineEndCrLf : LineEndLf;
        else if (afterCr)
            found |= LineEndCr;
        afterCr = unit == '\r';
    }
    return afterCr ? found | LineEndCr : found;
}

} // namespace

void DetectEncoding(const unsigned char *src, int srcLen, bool last, NelkaDetection *detection) {
    *detection = {EncodingUtf8, 1, 0, 0};
    if (srcLen <= 0)
        return;
    if (srcLen >= 2 && (src[0] == 0xFF || src[0] == 0xFE) && src[1] == (src[0] ^ 0x01)) {
        const bool bigEndian = src[0] == 0xFE;
        *detection = {bigEndian ? EncodingUtf16BE : EncodingUtf16LE, 0, 2,
                      lineEndsOf(src + 2, srcLen - 2, 2, bigEndian)};
        return;
    }
    detection->lineEnds = lineEndsOf(src, srcLen, 1, false);
    if (srcLen >= 3 && src[0] == 0xEF && src[1] == 0xBB && src[2] == 0xBF) {
        detection->ascii = 0;
        detection->bomLength = 3;
        return;
    }
    NelkaEncoding encoding = EncodingUtf8;
    if (isBinary(src, srcLen))
        encoding = EncodingUnknown;
    else if (holdsDesignation(src, srcLen))
        encoding = EncodingIso2022jp;
    else if (isMultiByteUtf8(src, srcLen, last))
        encoding = EncodingUtf8;
    else if (const NelkaEncoding eightBit = eightBitEncoding(src, srcLen);
             eightBit != EncodingUnknown)
        encoding = eightBit;
    else
        return;
    detection->encoding = encoding;
    detection->ascii = 0;
}
