// The command's automatic choice of an input's encoding (-f auto, --detect):
// the library's DetectEncoding, piece by piece.
//
// It decides on the first piece that holds more than 7-bit text without a
// designation (DetectEncoding's ascii): such text reads the same in every
// encoding but UTF-16, so the pieces before it pass through unchanged
// whatever the answer, and an input that opens with a long stretch of ASCII
// is still converted. A byte order mark counts only at the input's start.
#ifndef NELKACONV_TOOL_AUTO_DETECT_H
#define NELKACONV_TOOL_AUTO_DETECT_H

#include "nelkaconv.h"

#include <cstddef>
#include <optional>
#include <span>

namespace tool {

// UTF-8's byte order mark: dropped from the start of UTF-8 input, written by
// --bom at the start of UTF-8 output.
inline constexpr unsigned char ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

class Detection {
  public:
    explicit Detection(std::optional<NelkaEncoding> given)
        : encoding_(given.value_or(EncodingUtf8)), decided_(given.has_value()) {}
    // EncodingUnknown for binary data; while undecided, UTF-8 (7-bit text).
    NelkaEncoding Encoding() const { return encoding_; }
    bool Decided() const { return decided_; }
    bool Binary() const { return decided_ && encoding_ == EncodingUnknown; }
    // The bytes of the byte order mark the input opens with, as detected.
    int ByteOrderMarkLength() const { return bomLength_; }
    // True when this piece, the input's next, decided it; `last` when the
    // input ends with it.
    bool Look(std::span<const unsigned char> piece, bool last);

  private:
    NelkaEncoding encoding_;
    bool decided_;
    bool atStart_ = true;
    int bomLength_ = 0;
};

// Where an undecided piece may end without cutting an escape sequence that
// a designation might complete, which would then pass through as text.
std::size_t EndBeforeOpenEscape(std::span<const unsigned char> piece);

} // namespace tool

#endif
