// Each encoding's output written one code point at a time. Write writes a
// scalar value's form and says whether it had one; nothing is written for
// one without a form but, in ISO-2022-JP, the half-width katakana it held.
// No Write writes more than MostPerPut bytes, and no End more than
// MostAtEnd. Fast writes the common code points alone, with no state, and
// returns 0 for the rest, which go to Write.
#ifndef NELKACONV_ENCODINGS_UNICODE_ENCODERS_H
#define NELKACONV_ENCODINGS_UNICODE_ENCODERS_H

#include "encodings/cp932.h"
#include "encodings/eucjp_ms.h"
#include "encodings/hankaku.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "encodings/jis_convention.h"
#include "encodings/unicode_decoders.h"
#include "encodings/utf8.h"

#include <string_view>

namespace nelkaconv {

constexpr int MostPerPut = 11;
constexpr int MostAtEnd = 5;

constexpr char32_t GetaMarkCodePoint = 0x3013;

// What an encoder keeps from one code point to the next: the ISO-2022-JP
// mode, or whether UTF-16's byte order mark is written; a half-width
// katakana that a sound mark may still join.
struct EncoderState {
    unsigned char &mode;
    unsigned int &heldKana;
};

struct Put {
    int written;
    bool mapped;
};

// The JIS X 0208 pair of a code point that code page 932 has in the rows it
// shares with EUC-JP-MS (lead bytes up to 0xEA, NEC's row 13 among them),
// with `high` added to each byte; 0 for any other. EUC-JP-MS's own choices
// agree with code page 932's there, and the JIS convention's wherever it
// decodes the pair back to the code point (never in NEC's row 13).
inline int PutSharedPair(JisMapping mapping, char32_t cp, unsigned char *o, unsigned char high) {
    const std::uint16_t sjis = EncodeCodePoint(cp);
    if (sjis < 0x8140 || sjis >= 0xEB00)
        return 0;
    unsigned char pair[2] = {static_cast<unsigned char>(sjis >> 8),
                             static_cast<unsigned char>(sjis)};
    SjisToJis(pair);
    if (mapping == JisMapping::Jis &&
        (pair[0] - JisOffset == JisNecRow || X0208Cell(mapping, pair[0], pair[1], 0) != cp))
        return 0;
    o[0] = static_cast<unsigned char>(pair[0] + high);
    o[1] = static_cast<unsigned char>(pair[1] + high);
    return 2;
}

class ShiftJisEncoder {
  public:
    explicit constexpr ShiftJisEncoder(JisMapping mapping) : mapping_(mapping) {}
    constexpr JisMapping Mapping() const { return mapping_; }
    static constexpr char32_t Mark = GetaMarkCodePoint;
    static constexpr bool AsciiIsItself(EncoderState) { return true; }

    // ASCII and code page 932's characters (under the JIS convention its
    // half-width katakana and the pairs PutSharedPair takes); 0 leaves cp to
    // Write.
    int Fast(char32_t cp, unsigned char *o, EncoderState) const {
        if (cp < 0x80) {
            *o = static_cast<unsigned char>(cp);
            return 1;
        }
        if (mapping_ == JisMapping::Microsoft) {
            const std::uint16_t code = EncodeCodePoint(cp);
            return code == 0 ? 0 : PutSjis(code, o);
        }
        if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast) {
            *o = static_cast<unsigned char>(cp - HalfWidthKanaFirst + 0xA1);
            return 1;
        }
        const int n = PutSharedPair(mapping_, cp, o, 0);
        if (n != 0)
            JisToSjis(o);
        return n;
    }

    Put Write(char32_t cp, unsigned char *o, EncoderState) const {
        if (cp < 0x80) {
            *o = static_cast<unsigned char>(cp);
            return {1, true};
        }
        const std::uint16_t code =
            mapping_ == JisMapping::Microsoft ? EncodeCodePoint(cp) : Jis(cp);
        return code == 0 ? Put{0, false} : Put{PutSjis(code, o), true};
    }
    int End(unsigned char *, EncoderState) const { return 0; }

