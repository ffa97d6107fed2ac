// Each encoding's input read one unit at a time: a character, a malformed
// unit, or an escape sequence, with the rules every direct conversion shares
// (a lead byte whose next byte cannot be its trail is a unit alone, and that
// byte starts the next one; see nelkaconv.h). A decoder reads only the bytes
// from p to end and keeps nothing but its mode; a unit that end cuts asks
// for more (Short), and the caller holds its bytes for the next piece.
#ifndef NELKACONV_ENCODINGS_UNICODE_DECODERS_H
#define NELKACONV_ENCODINGS_UNICODE_DECODERS_H

#include "encodings/cp932.h"
#include "encodings/eucjp_ms.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "encodings/jis_convention.h"
#include "encodings/sjis.h"
#include "encodings/utf8.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace nelkaconv {

enum class UnitKind : unsigned char {
    Character, // cp, from `length` bytes
    Malformed, // `length` bytes that make no character
    Shift,     // an escape sequence of `length` bytes: no character, a new mode
    Short,     // the bytes to end may start a unit that needs more
};

struct Unit {
    UnitKind kind;
    int length;
    char32_t cp;
};

constexpr Unit CharacterOf(char32_t cp, int length) {
    return {UnitKind::Character, length, cp};
}
constexpr Unit MalformedOf(int length) {
    return {UnitKind::Malformed, length, 0};
}
constexpr Unit ShortUnit = {UnitKind::Short, 0, 0};

// Which of the two mappings of a Japanese charset: code page 932 and glibc's
// EUC-JP-MS (eucjp_ms.h), or the JIS convention (jis_convention.h).
enum class JisMapping : unsigned char { Microsoft, Jis };

// The longest unit of any decoder: ESC & @ ESC $ B.
constexpr int LongestUnit = 6;

constexpr bool IsEucByte(unsigned char b) {
    return b >= 0xA1 && b <= 0xFE;
}

// A byte of a JIS X 0208 or JIS X 0212 pair in ISO-2022-JP (not
// iso2022jp.h's IsJisByte, which takes 0x7F too).
constexpr bool IsPairByte(unsigned char b) {
    return b >= 0x21 && b <= 0x7E;
}

// The code point of a cell of JIS X 0208 or JIS X 0212 under a mapping.
constexpr char32_t DecodeJisCell(JisMapping mapping, JisPlane plane, int row, int cell) {
    if (mapping == JisMapping::Microsoft)
        return plane == JisPlane::X0208 ? EucJpMsDecodeX0208(row, cell)
                                        : EucJpMsDecodeX0212(row, cell);
    return plane == JisPlane::X0208 ? JisDecodeX0208(row, cell) : JisDecodeX0212(row, cell);
}

// JIS X 0208 under each mapping, cell by cell (0 for none), for the common
// case: one load.
using X0208Table = std::array<std::array<std::uint16_t, JisCells>, JisCells>;
template <JisMapping Mapping>
inline constexpr X0208Table X0208Cells = [] {
    X0208Table cells{};
    for (int row = 1; row <= JisCells; ++row)
        for (int cell = 1; cell <= JisCells; ++cell)
            cells[row - 1][cell - 1] =
                static_cast<std::uint16_t>(DecodeJisCell(Mapping, JisPlane::X0208, row, cell));
    return cells;
}();

// The code point of JIS X 0208 bytes (each 0x21-0x7E with `high` taken off).
constexpr char32_t X0208Cell(JisMapping mapping, unsigned char first, unsigned char second,
                             unsigned char high) {
    const X0208Table &cells = mapping == JisMapping::Microsoft ? X0208Cells<JisMapping::Microsoft>
                                                               : X0208Cells<JisMapping::Jis>;
    return cells[first - high - JisOffset - 1][second - high - JisOffset - 1];
}

class ShiftJisDecoder {
  public:
    explicit constexpr ShiftJisDecoder(JisMapping mapping) : mapping_(mapping) {}
    constexpr JisMapping Mapping() const { return mapping_; }

    // ASCII bytes are themselves, so a run of them passes as it is.
    static constexpr bool AsciiIsItself(unsigned char) { return true; }

