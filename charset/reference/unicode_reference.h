// The Japanese charsets and the Unicode forms to and from Unicode scalar
// values, step by step: the definition that direct converters between them
// are held to. Never linked into the library; speed does not matter here.
//
// Every decoder and encoder takes its input in pieces of any size and
// carries what a piece's end cuts (a byte sequence, an escape, a half-width
// katakana that a sound mark may join) to the next call; `last` marks the
// end of the text. The output is the same however the input is cut.
//
// What cannot be converted, the same everywhere:
// - A malformed unit of input becomes one U+FFFD. A lead byte followed by a
//   byte that cannot be its trail is a unit alone, and that byte is decoded
//   anew: no unit swallows a byte that can start a character (WHATWG's rule
//   and, but for the cases named at each decoder, Python's codecs'). UTF-8
//   is cut into maximal subparts. A sequence cut by the end of the text is
//   one unit. Where WHATWG and Python part, Python's codecs decide: a
//   Shift_JIS or EUC-JP first byte and a byte from 0x80 up that make no
//   character are two units, not one; in ISO-2022-JP, ESC before a byte
//   that starts no escape is the control U+001B, and C0 controls (a line
//   end among them) are text in every mode.
// - A code point with no form in the target becomes the geta mark (U+3013)
//   in a Japanese charset, or `?`, or the encoder stops before it, as the
//   caller chooses. A value that is no scalar (a surrogate, or above
//   U+10FFFF) given to an encoder is malformed and becomes the mark too.
// - Problems counts the two apart, with the offset of the first of each:
//   in input bytes for a decoder, in input scalar values for an encoder.
#ifndef NELKACONV_REFERENCE_UNICODE_REFERENCE_H
#define NELKACONV_REFERENCE_UNICODE_REFERENCE_H

#include "encodings/utf8.h"

#include <string>

namespace nelkaconv::reference {

// Which mapping a Japanese charset follows: code page 932 and glibc's
// EUC-JP-MS (eucjp_ms.h), or the JIS standard's convention as Python's
// shift_jis, euc_jp and iso2022_jp codecs have it (jis_convention.h).
enum class Mapping : unsigned char {
    Microsoft,
    Jis,
};

enum class Unmappable : unsigned char {
    Mark,     // the geta mark, or U+FFFD in a Unicode form (which maps everything)
    Question, // one `?`
    Stop,     // stop before it: Encode returns its index (counted at each stop)
};

constexpr char32_t GetaMarkCodePoint = 0x3013;

struct Problems {
    unsigned malformed = 0;
    unsigned unmappable = 0;
    long long firstMalformed = -1;
    long long firstUnmappable = -1;

    void Malformed(long long at);
    void Unmapped(long long at);
};

// The bytes a decoder holds and the offsets it counts; each decoder is a
// Take(byte) that returns false when the byte must be decoded anew.
template <class Self> class Decoder {
  public:
    void Decode(const unsigned char *src, int srcLen, bool last, std::u32string &out) {
        for (int i = 0; i < srcLen;)
            if (static_cast<Self *>(this)->Take(src[i], out)) {
                ++i;
                ++offset_;
            }
        if (last && held_ != 0)
            Malformed(out);
    }
    int PendingBytes() const { return held_; }
    const Problems &problems() const { return problems_; }

  protected:
    void Hold(unsigned char b) {
        if (held_ == 0)
            heldAt_ = offset_;
        bytes_[held_++] = b;
    }
    // The held bytes (or, with none, the byte being taken) as one unit.
    void Malformed(std::u32string &out) {
        problems_.Malformed(held_ != 0 ? heldAt_ : offset_);
        out += ReplacementCharacter;
        held_ = 0;
    }
    // The first n held bytes as one unit; the rest stay held.
    void MalformedFirst(std::u32string &out, int n) {
        problems_.Malformed(heldAt_);
        out += ReplacementCharacter;
        for (int i = n; i < held_; ++i)
            bytes_[i - n] = bytes_[i];
        held_ -= n;
        heldAt_ += n;
    }

    unsigned char bytes_[6] = {}; // ESC & @ ESC $ at most
    int held_ = 0;
    long long heldAt_ = 0;
    long long offset_ = 0;
    Problems problems_;
};

// Both Shift_JIS mappings take 0x81-0x9F and 0xE0-0xFC as lead bytes.
class ShiftJisDecoder : public Decoder<ShiftJisDecoder> {
  public:
    explicit ShiftJisDecoder(Mapping mapping) : mapping_(mapping) {}
    bool Take(unsigned char b, std::u32string &out);