  private:
    // The convention's code: a byte, a half-width katakana, or a JIS X 0208
    // pair (its JIS X 0212 characters have no Shift_JIS form).
    static constexpr std::uint16_t Jis(char32_t cp) {
        const EucCode euc = JisEncode(cp);
        if (euc == 0 || euc > 0xFFFF)
            return 0;
        if (euc < 0x100 || euc >> 8 == EucSs2)
            return static_cast<std::uint16_t>(euc & 0xFF);
        unsigned char pair[2] = {static_cast<unsigned char>(euc >> 8 & 0x7F),
                                 static_cast<unsigned char>(euc & 0x7F)};
        JisToSjis(pair);
        return static_cast<std::uint16_t>(pair[0] << 8 | pair[1]);
    }

    JisMapping mapping_;
};

constexpr EucCode EucCodeOf(JisMapping mapping, char32_t cp) {
    return mapping == JisMapping::Microsoft ? EucJpMsEncode(cp) : JisEncode(cp);
}

class EucJpEncoder {
  public:
    explicit constexpr EucJpEncoder(JisMapping mapping) : mapping_(mapping) {}
    constexpr JisMapping Mapping() const { return mapping_; }
    static constexpr char32_t Mark = GetaMarkCodePoint;
    static constexpr bool AsciiIsItself(EncoderState) { return true; }

    // ASCII and code page 932's JIS X 0208 characters (PutSharedPair); the
    // rest Write looks up.
    int Fast(char32_t cp, unsigned char *o, EncoderState) const {
        if (cp < 0x80) {
            *o = static_cast<unsigned char>(cp);
            return 1;
        }
        if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast)
            return 0;
        return PutSharedPair(mapping_, cp, o, 0x80);
    }

    Put Write(char32_t cp, unsigned char *o, EncoderState) const {
        if (cp < 0x80) {
            *o = static_cast<unsigned char>(cp);
            return {1, true};
        }
        const EucCode code = EucCodeOf(mapping_, cp);
        if (code == 0)
            return {0, false};
        int n = 0;
        if (code > 0xFFFF)
            o[n++] = static_cast<unsigned char>(code >> 16);
        if (code > 0xFF)
            o[n++] = static_cast<unsigned char>(code >> 8);
        o[n++] = static_cast<unsigned char>(code);
        return {n, true};
    }
    int End(unsigned char *, EncoderState) const { return 0; }

  private:
    JisMapping mapping_;
};

// ASCII under ESC ( B, JIS X 0208 under ESC $ B (row 13 included under
// Microsoft's mapping), JIS X 0201 Roman under ESC ( J for what only it has
// under the JIS convention (U+00A5, U+203E), JIS X 0212 under ESC $ ( D when
// asked; back to ASCII before CR and LF (they are ASCII) and at the end.
// Under Microsoft's mapping half-width katakana are widened, joined with a
// following sound mark where JIS X 0208 has the joined form (ｶﾞ is ガ, ｳﾞ is
// ヴ; ｱﾞ stays ア゛), so each waits for the next code point; with
// hankakuKana they go under ESC ( I instead. ESC, SO and SI have no form.
class Iso2022JpEncoder {
  public:
    constexpr Iso2022JpEncoder(JisMapping mapping, bool jisX0212, bool hankakuKana)
        : mapping_(mapping), x0212_(jisX0212), kana_(hankakuKana) {}
    constexpr JisMapping Mapping() const { return mapping_; }
    // Whether half-width katakana go under ESC ( I, rather than widened.
    constexpr bool HankakuKana() const { return kana_; }
    // What goes in the mode it is in: ASCII in ASCII mode, code page 932's
    // JIS X 0208 characters (PutSharedPair) in JIS X 0208 mode.
    int Fast(char32_t cp, unsigned char *o, EncoderState state) const {
        if (state.heldKana != 0)
            return 0;
        if (state.mode == static_cast<unsigned char>(Iso2022JpMode::Ascii)) {
            if (cp >= 0x80 || IsEscOrShift(static_cast<unsigned char>(cp)))
                return 0;
            *o = static_cast<unsigned char>(cp);
            return 1;
        }
        if (state.mode != static_cast<unsigned char>(Iso2022JpMode::X0208) ||
            (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast))
            return 0;
        return PutSharedPair(mapping_, cp, o, 0);
    }
    static constexpr char32_t Mark = GetaMarkCodePoint;
    static constexpr bool AsciiIsItself(EncoderState state) {
        return state.mode == static_cast<unsigned char>(Iso2022JpMode::Ascii) &&
               state.heldKana == 0;
    }

