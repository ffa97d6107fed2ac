// The command line of the nelkaconv command.
#ifndef NELKACONV_TOOL_OPTIONS_H
#define NELKACONV_TOOL_OPTIONS_H

#include "half_width_kana.h"
#include "line_ends.h"
#include "nelkaconv.h"

#include <optional>
#include <string>
#include <vector>

namespace tool {

// Exit statuses, as --help and the manual page document them. An interrupt
// ends the command with 128 plus the signal's number.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1; // a file, a read, a write, or a problem in the text
constexpr int ExitUsage = 2;

struct Options {
    enum class Action { Convert, InPlace, Detect, List, Help, Version } action = Action::Convert;
    std::optional<NelkaEncoding> from; // none: detect
    NelkaEncoding to = EncodingUtf8;   // without -t, DefaultOutputCharset's
    HalfWidthKana halfWidthKana;
    bool byteOrderMark = false; // --bom: one at the start of UTF-8 output
    LineEnd lineEnd = LineEnd::Keep;
    bool acceptReplacements = false;   // --in-place replaces a file with problems too
    bool omitInvalid = false;          // --omit-invalid: what cannot be converted is left out
    bool guess = false;                // --guess: --detect, with line ends and byte order mark
    std::optional<std::string> output; // none: standard output
    std::vector<std::string> inputs;   // none: standard input; "-" is standard input too
};

// The options, or a message saying what is wrong with them.
struct Parsed {
    Options options;
    std::string error;
};
Parsed ParseOptions(int argc, char **argv);

} // namespace tool

#endif
