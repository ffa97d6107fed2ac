// nelkaconv: converts Japanese text files between Shift_JIS, EUC-JP and
// ISO-2022-JP, or tells their charset.
#include "options.h"
#include "pipeline.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using tool::ExitFailure;
using tool::ExitSuccess;
using tool::ExitUsage;

void complain(const std::string &what, int error = 0) {
    std::fprintf(stderr, "nelkaconv: %s%s%s\n", what.c_str(), error ? ": " : "",
                 error ? std::strerror(error) : "");
}

// An input file, or standard input for "-".
class Input {
  public:
    explicit Input(const std::string &name) : name_(name) {
        file_ = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
        openError_ = file_ == nullptr ? errno : 0;
    }
    ~Input() {
        if (file_ != nullptr && file_ != stdin)
            std::fclose(file_);
    }
    Input(const Input &) = delete;
    Input &operator=(const Input &) = delete;

    bool Opened() const { return file_ != nullptr; }
    int OpenError() const { return openError_; }
    FILE *File() const { return file_; }
    std::string Label() const { return name_ == "-" ? "standard input" : name_; }

  private:
    std::string name_;
    FILE *file_;
    int openError_;
};

// Reads an input a piece at a time, each cut after its last line end when
// the input goes on, so that no piece ends inside a line unless one line is
// longer than a piece. A new piece begins with what the last one left.
class PieceReader {
  public:
    explicit PieceReader(FILE *file) : file_(file), buffer_(tool::PieceSize) {}

    // The next piece, empty at the end of the input or on a read error.
    std::span<const unsigned char> Next() {
        std::memmove(buffer_.data(), buffer_.data() + cut_, filled_ - cut_);
        filled_ -= cut_;
        if (!ended_) {
            // fread returns short only at the end of the input or on an error.
            filled_ += std::fread(buffer_.data() + filled_, 1, buffer_.size() - filled_, file_);
            ended_ = filled_ < buffer_.size();
        }
        cut_ = filled_;
        if (!ended_) {
            for (std::size_t i = filled_; i > 0; --i) {
                if (buffer_[i - 1] == '\n') {
                    cut_ = i;
                    break;
                }
            }
        }
        return {buffer_.data(), cut_};
    }

    bool Failed() const { return std::ferror(file_) != 0; }

  private:
    FILE *file_;
    std::vector<unsigned char> buffer_;
    std::size_t filled_ = 0, cut_ = 0;
    bool ended_ = false;
};

class Output {
  public:
    Output(FILE *file, std::string label) : file_(file), label_(std::move(label)) {}

    bool Write(std::span<const unsigned char> bytes) {
        if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size())
            return true;
        complain("writing " + label_, errno);
        return false;
    }
    bool Close(bool closeFile) {
        const bool ok = closeFile ? std::fclose(file_) == 0 : std::fflush(file_) == 0;
        if (!ok)
            complain("writing " + label_, errno);
        return ok;
    }

  private:
    FILE *file_;
    std::string label_;
};

// Detection decides on the first piece that holds an 8-bit byte or an ESC:
// 7-bit text without escapes reads the same in every charset, so the pieces
// before it pass through unchanged whatever the answer, and an input that
// opens with a long stretch of ASCII is still converted.
class Detection {
  public:
    explicit Detection(std::optional<NelkaCharset> given)
        : charset_(given.value_or(CharsetUndetermined)), decided_(given.has_value()) {}
    NelkaCharset Charset() const { return charset_; }
    bool Decided() const { return decided_; }
    // True when this piece decided it.
    bool Look(std::span<const unsigned char> piece) {
        if (decided_)
            return false;
        charset_ = DetectCharset(piece.data(), static_cast<int>(piece.size()));
        decided_ = charset_ != CharsetUndetermined;
        return decided_;
    }

  private:
    NelkaCharset charset_;
    bool decided_;
};

// Converts one input to the output; the result is an exit status.
int convertOne(Input &input, Output &output, const tool::Options &options, bool &writeFailed) {
    PieceReader reader(input.File());
    Detection detection(options.from);
    tool::Pipeline pipeline(detection.Charset(), options.to, options.hankakuKana);
    for (auto piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        if (detection.Look(piece))
            pipeline.DecideFrom(detection.Charset());
        if (!output.Write(pipeline.Convert(piece))) {
            writeFailed = true;
            return ExitFailure;
        }
    }
    if (reader.Failed()) {
        complain("reading " + input.Label(), errno);
        return ExitFailure;
    }
    if (const int dropped = pipeline.PendingInputBytes()) {
        complain(input.Label() + ": the text ends inside a character; " + std::to_string(dropped) +
                 (dropped == 1 ? " byte" : " bytes") + " dropped");
        return ExitFailure;
    }
    return ExitSuccess;
}

int detectOne(Input &input) {
    PieceReader reader(input.File());
    Detection detection(std::nullopt);
    for (auto piece = reader.Next(); !piece.empty() && !detection.Decided(); piece = reader.Next())
        detection.Look(piece);
    if (reader.Failed()) {
        complain("reading " + input.Label(), errno);
        return ExitFailure;
    }
    if (std::printf("%s: %s\n", input.Label().c_str(), tool::CharsetName(detection.Charset())) < 0)
        return ExitFailure;
    return ExitSuccess;
}

} // namespace

int main(int argc, char **argv) {
#if defined(SIGPIPE)
    // A closed pipe is a failed write to report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(_WIN32)
    // Bytes as they are: no CR LF translation, no end at 0x1A.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const tool::Parsed parsed = tool::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        complain(parsed.error);
        std::fputs("Try 'nelkaconv --help'.\n", stderr);
        return ExitUsage;
    }
    const tool::Options &options = parsed.options;
    switch (options.action) {
    case tool::Options::Action::Help:
        std::fputs(tool::UsageText(), stdout);
        return ExitSuccess;
    case tool::Options::Action::Version:
        std::puts("nelkaconv " NELKACONV_VERSION);
        return ExitSuccess;
    default:
        break;
    }

    FILE *outFile = stdout;
    if (options.output) {
        outFile = std::fopen(options.output->c_str(), "wb");
        if (outFile == nullptr) {
            complain(*options.output, errno);
            return ExitFailure;
        }
    }
    Output output(outFile, options.output ? *options.output : "standard output");

    std::vector<std::string> names = options.inputs;
    if (names.empty())
        names.emplace_back("-");
    int status = ExitSuccess;
    bool writeFailed = false;
    for (const std::string &name : names) {
        Input input(name);
        if (!input.Opened()) {
            complain(input.Label(), input.OpenError());
            status = ExitFailure;
            continue;
        }
        const int result = options.action == tool::Options::Action::Detect
                               ? detectOne(input)
                               : convertOne(input, output, options, writeFailed);
        if (result != ExitSuccess)
            status = result;
        if (writeFailed)
            break;
    }
    if (!output.Close(options.output.has_value()) || writeFailed)
        status = ExitFailure;
    return status;
}