    // The common characters alone, from p with at least LongestUnit bytes
    // there (every decoder has a Fast for them): ASCII, the pairs and the
    // half-width katakana (and code page 932's other single bytes). A length
    // of 0 leaves the rest to Next.
    Unit Fast(const unsigned char *p, unsigned char) const {
        const unsigned char b = p[0];
        if (b < 0x80)
            return CharacterOf(b, 1);
        if (mapping_ == JisMapping::Microsoft) {
            if (!IsLeadByte(b))
                return CharacterOf(DecodeSingle(b), 1);
            const char32_t cp = DecodePair(b, p[1]);
            return cp != 0 ? CharacterOf(cp, 2) : ShortUnit;
        }
        if (!IsLeadByte(b))
            return b >= 0xA1 && b <= 0xDF ? CharacterOf(HalfWidthKanaFirst + (b - 0xA1), 1)
                                          : ShortUnit;
        const unsigned char trail = p[1];
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)))
            return ShortUnit;
        unsigned char pair[2] = {b, trail};
        SjisToJis(pair);
        if (!IsPairByte(pair[0]))
            return ShortUnit;
        const char32_t cp = X0208Cell(mapping_, pair[0], pair[1], 0);
        return cp != 0 ? CharacterOf(cp, 2) : ShortUnit;
    }

    Unit Next(const unsigned char *p, const unsigned char *end, unsigned char &) const {
        const unsigned char b = p[0];
        if (b < 0x80)
            return CharacterOf(b, 1);
        if (!IsLeadByte(b)) {
            const char32_t cp = mapping_ == JisMapping::Microsoft ? DecodeSingle(b) : JisSingle(b);
            return cp != 0 ? CharacterOf(cp, 1) : MalformedOf(1);
        }
        if (end - p < 2)
            return ShortUnit;
        const char32_t cp =
            mapping_ == JisMapping::Microsoft ? DecodePair(b, p[1]) : JisPair(b, p[1]);
        return cp != 0 ? CharacterOf(cp, 2) : MalformedOf(1);
    }

  private:
    static constexpr char32_t JisSingle(unsigned char b) {
        return b >= 0xA1 && b <= 0xDF ? HalfWidthKanaFirst + (b - 0xA1) : 0;
    }
    static constexpr char32_t JisPair(unsigned char lead, unsigned char trail) {
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)))
            return 0;
        unsigned char pair[2] = {lead, trail};
        SjisToJis(pair);
        const int row = pair[0] - JisOffset, cell = pair[1] - JisOffset;
        return row >= 1 && row <= JisCells ? JisDecodeX0208(row, cell) : 0;
    }

    JisMapping mapping_;
};

class EucJpDecoder {
  public:
    explicit constexpr EucJpDecoder(JisMapping mapping) : mapping_(mapping) {}
    constexpr JisMapping Mapping() const { return mapping_; }

    static constexpr bool AsciiIsItself(unsigned char) { return true; }

    // ASCII, JIS X 0208 and half-width katakana, as ShiftJisDecoder::Fast.
    Unit Fast(const unsigned char *p, unsigned char) const {
        const unsigned char b = p[0];
        if (b < 0x80)
            return CharacterOf(b, 1);
        if (IsEucByte(b) && IsEucByte(p[1])) {
            const char32_t cp = X0208Cell(mapping_, b, p[1], 0x80);
            return cp != 0 ? CharacterOf(cp, 2) : ShortUnit;
        }
        if (b == EucSs2 && p[1] >= 0xA1 && p[1] <= 0xDF)
            return CharacterOf(HalfWidthKanaFirst + (p[1] - 0xA1), 2);
        return ShortUnit;
    }

    Unit Next(const unsigned char *p, const unsigned char *end, unsigned char &) const {
        const unsigned char b = p[0];
        if (b < 0x80)
            return CharacterOf(b, 1);
        const long have = end - p;
        if (IsEucByte(b)) {
            if (have < 2)
                return ShortUnit;
            const char32_t cp = IsEucByte(p[1]) ? DecodeJisCell(mapping_, JisPlane::X0208,
                                                                b - EucOffset, p[1] - EucOffset)
                                                : 0;
            return cp != 0 ? CharacterOf(cp, 2) : MalformedOf(1);
        }
        if (b == EucSs2) {
            if (have < 2)
                return ShortUnit;
            return p[1] >= 0xA1 && p[1] <= 0xDF ? CharacterOf(HalfWidthKanaFirst + (p[1] - 0xA1), 2)
                                                : MalformedOf(1);
        }
        if (b == EucSs3) {
            if (have < 2)
                return ShortUnit;
            if (!IsEucByte(p[1]))
                return MalformedOf(1);
            if (have < 3)
                return ShortUnit;
            // Without a character, SS3 alone is the unit: the two bytes after
            // it may still be a JIS X 0208 pair.
            const char32_t cp = IsEucByte(p[2]) ? DecodeJisCell(mapping_, JisPlane::X0212,
                                                                p[1] - EucOffset, p[2] - EucOffset)
                                                : 0;
            return cp != 0 ? CharacterOf(cp, 3) : MalformedOf(1);
        }
        return mapping_ == JisMapping::Microsoft && EucJpMsDecodeSingle(b) != 0 ? CharacterOf(b, 1)
                                                                                : MalformedOf(1);
    }

  private:
    JisMapping mapping_;
};

