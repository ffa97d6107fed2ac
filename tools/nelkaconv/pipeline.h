// One text through the library's converters among Shift_JIS, EUC-JP and
// ISO-2022-JP, by way of Shift_JIS, with its line ends rewritten on the way
// if asked, in constant memory.
#ifndef NELKACONV_TOOL_PIPELINE_H
#define NELKACONV_TOOL_PIPELINE_H

#include "half_width_kana.h"
#include "line_ends.h"
#include "nelkaconv.h"
#include "text_check.h"

#include <cstddef>
#include <span>
#include <vector>

namespace tool {

// The most the command reads ahead.
constexpr std::size_t PieceSize = 64 * 1024;

class Pipeline {
  public:
    Pipeline(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, LineEnd lineEnd);

    // Converts all of a piece of at most PieceSize bytes, the input's next
    // bytes, but for the ranges `leaveOut` (in order, apart); the result is
    // its output, valid until the next call.
    std::span<const unsigned char> Convert(std::span<const unsigned char> piece,
                                           std::span<const ByteRange> leaveOut = {});

    // Sets the input charset once detection has decided it. Only valid
    // while everything converted so far was 7-bit text without a designation,
    // which leaves the objects as new.
    void DecideFrom(NelkaCharset from);

  private:
    std::size_t runIn(const unsigned char *src, std::size_t size, std::size_t at);
    std::size_t runOut(std::size_t shiftJisSize);

    NelkaCharset from_, to_;
    HalfWidthKana kana_;
    LineEnd lineEnd_;
    CharsetStreamIn in_;
    LineEnds lineEnds_;
    CharsetStreamOut out_;
    std::vector<unsigned char> shiftJis_, lines_, output_;
};

} // namespace tool

#endif
