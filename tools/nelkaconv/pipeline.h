// One text through the library, any charset to any charset by way of
// Shift_JIS, with its line ends rewritten on the way if asked, in constant
// memory; and where the library replaced characters (UTF-8), in input bytes.
#ifndef NELKACONV_TOOL_PIPELINE_H
#define NELKACONV_TOOL_PIPELINE_H

#include "half_width_kana.h"
#include "line_ends.h"
#include "nelkaconv.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace tool {

// The most the command reads ahead.
constexpr std::size_t PieceSize = 64 * 1024;

class Pipeline {
  public:
    Pipeline(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, LineEnd lineEnd);

    // Converts all of a piece of at most PieceSize bytes, the input's next
    // bytes; the result is its output, valid until the next call.
    std::span<const unsigned char> Convert(std::span<const unsigned char> piece);

    // Skips input bytes that are not to be converted (a byte order mark).
    void Skip(std::size_t count) { offset_ += count; }

    // Sets the input charset once detection has decided it. Only valid
    // while everything converted so far was 7-bit text without a designation,
    // which leaves the objects as new.
    void DecideFrom(NelkaCharset from);

    // Characters the library replaced (UTF-8 only), and the input offset of
    // the first: of the character whose bytes ended in a replacement.
    std::uint64_t Replacements() const;
    std::uint64_t FirstReplacement() const { return firstReplacement_; }

    // Input bytes the UTF-8 input holds, lost if the text ends here.
    int PendingUtf8Bytes() const;

  private:
    using In = std::variant<CharsetStreamIn, CharsetStreamUtf8In>;
    using Out = std::variant<CharsetStreamOut, CharsetStreamUtf8Out>;
    struct Stages {
        In in;
        LineEnds lineEnds;
        Out out;
    };

    std::size_t run(Stages &stages, const unsigned char *src, std::size_t size);
    void findFirstReplacement(Stages stages, std::span<const unsigned char> piece);

    NelkaCharset from_, to_;
    HalfWidthKana kana_;
    LineEnd lineEnd_;
    Stages stages_;
    std::uint64_t offset_ = 0, firstReplacement_ = 0;
    std::vector<unsigned char> shiftJis_, lines_, output_;
};

} // namespace tool

#endif
