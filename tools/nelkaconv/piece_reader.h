// An input read a piece at a time into a buffer of fixed size.
#ifndef NELKACONV_TOOL_PIECE_READER_H
#define NELKACONV_TOOL_PIECE_READER_H

#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

namespace tool {

class PieceReader {
  public:
    PieceReader(FILE *file, std::size_t size) : file_(file), buffer_(size) {}

    // What is not yet consumed, topped up from the input: a full buffer
    // unless the input has ended. Empty at the end of the input or after a
    // read error.
    std::span<const unsigned char> Peek();
    // The first `count` bytes of the last Peek are done with.
    void Consume(std::size_t count) { used_ += count; }

    bool Ended() const { return ended_; }
    bool Failed() const { return std::ferror(file_) != 0; }
    // The errno value that says why, once Failed.
    int Error() const { return error_; }

  private:
    FILE *file_;
    std::vector<unsigned char> buffer_;
    std::size_t filled_ = 0, used_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

} // namespace tool

#endif
