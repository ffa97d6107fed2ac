// One text through the library, any charset to any charset by way of
// Shift_JIS, with its line ends rewritten on the way if asked, in constant
// memory; and where the library replaced characters (UTF-8), in input bytes.
#ifndef NELKACONV_TOOL_PIPELINE_H
#define NELKACONV_TOOL_PIPELINE_H

#include "half_width_kana.h"
#include "line_ends.h"
#include "nelkaconv.h"
#include "text_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace tool {

// The most the command reads ahead.
constexpr std::size_t PieceSize = 64 * 1024;

// A character that the library replaced, in the input's bytes.
struct Replacement {
    std::uint64_t offset = 0; // of its first byte
    std::uint64_t line = 0;   // from 1; CR LF, LF and a lone CR each end one
    std::array<unsigned char, 4> bytes{};
    int length = 0;
    // Malformed in the input's charset, or without a form in the
    // charset named.
    bool malformed = false;
    NelkaCharset charset = CharsetUtf8;
    bool operator==(const Replacement &) const = default;
};

class Pipeline {
  public:
    // `omitReplaced`: the characters the library replaces are left out of
    // the output instead (still counted).
    Pipeline(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, LineEnd lineEnd,
             bool omitReplaced = false);

    // Converts all of a piece of at most PieceSize bytes, the input's next
    // bytes, but for the ranges `leaveOut` (in order, apart); the result is
    // its output, valid until the next call.
    std::span<const unsigned char> Convert(std::span<const unsigned char> piece,
                                           std::span<const ByteRange> leaveOut = {});

    // Skips input bytes that are not to be converted (a byte order mark).
    void Skip(std::size_t count) { offset_ += count; }

    // Sets the input charset once detection has decided it. Only valid
    // while everything converted so far was 7-bit text without a designation,
    // which leaves the objects as new.
    void DecideFrom(NelkaCharset from);

    // Characters the library replaced (UTF-8 only), and the first.
    std::uint64_t Replacements() const;
    const Replacement &FirstReplacement() const { return firstReplacement_; }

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

    std::size_t run(Stages &stages, std::span<const unsigned char> piece,
                    std::span<const ByteRange> leaveOut);
    std::size_t runIn(Stages &stages, const unsigned char *src, std::size_t size,
                      std::size_t at = 0);
    std::size_t runOut(Stages &stages, std::size_t shiftJisSize);
    const unsigned char *lineEnds(Stages &stages, std::size_t &shiftJisSize);
    std::size_t runOmittingReplaced(Stages &stages, std::span<const unsigned char> piece,
                                    std::span<const ByteRange> leaveOut);
    void findFirstReplacement(Stages stages, std::span<const unsigned char> piece,
                              std::span<const ByteRange> leaveOut);
    void describe(std::span<const unsigned char> piece, std::size_t at, int held, bool inStage,
                  bool withLast);
    void countLines(std::span<const unsigned char> piece);

    NelkaCharset from_, to_;
    HalfWidthKana kana_;
    bool omitReplaced_;
    LineEnd lineEnd_;
    Stages stages_;
    std::uint64_t offset_ = 0;
    Replacement firstReplacement_;
    // Line ends before the piece being converted, while no replacement is
    // found, and the piece's last bytes, which a character held at its end
    // began with.
    std::uint64_t lineEnds_ = 0;
    bool afterCr_ = false;
    std::array<unsigned char, 3> tail_{};
    std::vector<unsigned char> shiftJis_, lines_, output_;
};

} // namespace tool

#endif
