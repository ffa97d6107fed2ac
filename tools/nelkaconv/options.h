// The command line of the nelkaconv tool.
#ifndef NELKACONV_TOOL_OPTIONS_H
#define NELKACONV_TOOL_OPTIONS_H

#include "nelkaconv.h"

#include <optional>
#include <string>
#include <vector>

namespace tool {

// Exit codes, as --help documents them.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1; // a file, a read, a write or the input itself
constexpr int ExitUsage = 2;

struct Options {
    enum class Action { Convert, Detect, Help, Version } action = Action::Convert;
    std::optional<NelkaCharset> from; // none: detect
    NelkaCharset to = CharsetShiftJis;
    bool hankakuKana = false;
    std::optional<std::string> output; // none: standard output
    std::vector<std::string> inputs;   // none: standard input; "-" is standard input too
};

// The options, or a message saying what is wrong with them.
struct Parsed {
    Options options;
    std::string error;
};
Parsed ParseOptions(int argc, char **argv);

const char *UsageText();

// The charset names the tool takes and prints.
const char *CharsetName(NelkaCharset charset);

} // namespace tool

#endif
