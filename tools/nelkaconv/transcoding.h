// One text through the library's CharsetTranscoder: every pair with a
// Unicode form or a JIS-convention variant on either side. Line ends are
// rewritten in the output (in 16-bit units for UTF-16), what cannot be
// converted is counted by the library, and the first problem is found
// again, a byte at a time from the object as it was before the piece that
// held it, for its bytes and its line.
#ifndef NELKACONV_TOOL_TRANSCODING_H
#define NELKACONV_TOOL_TRANSCODING_H

#include "line_ends.h"
#include "nelkaconv.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tool {

// The first malformed unit or unmappable character, in the input's bytes.
struct TranscodingProblem {
    std::uint64_t offset = 0; // of its first byte
    std::uint64_t line = 0;   // from 1; CR LF, LF and a lone CR each end one
    std::array<unsigned char, 12> bytes{};
    int length = 0;
    bool malformed = false; // else without a form in the output
    bool operator==(const TranscodingProblem &) const = default;
};

// Line ends counted in the input's code units: bytes, or UTF-16's.
class LineCount {
  public:
    LineCount(int width, bool bigEndian) : width_(width), bigEndian_(bigEndian) {}
    void Add(std::span<const unsigned char> bytes);
    std::uint64_t Lines() const { return 1 + ends_ + afterCr_; }

  private:
    int width_;
    bool bigEndian_;
    unsigned char first_ = 0; // of a UTF-16 unit cut between calls
    bool halfUnit_ = false, afterCr_ = false;
    std::uint64_t ends_ = 0;
};

class Transcoding {
  public:
    // `options`: NelkaOptions. `omitReplaced`: what the library replaces is
    // left out of the output instead (still counted).
    Transcoding(NelkaEncoding from, NelkaEncoding to, int options, LineEnd lineEnd,
                bool omitReplaced);

    // Takes over a text at the input offset `start`, after 7-bit text
    // without a designation that other converters took, its line ends
    // counted in `lines`.
    void Continue(std::uint64_t start, const LineCount &lines);

    // Converts all of a piece, the input's next bytes; the result is valid
    // until the next call.
    std::span<const unsigned char> Convert(std::span<const unsigned char> piece);
    // Ends the text.
    std::span<const unsigned char> Finish();

    // Skips input bytes that are not to be converted (a byte order mark).
    void Skip(std::span<const unsigned char> bytes);
    // Sets the input encoding once detection has decided it. Only valid
    // while everything converted so far was 7-bit text without a
    // designation, which every input encoding reads alike.
    void DecideFrom(NelkaEncoding from);

    std::uint64_t Problems() const;
    const TranscodingProblem &FirstProblem() const { return first_; }
    // Input bytes held for the next piece, lost if the text ends here.
    int PendingBytes() const { return transcoder_.PendingInputBytes(); }
    NelkaEncoding From() const { return from_; }

  private:
    std::uint64_t countOf(const CharsetTranscoder &t) const;
    std::size_t run(CharsetTranscoder &t, const unsigned char *src, std::size_t size,
                    std::size_t at);
    std::size_t runByBytes(CharsetTranscoder &t, std::span<const unsigned char> piece,
                           bool &twoByte);
    std::size_t replacementStart(const unsigned char *out, std::size_t size, bool &twoByte) const;
    bool marksAt(const unsigned char *out, std::size_t at, std::size_t count,
                 std::uint64_t marks) const;
    void describe(const CharsetTranscoder &t, std::span<const unsigned char> piece,
                  std::size_t end);
    std::span<const unsigned char> finishOutput(std::size_t size);
    void remember(std::span<const unsigned char> piece);

    NelkaEncoding from_, to_;
    int options_;
    bool omitReplaced_;
    CharsetTranscoder transcoder_;
    std::uint64_t carried_ = 0; // problems of the objects before DecideFrom
    std::uint64_t base_ = 0;    // the input offset where transcoder_ began
    std::uint64_t offset_ = 0;  // of the piece being converted
    LineCount lines_;
    LineEnds lineEnds_;
    LineEnd lineEnd_;
    std::span<const unsigned char> replacement_; // what the output writes for a problem
    bool twoByteOut_ = false;                    // ISO-2022-JP output is in a two-byte set
    TranscodingProblem first_;
    std::vector<unsigned char> tail_; // the last input bytes, which a held unit began with
    std::vector<unsigned char> output_, lineOutput_;
};

// Whether the encoding is UTF-16 in one order or by its byte order mark.
bool IsUtf16(NelkaEncoding encoding);

} // namespace tool

#endif
