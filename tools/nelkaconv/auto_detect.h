// The command's automatic choice of an input's charset (-f auto, --detect).
//
// It decides on the first piece that holds an 8-bit byte or an escape
// sequence: 7-bit text reads the same in every charset, so the pieces before
// it pass through unchanged whatever the answer, and an input that opens
// with a long stretch of ASCII is still converted. It goes further than the
// library's DetectCharset:
// - UTF-8: a text that opens with a byte order mark, or whose deciding piece
//   is well-formed UTF-8 with at least one multi-byte character;
// - only an ESC that starts a designation the converter knows (ESC $ B,
//   ESC $ @, ESC ( B, ESC ( J, ESC ( I) makes the text ISO-2022-JP; other
//   escapes, such as terminal colour codes, are text;
// - when the 8-bit bytes leave both Shift_JIS and EUC-JP possible, the one
//   under which the piece has fewer malformed characters wins; on a tie
//   EUC-JP (as the library decides), unless every 8-bit byte is a
//   half-width katakana of Shift_JIS and few of the EUC-JP pairs they make
//   are kana, as in Japanese text they are.
#ifndef NELKACONV_TOOL_AUTO_DETECT_H
#define NELKACONV_TOOL_AUTO_DETECT_H

#include "nelkaconv.h"

#include <cstddef>
#include <optional>
#include <span>

namespace tool {

// The charset of a piece; `last` when the input ends with it, so that a
// character cut by its end is malformed.
NelkaCharset DetectText(std::span<const unsigned char> piece, bool last);

// UTF-8's byte order mark: dropped from the start of UTF-8 input, written by
// --bom at the start of UTF-8 output.
inline constexpr unsigned char ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

bool StartsWithByteOrderMark(std::span<const unsigned char> text);

class Detection {
  public:
    explicit Detection(std::optional<NelkaCharset> given)
        : charset_(given.value_or(CharsetUndetermined)), decided_(given.has_value()) {}
    NelkaCharset Charset() const { return charset_; }
    bool Decided() const { return decided_; }
    // True when this piece, the input's next, decided it.
    bool Look(std::span<const unsigned char> piece, bool last);

  private:
    NelkaCharset charset_;
    bool decided_;
    bool atStart_ = true;
};

// Where an undecided piece may end without cutting an escape sequence that
// a designation might complete, which would then pass through as text.
std::size_t EndBeforeOpenEscape(std::span<const unsigned char> piece);

} // namespace tool

#endif
