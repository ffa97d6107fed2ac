// What the command checks in each input while it converts: characters that
// are malformed in the input's charset, and characters that have no form in
// the output's. The library converts both by fixed rules and says nothing;
// the command tells the user, in offsets of the input's own bytes.
//
// What counts:
// - Shift_JIS: a lead byte without a valid second byte (0x40-0x7E,
//   0x80-0xFC); the lead byte takes the next byte with it, whatever it is,
//   as the converters do.
// - EUC-JP: a byte from 0x80 up that starts no pair of 0xA1-0xFE bytes and
//   no SS2 katakana (0x8E 0xA1-0xDF); every SS3 character (JIS X 0212 has no
//   Shift_JIS form).
// - ISO-2022-JP: every 8-bit byte; an ESC that starts none of ESC $ @,
//   ESC $ B, ESC ( B, ESC ( J, ESC ( I; and what RFC 1468 rules out and the
//   converter loses or garbles: in kanji mode a pair with a byte outside
//   0x21-0x7E (a NUL, a line end), in katakana mode a byte outside
//   0x21-0x5F (a line end). SO and SI are taken as the converter takes them.
// - into ISO-2022-JP from another charset: ESC, SO and SI in the text, which
//   would act there as escapes and shifts.
// - where half-width katakana are widened (ISO-2022-JP output without
//   --hankaku, ISO-2022-JP input with it): a sound mark that the katakana
//   before it has no combined form with (U with a voiced mark, a mark after
//   a mark). The widening uses it up and writes nothing for it.
// - Shift_JIS into EUC-JP or ISO-2022-JP: a character whose JIS row falls
//   outside 0x21-0x7E (lead bytes 0xF0-0xFC: the user-defined and IBM
//   rows), and the single bytes 0x80, 0xA0 and 0xFD-0xFF, which are no
//   character of either.
// Every pair with UTF-8 goes through the transcoder, which counts its own
// problems (Transcoding).
#ifndef NELKACONV_TOOL_TEXT_CHECK_H
#define NELKACONV_TOOL_TEXT_CHECK_H

#include "half_width_kana.h"
#include "nelkaconv.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tool {

struct Problem {
    // A dropped sound mark counts as unconvertible.
    enum class Kind { Malformed, Unconvertible, DroppedSoundMark } kind;
    std::uint64_t offset; // of its first byte in the input
    unsigned char bytes[3];
    int length;
};

// Bytes of a piece, from its start.
struct ByteRange {
    std::size_t start, length;
};

// Whether c may follow a Shift_JIS lead byte.
constexpr bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Whether ESC a b is one of the five designations the converter knows
// (ESC $ @, ESC $ B, ESC ( B, ESC ( J, ESC ( I).
bool IsDesignation(unsigned char a, unsigned char b);

class TextCheck {
  public:
    // Checks text in `from` for conversion to `to`, half-width katakana
    // crossing as `kana` says, from the input offset `start` on (the bytes
    // before it were 7-bit text without escapes).
    TextCheck(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, std::uint64_t start = 0);

    void Check(std::span<const unsigned char> piece);
    // Checks, and adds to `leaveOut` the bytes of the piece that
    // --omit-invalid leaves out: each malformed or unconvertible character,
    // but not an ASCII byte that a malformed Shift_JIS or EUC-JP lead byte
    // took with it (a line end, say), nor a sound mark that the widening
    // already uses up. A character begun in an earlier piece loses only its
    // bytes in this one.
    void Check(std::span<const unsigned char> piece, std::vector<ByteRange> &leaveOut);

    // Where to cut `text`, the bytes that follow what was checked, so that
    // the converters carry everything over the cut: the end of its longest
    // start that ends just after an ASCII character, where ISO-2022-JP
    // output is in ASCII anyway; without an ASCII character, the end of the
    // longest that ends between two characters and before no sound mark,
    // which the widening of half-width katakana must see with its katakana.
    // 0 when there is neither. Changes nothing.
    std::size_t LastCut(std::span<const unsigned char> text) const;

    std::uint64_t Malformed() const { return malformed_; }
    std::uint64_t Unconvertible() const { return unconvertible_; }
    // The first problem, when there is one.
    const Problem &First() const { return first_; }

    // The bytes of a character that the text ends inside, if it ends here,
    // and where that character begins.
    int PendingBytes() const { return unitLength_; }
    std::uint64_t PendingOffset() const { return unitStart_; }

  private:
    enum class Mode : unsigned char { Ascii, Kana, Kanji };
    // Where half-width katakana are widened, joining the sound mark after
    // them: in the output converter (ISO-2022-JP output without --hankaku),
    // which sees them as characters, or in the input converter (ISO-2022-JP
    // input with it), which sees them as adjacent bytes in katakana mode.
    enum class Widening : unsigned char { None, Output, Input };
    // What one byte was, for LastAsciiEnd.
    enum class Step { Other, AsciiCharacter };

    std::size_t cleanRun(const unsigned char *at, const unsigned char *end) const;
    Step step(unsigned char c);
    Step stepShiftJis(unsigned char c);
    Step stepEucJp(unsigned char c);
    Step stepIso2022jp(unsigned char c);
    bool startsSoundMark(std::span<const unsigned char> rest) const;
    void kana(unsigned char kana, int length);
    bool isControlForIso2022jp(unsigned char c) const;
    void begin(unsigned char c);
    void add(unsigned char c) { unit_[unitLength_++] = c; }
    void accept() { unitLength_ = 0; }
    void reject(Problem::Kind kind, int length);

    NelkaCharset from_;
    bool toJis_;       // the output is EUC-JP or ISO-2022-JP
    bool toIso2022jp_; // from another charset
    Widening widening_;
    std::uint64_t offset_;
    // The character in progress: its bytes so far and where it began.
    unsigned char unit_[3] = {};
    int unitLength_ = 0;
    std::uint64_t unitStart_ = 0;
    Mode mode_ = Mode::Ascii; // ISO-2022-JP
    bool unitBroken_ = false; // an SO or SI inside an escape sequence
    // The last character, as its Shift_JIS byte, while it is a half-width
    // katakana that the widening joins with a sound mark after it; else 0.
    unsigned char lastKana_ = 0;
    std::uint64_t malformed_ = 0, unconvertible_ = 0;
    Problem first_{};
    // While Check collects what to leave out: where, and from which offset
    // the piece starts.
    std::vector<ByteRange> *leaveOut_ = nullptr;
    std::uint64_t pieceStart_ = 0;
};

} // namespace tool

#endif