    Put Write(char32_t cp, unsigned char *o, EncoderState state) const {
        int n = 0;
        if (state.heldKana != 0) {
            const char32_t kana = state.heldKana;
            state.heldKana = 0;
            const bool mark = cp == VoicedMarkCodePoint || cp == SemiVoicedMarkCodePoint;
            if (const char32_t joined = mark ? Widened(kana, cp) : 0; joined != 0)
                return WriteNow(joined, o, state);
            n = WriteNow(Widened(kana, 0), o, state).written;
        }
        if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast && !kana_ &&
            mapping_ == JisMapping::Microsoft) {
            state.heldKana = cp;
            return {n, true};
        }
        const Put now = WriteNow(cp, o + n, state);
        return {n + now.written, now.mapped};
    }

    int End(unsigned char *o, EncoderState state) const {
        int n = 0;
        if (state.heldKana != 0)
            n = WriteNow(Widened(state.heldKana, 0), o, state).written;
        state.heldKana = 0;
        return n + Switch(Iso2022JpMode::Ascii, o + n, state);
    }

  private:
    static constexpr char32_t VoicedMarkCodePoint = 0xFF9E;
    static constexpr char32_t SemiVoicedMarkCodePoint = 0xFF9F;

    // The full-width form of a half-width katakana, joined with the sound
    // mark `mark` when JIS X 0208 has the joined form, else 0 when a mark was
    // given.
    static constexpr char32_t Widened(char32_t kana, char32_t mark) {
        const unsigned char b = static_cast<unsigned char>(kana - HalfWidthKanaFirst + 0xA1);
        const SjisCode &plain = ZenkakuPlainTable[b - FirstHalfWidthKana];
        const char32_t wide = DecodePair(plain[0], plain[1]);
        const bool voicedRows = (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE);
        if (mark == 0)
            return wide;
        if (mark == VoicedMarkCodePoint && b == 0xB3)
            return U'\u30F4'; // ウ with a voiced mark is ヴ
        if (mark == VoicedMarkCodePoint && voicedRows)
            return wide + 1;
        if (mark == SemiVoicedMarkCodePoint && b >= 0xCA && b <= 0xCE)
            return wide + 2;
        return 0;
    }

    static int Switch(Iso2022JpMode mode, unsigned char *o, EncoderState state) {
        static constexpr std::string_view Designations[] = {"\x1b(B", "\x1b(J", "\x1b$B", "\x1b$(D",
                                                            "\x1b(I"};
        if (state.mode == static_cast<unsigned char>(mode))
            return 0;
        state.mode = static_cast<unsigned char>(mode);
        const std::string_view d = Designations[static_cast<int>(mode)];
        for (std::size_t k = 0; k < d.size(); ++k)
            o[k] = static_cast<unsigned char>(d[k]);
        return static_cast<int>(d.size());
    }

    Put WriteNow(char32_t cp, unsigned char *o, EncoderState state) const {
        if (cp == Esc || cp == ShiftOut || cp == ShiftIn)
            return {0, false};
        if (cp < 0x80) {
            const int n = Switch(Iso2022JpMode::Ascii, o, state);
            o[n] = static_cast<unsigned char>(cp);
            return {n + 1, true};
        }
        if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast) {
            if (!kana_)
                return {0, false};
            const int n = Switch(Iso2022JpMode::Kana, o, state);
            o[n] = static_cast<unsigned char>(cp - HalfWidthKanaFirst + 0x21);
            return {n + 1, true};
        }
        const EucCode code = EucCodeOf(mapping_, cp);
        if (code == 0 || (code >= 0x80 && code < 0x100))
            return {0, false}; // a C1 control
        if (code < 0x80) {
            // Only the JIS convention's U+00A5 and U+203E; EUC-JP-MS's are ASCII.
            const int n =
                Switch(mapping_ == JisMapping::Jis ? Iso2022JpMode::Roman : Iso2022JpMode::Ascii, o,
                       state);
            o[n] = static_cast<unsigned char>(code);
            return {n + 1, true};
        }
        if (code > 0xFFFF && !x0212_)
            return {0, false};
        const int n = Switch(code > 0xFFFF ? Iso2022JpMode::X0212 : Iso2022JpMode::X0208, o, state);
        o[n] = static_cast<unsigned char>(code >> 8 & 0x7F);
        o[n + 1] = static_cast<unsigned char>(code & 0x7F);
        return {n + 2, true};
    }

    JisMapping mapping_;
    bool x0212_;
    bool kana_;
};