// The ISO-2022-JP shift modes, a decoder's and an encoder's.
enum class Iso2022JpMode : unsigned char {
    Ascii, // ESC ( B
    Roman, // ESC ( J: JIS X 0201 Roman (ASCII under Microsoft's mapping)
    X0208, // ESC $ @, ESC $ B, ESC $ ( @, ESC $ ( B, ESC & @ ESC $ B
    X0212, // ESC $ ( D
    Kana,  // ESC ( I: JIS X 0201 katakana
};

// ESC before a byte that starts no escape of ISO 2022 is the control U+001B,
// as in Python's codecs; an escape it does start but this decoder does not
// know is malformed up to the byte that ends the match, which starts the
// next unit. C0 controls are text in every mode; the space and DEL are
// malformed in the double-byte modes and in katakana mode.
class Iso2022JpDecoder {
  public:
    // Under the JIS convention, ESC $ ( D is known only with jisX0212
    // (Python's iso2022_jp_1) and ESC ( I only with hankakuKana
    // (iso2022_jp_ext); Microsoft's mapping knows both always.
    constexpr Iso2022JpDecoder(JisMapping mapping, bool jisX0212, bool hankakuKana)
        : mapping_(mapping), x0212_(mapping == JisMapping::Microsoft || jisX0212),
          kana_(mapping == JisMapping::Microsoft || hankakuKana) {}
    constexpr JisMapping Mapping() const { return mapping_; }

    // ASCII in ASCII mode, and JIS X 0208 pairs in JIS X 0208 mode.
    Unit Fast(const unsigned char *p, unsigned char mode) const {
        const unsigned char b = p[0];
        if (mode == static_cast<unsigned char>(Iso2022JpMode::Ascii))
            return b < 0x80 && b != Esc ? CharacterOf(b, 1) : ShortUnit;
        if (mode != static_cast<unsigned char>(Iso2022JpMode::X0208) || !IsPairByte(b) ||
            !IsPairByte(p[1]))
            return ShortUnit;
        const char32_t cp = X0208Cell(mapping_, b, p[1], 0);
        return cp != 0 ? CharacterOf(cp, 2) : ShortUnit;
    }

    // In ASCII mode (and Roman under Microsoft's mapping) every byte but ESC
    // is itself.
    static constexpr bool AsciiIsItself(unsigned char b) { return b != Esc; }
    bool AsciiMode(unsigned char mode) const {
        const auto m = static_cast<Iso2022JpMode>(mode);
        return m == Iso2022JpMode::Ascii ||
               (m == Iso2022JpMode::Roman && mapping_ == JisMapping::Microsoft);
    }

    Unit Next(const unsigned char *p, const unsigned char *end, unsigned char &mode) const {
        const unsigned char b = p[0];
        if (b == Esc)
            return Escape(p, end, mode);
        if (b >= 0x80)
            return MalformedOf(1);
        const auto m = static_cast<Iso2022JpMode>(mode);
        if (b < 0x20 || m == Iso2022JpMode::Ascii)
            return CharacterOf(b, 1);
        if (m == Iso2022JpMode::Roman) {
            const bool jis = mapping_ == JisMapping::Jis;
            return CharacterOf(jis && b == 0x5C   ? U'\u00A5'
                               : jis && b == 0x7E ? U'\u203E'
                                                  : char32_t(b),
                               1);
        }
        if (m == Iso2022JpMode::Kana)
            return b >= 0x21 && b <= 0x5F ? CharacterOf(HalfWidthKanaFirst + (b - 0x21), 1)
                                          : MalformedOf(1);
        if (!IsPairByte(b))
            return MalformedOf(1);
        if (end - p < 2)
            return ShortUnit;
        if (!IsPairByte(p[1]))
            return MalformedOf(1);
        const char32_t cp =
            DecodeJisCell(mapping_, m == Iso2022JpMode::X0208 ? JisPlane::X0208 : JisPlane::X0212,
                          b - JisOffset, p[1] - JisOffset);
        return cp != 0 ? CharacterOf(cp, 2) : MalformedOf(2);
    }

  private:
    struct Designation {
        std::string_view bytes; // after ESC
        Iso2022JpMode mode;
    };
    static constexpr Designation Designations[] = {
        {"(B", Iso2022JpMode::Ascii},
        {"(J", Iso2022JpMode::Roman},
        {"(I", Iso2022JpMode::Kana},
        {"$@", Iso2022JpMode::X0208},
        {"$B", Iso2022JpMode::X0208},
        {"$(@", Iso2022JpMode::X0208},
        {"$(B", Iso2022JpMode::X0208},
        {"$(D", Iso2022JpMode::X0212},
        // JIS X 0208-1990 announced before its designation.
        {"&@\x1b$B", Iso2022JpMode::X0208},
    };
    static constexpr std::string_view Intermediates = "$&().";