  private:
    Mapping mapping_;
};

// SS2 and a half-width katakana, a JIS X 0208 pair, SS3 and a JIS X 0212
// pair; under Microsoft's mapping also the C1 controls, one byte each.
// Python's euc_jp swallows the byte after SS3 whatever it is (8F 41 is one
// unit there); here a byte outside 0xA1-0xFE after SS3 is decoded anew.
class EucJpDecoder : public Decoder<EucJpDecoder> {
  public:
    explicit EucJpDecoder(Mapping mapping) : mapping_(mapping) {}
    bool Take(unsigned char b, std::u32string &out);

  private:
    Mapping mapping_;
};

// The ISO-2022-JP shift modes.
enum class Iso2022JpMode : unsigned char {
    Ascii, // ESC ( B
    Roman, // ESC ( J: JIS X 0201 Roman (ASCII under Microsoft's mapping)
    X0208, // ESC $ @, ESC $ B, ESC $ ( B, ESC & @ ESC $ B
    X0212, // ESC $ ( D
    Kana,  // ESC ( I: JIS X 0201 katakana
};

struct Iso2022JpOptions {
    // Under the JIS convention: accept ESC $ ( D (Python's iso2022_jp_1) or
    // not (iso2022_jp); encode JIS X 0212 under it. Microsoft's mapping
    // always decodes it and encodes it only when asked.
    bool jisX0212 = false;
    // Encode half-width katakana under ESC ( I instead of widening them
    // (Python's iso2022_jp_ext). The JIS convention has no other way to
    // encode them, and decodes ESC ( I only with this.
    bool hankakuKana = false;
};

// Escapes are the sequences above; ESC followed by a byte that starts no
// escape of ISO 2022 (anything but $ & ( ) .) is the control U+001B, as in
// Python's codecs. C0 controls pass in every mode; in a double-byte mode and
// in katakana mode the space and DEL are malformed, as in Python's codecs.
// Where Python swallows a byte that can start a character, it is decoded anew
// here: the byte that ends an unknown or refused escape (ESC ( Z is one unit
// in Python, ESC ( here, and Z is text), and a byte outside 0x21-0x7E after
// the first byte of a pair (a line end, ESC: Python takes both as one unit).
// A pair of 0x21-0x7E bytes without a character is one unit, as in both.
// Python's codecs also pass a byte from 0x80 up after ESC as the Latin-1
// character, and after ESC passed as a control they take the next escape
// sequence as text; here the byte is malformed and the escape an escape.
class Iso2022JpDecoder : public Decoder<Iso2022JpDecoder> {
  public:
    Iso2022JpDecoder(Mapping mapping, Iso2022JpOptions options)
        : mapping_(mapping), options_(options) {}
    bool Take(unsigned char b, std::u32string &out);

  private:
    bool TakeEscape(unsigned char b, std::u32string &out);
    Mapping mapping_;
    Iso2022JpOptions options_;
    Iso2022JpMode mode_ = Iso2022JpMode::Ascii;
};

// UTF-8 by maximal subparts (utf8.h).
class Utf8Decoder : public Decoder<Utf8Decoder> {
  public:
    bool Take(unsigned char b, std::u32string &out);
};

// UTF-16 in either byte order: a surrogate pair is one scalar value, a lone
// surrogate one malformed unit (two bytes), and the unit after a high
// surrogate that is no low one is decoded anew.
class Utf16Decoder : public Decoder<Utf16Decoder> {
  public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
    bool Take(unsigned char b, std::u32string &out);

  private:
    char32_t Unit(int at) const;
    bool bigEndian_;
};

constexpr bool IsScalarValue(char32_t cp) {
    return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF);
}

