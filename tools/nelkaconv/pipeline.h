// One text through the library, any charset to any charset by way of
// Shift_JIS, with its line ends rewritten on the way if asked, in constant
// memory.
#ifndef NELKACONV_TOOL_PIPELINE_H
#define NELKACONV_TOOL_PIPELINE_H

#include "line_ends.h"
#include "nelkaconv.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tool {

// The most the command reads ahead.
constexpr std::size_t PieceSize = 64 * 1024;

class Pipeline {
  public:
    Pipeline(NelkaCharset from, NelkaCharset to, bool hankakuKana, LineEnd lineEnd);

    // Converts all of a piece of at most PieceSize bytes; the result is its
    // output, valid until the next call.
    std::span<const unsigned char> Convert(std::span<const unsigned char> piece);

    // Sets the input charset once detection has decided it. Only valid
    // while everything converted so far was 7-bit text without a designation,
    // which leaves the objects as new.
    void DecideFrom(NelkaCharset from) { from_ = from; }

  private:
    NelkaCharset from_, to_;
    CharsetStreamIn in_;
    CharsetStreamOut out_;
    LineEnd lineEnd_;
    LineEnds lineEnds_;
    std::vector<unsigned char> shiftJis_, lines_, output_;
};

} // namespace tool

#endif
