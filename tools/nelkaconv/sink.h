// Where converted text goes, every write checked.
#ifndef NELKACONV_TOOL_SINK_H
#define NELKACONV_TOOL_SINK_H

#include <cstdio>
#include <span>
#include <string>

namespace tool {

class Sink {
  public:
    Sink(FILE *file, std::string label) : file_(file), label_(std::move(label)) {}

    // False, and said once, when this or an earlier write failed.
    bool Write(std::span<const unsigned char> bytes);
    // Everything written so far reached the file (standard output, which is
    // not closed): fflush's result and the stream's error flag, since a
    // failure may show in either.
    bool Flush();

    bool Failed() const { return failed_; }
    const std::string &Label() const { return label_; }
    // Says that the output failed with this errno value; a closed pipe
    // (EPIPE) ends the command by SIGPIPE instead, where there is one.
    void Fail(int error);

  private:
    FILE *file_;
    std::string label_;
    bool failed_ = false;
};

} // namespace tool

#endif