    bool Knows(Iso2022JpMode mode) const {
        return (mode != Iso2022JpMode::Kana || kana_) && (mode != Iso2022JpMode::X0212 || x0212_);
    }

    Unit Escape(const unsigned char *p, const unsigned char *end, unsigned char &mode) const {
        const long have = end - p;
        // The bytes after ESC that some known designation starts with.
        long matched = 0;
        for (const Designation &d : Designations) {
            if (!Knows(d.mode))
                continue;
            long k = 0;
            while (k < static_cast<long>(d.bytes.size()) && k + 1 < have &&
                   static_cast<unsigned char>(d.bytes[k]) == p[k + 1])
                ++k;
            if (k == static_cast<long>(d.bytes.size())) {
                mode = static_cast<unsigned char>(d.mode);
                return {UnitKind::Shift, static_cast<int>(k + 1), 0};
            }
            if (k + 1 == have)
                return ShortUnit; // all there is matches so far
            matched = k > matched ? k : matched;
        }
        if (matched == 0 && Intermediates.find(static_cast<char>(p[1])) == std::string_view::npos)
            return CharacterOf(Esc, 1);
        return MalformedOf(static_cast<int>(matched + 1));
    }

    JisMapping mapping_;
    bool x0212_;
    bool kana_;
};

// UTF-8 by maximal subparts (utf8.h).
class Utf8Decoder {
  public:
    static constexpr bool AsciiIsItself(unsigned char) { return true; }

    // ASCII, and the well-formed sequences of two and three bytes.
    static Unit Fast(const unsigned char *p, unsigned char) {
        const unsigned char b = p[0];
        if (b < 0x80)
            return CharacterOf(b, 1);
        if (b >= 0xC2 && b < 0xE0 && (p[1] & 0xC0) == 0x80)
            return CharacterOf(char32_t(b & 0x1F) << 6 | (p[1] & 0x3F), 2);
        if (b >= 0xE0 && b < 0xF0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            const char32_t cp =
                char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF))
                return CharacterOf(cp, 3);
        }
        return ShortUnit;
    }

    Unit Next(const unsigned char *p, const unsigned char *end, unsigned char &) const {
        const unsigned char b = p[0];
        if (b < 0x80)
            return CharacterOf(b, 1);
        const int length = SequenceLength(b);
        if (length == 0)
            return MalformedOf(1);
        for (int k = 1; k < length; ++k) {
            if (p + k == end)
                return ShortUnit;
            if (!Continues(b, k, p[k]))
                return MalformedOf(k);
        }
        return CharacterOf(DecodeSequence(p, length), length);
    }
};

// UTF-16 in either order: a lone surrogate is a malformed unit of two bytes,
// and the unit after a high surrogate that is no low one starts anew. For
// EncodingUtf16 the mode says whether the order is still to be read from a
// byte order mark.
enum class Utf16Order : unsigned char { LittleEndian, BigEndian, ByMark };

class Utf16Decoder {
  public:
    static constexpr bool AsciiIsItself(unsigned char) { return false; }

    // A unit that is no surrogate, in an order already known.
    static Unit Fast(const unsigned char *p, unsigned char mode) {
        const auto order = static_cast<Utf16Order>(mode);
        if (order == Utf16Order::ByMark)
            return ShortUnit;
        const char32_t unit = Read(p, order == Utf16Order::BigEndian);
        return unit < 0xD800 || unit > 0xDFFF ? CharacterOf(unit, 2) : ShortUnit;
    }

    Unit Next(const unsigned char *p, const unsigned char *end, unsigned char &mode) const {
        if (end - p < 2)
            return ShortUnit;
        auto order = static_cast<Utf16Order>(mode);
        if (order == Utf16Order::ByMark) {
            const bool little = p[0] == 0xFF && p[1] == 0xFE, big = p[0] == 0xFE && p[1] == 0xFF;
            mode =
                static_cast<unsigned char>(big ? Utf16Order::BigEndian : Utf16Order::LittleEndian);
            if (little || big)
                return {UnitKind::Shift, 2, 0};
            order = static_cast<Utf16Order>(mode);
        }
        const bool bigEndian = order == Utf16Order::BigEndian;
        const char32_t unit = Read(p, bigEndian);
        if (unit < 0xD800 || unit > 0xDFFF)
            return CharacterOf(unit, 2);
        if (unit > 0xDBFF)
            return MalformedOf(2);
        if (end - p < 4)
            return ShortUnit;
        const char32_t low = Read(p + 2, bigEndian);
        if (low < 0xDC00 || low > 0xDFFF)
            return MalformedOf(2);
        return CharacterOf(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4);
    }

    static constexpr char32_t Read(const unsigned char *p, bool bigEndian) {
        return bigEndian ? char32_t(p[0]) << 8 | p[1] : char32_t(p[1]) << 8 | p[0];
    }
};

} // namespace nelkaconv

#endif
