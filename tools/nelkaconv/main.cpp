// nelkaconv: converts Japanese text files between Shift_JIS, EUC-JP,
// ISO-2022-JP and UTF-8, or tells their charset.
#include "auto_detect.h"
#include "charset_arguments.h"
#include "convert.h"
#include "file_names.h"
#include "guess.h"
#include "interrupts.h"
#include "options.h"
#include "output_file.h"
#include "report.h"
#include "usage.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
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

// An input file, or standard input for "-".
class Input {
  public:
    explicit Input(const std::string &name) : name_(name) {
        file_ = name == "-" ? stdin : tool::OpenFile(name, "rb");
        openError_ = file_ == nullptr ? errno : 0;
    }
    ~Input() { Close(); }
    Input(const Input &) = delete;
    Input &operator=(const Input &) = delete;

    // Open, or said why not.
    bool Opened() const {
        if (file_ == nullptr)
            tool::Complain(Label(), openError_);
        return file_ != nullptr;
    }
    FILE *File() const { return file_; }
    std::string Label() const { return name_ == "-" ? "standard input" : name_; }
    void Close() {
        if (file_ != nullptr && file_ != stdin)
            std::fclose(file_);
        file_ = nullptr;
    }

  private:
    std::string name_;
    FILE *file_;
    int openError_;
};

// --bom's byte order mark, at the start of an output.
bool startOutput(tool::Sink &sink, const tool::Options &options) {
    return !options.byteOrderMark || sink.Write(tool::ByteOrderMark);
}

std::vector<std::string> inputNames(const tool::Options &options) {
    return options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
}

// Standard output, when it is all the command writes.
int finishStandardOutput(int status) {
    tool::Sink out(stdout, "standard output");
    return out.Flush() ? status : ExitFailure;
}

int printText(const std::string &text) {
    std::fputs(text.c_str(), stdout);
    return finishStandardOutput(ExitSuccess);
}

int detect(const tool::Options &options) {
    int status = ExitSuccess;
    for (const std::string &name : inputNames(options)) {
        Input input(name);
        tool::Guess guess;
        if (!input.Opened() ||
            !(options.guess ? tool::GuessInput(input.File(), input.Label(), guess)
                            : tool::DetectInput(input.File(), input.Label(), guess.detection))) {
            status = ExitFailure;
            continue;
        }
        std::printf("%s: %s%s\n", input.Label().c_str(), guess.Name(),
                    options.guess ? guess.Notes().c_str() : "");
    }
    return finishStandardOutput(status);
}

// All inputs, one after the other, to standard output or to one file that
// replaces OUT only when every input was read and all of it written.
int convert(const tool::Options &options) {
    std::unique_ptr<tool::OutputFile> file;
    if (options.output) {
        int error = 0;
        std::string failed;
        file = tool::OutputFile::Create(*options.output, error, failed);
        if (file == nullptr) {
            tool::Complain(failed, error);
            return ExitFailure;
        }
    } else {
        // Unbuffered: each piece's output is written whole as it is made, so
        // what an interrupt leaves on standard output is all that was made.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        tool::interrupts::Expect("the output is incomplete");
    }
    tool::Sink sink(file ? file->Stream() : stdout,
                    options.output ? *options.output : "standard output");
    int status = ExitSuccess;
    bool inputsRead = true, inputsText = true;
    startOutput(sink, options);
    // UTF-16's byte order mark starts the output, not each input.
    tool::Options each = options;
    for (const std::string &name : inputNames(options)) {
        if (sink.Failed())
            break;
        Input input(name);
        if (!input.Opened()) {
            inputsRead = false;
            continue;
        }
        const tool::InputOutcome converted =
            tool::ConvertInput(input.File(), input.Label(), sink, each);
        if (each.to == EncodingUtf16)
            each.to = EncodingUtf16LE;
        if (converted.Failed())
            status = ExitFailure;
        inputsRead = inputsRead && !converted.readFailed;
        inputsText = inputsText && !converted.binary;
        if (converted.writeFailed)
            break;
    }
    if (!inputsRead)
        status = ExitFailure;
    if (!file)
        return sink.Flush() ? status : ExitFailure;
    if (sink.Failed())
        return ExitFailure;
    if (!inputsRead) {
        tool::Complain(*options.output + " is left as it was, as an input could not be read");
        return ExitFailure;
    }
    if (!inputsText) {
        tool::Complain(*options.output + " is left as it was, as an input is binary data");
        return ExitFailure;
    }
    if (int error = 0; !file->Commit(error)) {
        sink.Fail(error);
        return ExitFailure;
    }
    return status;
}

// Each file into itself. One whose text has problems stays as it was unless
// the user accepts the replacements.
int convertInPlace(const tool::Options &options) {
    int status = ExitSuccess;
    for (const std::string &name : options.inputs) {
        Input input(name);
        if (!input.Opened()) {
            status = ExitFailure;
            continue;
        }
        int error = 0;
        std::string failed;
        auto file = tool::OutputFile::Create(name, error, failed);
        if (file == nullptr) {
            tool::Complain(failed, error);
            status = ExitFailure;
            continue;
        }
        tool::Sink sink(file->Stream(), name);
        startOutput(sink, options);
        tool::InputOutcome converted = tool::ConvertInput(input.File(), name, sink, options);
        converted.writeFailed = converted.writeFailed || sink.Failed();
        input.Close();
        // Problems the user accepted are still said, but are no failure.
        if (converted.Failed() && !(options.acceptReplacements && !converted.readFailed &&
                                    !converted.binary && !converted.writeFailed))
            status = ExitFailure;
        if (converted.readFailed || converted.binary || converted.writeFailed) {
            tool::Complain(name + " is left as it was");
        } else if (converted.problems && !options.acceptReplacements) {
            tool::Complain(name +
                           " is left as it was (--accept-replacements converts it all the same)");
        } else if (!file->Commit(error)) {
            sink.Fail(error);
            tool::Complain(name + " is left as it was");
            status = ExitFailure;
        }
    }
    return status;
}

int run(int argc, char **argv) {
#if defined(SIGPIPE)
    // A closed pipe shows as EPIPE at the write that met it, which ends the
    // command by SIGPIPE only when it was output (Sink): a closed standard
    // error must not kill it with a temporary file still there.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(SIGXFSZ)
    // A file size limit is a failed write to report, not a death that
    // leaves a temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#if defined(_WIN32)
    // Bytes as they are: no CR LF translation, no end at 0x1A.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const tool::interrupts::Installed interrupts;
    const tool::Parsed parsed = tool::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        tool::Complain(parsed.error);
        std::fputs("Try 'nelkaconv --help'.\n", stderr);
        return ExitUsage;
    }
    const tool::Options &options = parsed.options;
    switch (options.action) {
    case tool::Options::Action::Help:
        return printText(tool::UsageText());
    case tool::Options::Action::Version:
        return printText("nelkaconv " NELKACONV_VERSION "\n");
    case tool::Options::Action::List:
        return printText(tool::CharsetList());
    case tool::Options::Action::Detect:
        return detect(options);
    case tool::Options::Action::InPlace:
        return convertInPlace(options);
    case tool::Options::Action::Convert:
        break;
    }
    return convert(options);
}

} // namespace

#if defined(_WIN32)
// The wide command line, so that any file name arrives whole whatever the
// ANSI code page.
int wmain(int argc, wchar_t **wideArguments) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(tool::Utf8(wideArguments[i]));
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return run(argc, argv.data());
}
#else
int main(int argc, char **argv) {
    return run(argc, argv);
}
#endif
