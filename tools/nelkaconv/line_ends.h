// Line ends rewritten on the way through (--eol), in pieces of any size.
#ifndef NELKACONV_TOOL_LINE_ENDS_H
#define NELKACONV_TOOL_LINE_ENDS_H

#include <cstddef>

namespace tool {

enum class LineEnd { Keep, Lf, CrLf, Cr };

// CR LF, a lone LF and a lone CR are each one line end, and each becomes the
// chosen one. The line end is written at its CR, and an LF straight after a
// CR is then skipped, so a CR LF cut between two pieces needs nothing held
// back and the text needs no flush at its end.
class LineEnds {
  public:
    explicit LineEnds(LineEnd to) : to_(to) {}
    // In UTF-16 text, whose units are `width` 2 bytes in either order, and
    // whose pieces hold whole units.
    LineEnds(LineEnd to, int width, bool bigEndian)
        : to_(to), width_(width), bigEndian_(bigEndian) {}

    // Writes size bytes' conversion to dst, which has room for 2 * size; the
    // result is the number written.
    std::size_t Convert(const unsigned char *src, std::size_t size, unsigned char *dst);

  private:
    LineEnd to_;
    int width_ = 1;
    bool bigEndian_ = false;
    bool afterCr_ = false;
};

} // namespace tool

#endif