// The encoders: each is a Put(code point) that returns false when the code
// point has no form, and a Finish(out) for the end of the text. Encode
// returns the count of scalar values taken, all of them unless
// Unmappable::Stop stopped it.
template <class Self> class Encoder {
  public:
    int Encode(const char32_t *src, int srcLen, bool last, std::string &out) {
        Self &self = *static_cast<Self *>(this);
        for (int i = 0; i < srcLen; ++i, ++offset_) {
            if (!IsScalarValue(src[i])) {
                problems_.Malformed(offset_);
                self.Put(mark_, out);
            } else if (!self.Put(src[i], out)) {
                problems_.Unmapped(offset_);
                if (unmappable_ == Unmappable::Stop)
                    return i;
                self.Put(unmappable_ == Unmappable::Question ? U'?' : mark_, out);
            }
        }
        if (last)
            self.Finish(out);
        return srcLen;
    }
    const Problems &problems() const { return problems_; }

  protected:
    Encoder(Unmappable unmappable, char32_t mark) : unmappable_(unmappable), mark_(mark) {}
    void Finish(std::string &) {}

  private:
    Unmappable unmappable_;
    char32_t mark_;
    long long offset_ = 0;
    Problems problems_;
};

class ShiftJisEncoder : public Encoder<ShiftJisEncoder> {
  public:
    ShiftJisEncoder(Mapping mapping, Unmappable unmappable)
        : Encoder(unmappable, GetaMarkCodePoint), mapping_(mapping) {}
    bool Put(char32_t cp, std::string &out);

  private:
    Mapping mapping_;
};

class EucJpEncoder : public Encoder<EucJpEncoder> {
  public:
    EucJpEncoder(Mapping mapping, Unmappable unmappable)
        : Encoder(unmappable, GetaMarkCodePoint), mapping_(mapping) {}
    bool Put(char32_t cp, std::string &out);

  private:
    Mapping mapping_;
};

// ASCII under ESC ( B, JIS X 0208 under ESC $ B (row 13 included under
// Microsoft's mapping, as Windows mail programs write it), JIS X 0201 Roman
// under ESC ( J for what only it has under the JIS convention (U+00A5,
// U+203E), JIS X 0212 under ESC $ ( D when asked; back to ASCII before CR and
// LF and at the end of the text. Half-width katakana are widened, a voiced or
// semi-voiced mark after one joining it where JIS X 0208 has the joined form
// (ｶﾞ is ガ, ｳﾞ is ヴ, as nkf does; ｱﾞ stays ア゛), or kept under ESC ( I when
// asked; one at the end of a piece waits for the next. ESC, SO and SI have no
// form: they would act as escapes (as in WHATWG's encoder).
class Iso2022JpEncoder : public Encoder<Iso2022JpEncoder> {
  public:
    Iso2022JpEncoder(Mapping mapping, Iso2022JpOptions options, Unmappable unmappable)
        : Encoder(unmappable, GetaMarkCodePoint), mapping_(mapping), options_(options) {}
    bool Put(char32_t cp, std::string &out);
    void Finish(std::string &out);

  private:
    bool PutNow(char32_t cp, std::string &out);
    void Switch(Iso2022JpMode mode, std::string &out);
    Mapping mapping_;
    Iso2022JpOptions options_;
    Iso2022JpMode mode_ = Iso2022JpMode::Ascii;
    char32_t heldKana_ = 0; // a half-width katakana waiting for a sound mark
};

class Utf8Encoder : public Encoder<Utf8Encoder> {
  public:
    Utf8Encoder() : Encoder(Unmappable::Mark, ReplacementCharacter) {}
    bool Put(char32_t cp, std::string &out);
};

class Utf16Encoder : public Encoder<Utf16Encoder> {
  public:
    explicit Utf16Encoder(bool bigEndian)
        : Encoder(Unmappable::Mark, ReplacementCharacter), bigEndian_(bigEndian) {}
    bool Put(char32_t cp, std::string &out);

  private:
    bool bigEndian_;
};

} // namespace nelkaconv::reference

#endif
