// One text through the library, any charset to any charset by way of
// Shift_JIS, in constant memory.
#ifndef NELKACONV_TOOL_PIPELINE_H
#define NELKACONV_TOOL_PIPELINE_H

#include "nelkaconv.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tool {

// The most the tool reads ahead.
constexpr std::size_t PieceSize = 64 * 1024;

class Pipeline {
  public:
    Pipeline(NelkaCharset from, NelkaCharset to, bool hankakuKana);

    // Converts all of a piece; the result is its output, valid until the
    // next call.
    std::span<const unsigned char> Convert(std::span<const unsigned char> piece);

    // Sets the input charset once detection has decided it. Only valid
    // while everything converted so far was 7-bit text without escapes,
    // which leaves the objects as new.
    void DecideFrom(NelkaCharset from) { from_ = from; }

    // Input bytes that are still held, and so lost, when the text ends here.
    int PendingInputBytes() const;

  private:
    NelkaCharset from_, to_;
    CharsetStreamIn in_;
    CharsetStreamOut out_;
    std::vector<unsigned char> shiftJis_, output_;
};

} // namespace tool

#endif