class Utf8Encoder {
  public:
    static constexpr char32_t Mark = ReplacementCharacter;
    static constexpr bool AsciiIsItself(EncoderState) { return true; }
    static int Fast(char32_t cp, unsigned char *o, EncoderState) {
        return cp < 0x10000 ? PutUtf8(cp, o) : 0;
    }

    Put Write(char32_t cp, unsigned char *o, EncoderState) const {
        if (cp < 0x10000)
            return {PutUtf8(cp, o), true};
        o[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
        o[1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
        o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return {4, true};
    }
    int End(unsigned char *, EncoderState) const { return 0; }
};

// UTF-16 in one order; with a byte order mark, little-endian after FF FE,
// which goes first in every text (an empty one too, as Python's utf-16
// does), the mode saying whether it is written.
class Utf16Encoder {
  public:
    constexpr Utf16Encoder(bool bigEndian, bool byteOrderMark)
        : bigEndian_(bigEndian), mark_(byteOrderMark) {}
    static constexpr char32_t Mark = ReplacementCharacter;
    static constexpr bool AsciiIsItself(EncoderState) { return false; }
    bool BigEndian() const { return bigEndian_; }
    // Once the mark is written (Ready), the units of the Basic Multilingual
    // Plane.
    int Fast(char32_t cp, unsigned char *o, EncoderState) const {
        return cp < 0x10000 ? Unit(cp, o) : 0;
    }
    // Whether ASCII may go widened in blocks: the mark is written.
    bool Ready(EncoderState state) const { return !mark_ || state.mode != 0; }

    Put Write(char32_t cp, unsigned char *o, EncoderState state) const {
        const int n = MarkFirst(o, state);
        if (cp < 0x10000)
            return {n + Unit(cp, o + n), true};
        const char32_t v = cp - 0x10000;
        Unit(0xD800 + (v >> 10), o + n);
        Unit(0xDC00 + (v & 0x3FF), o + n + 2);
        return {n + 4, true};
    }
    int End(unsigned char *o, EncoderState state) const { return MarkFirst(o, state); }

  private:
    int MarkFirst(unsigned char *o, EncoderState state) const {
        if (Ready(state))
            return 0;
        state.mode = 1;
        return Unit(0xFEFF, o);
    }
    int Unit(char32_t u, unsigned char *o) const {
        o[bigEndian_ ? 0 : 1] = static_cast<unsigned char>(u >> 8);
        o[bigEndian_ ? 1 : 0] = static_cast<unsigned char>(u);
        return 2;
    }

    bool bigEndian_;
    bool mark_;
};

} // namespace nelkaconv

#endif
