// What --detect and --guess tell of an input: its encoding as -f auto
// decides it, and for --guess, as nkf --guess does, a byte order mark and
// the kinds of line end in the whole text.
#ifndef NELKACONV_TOOL_GUESS_H
#define NELKACONV_TOOL_GUESS_H

#include "auto_detect.h"

#include <cstdio>
#include <string>

namespace tool {

struct Guess {
    Detection detection{std::nullopt};
    int lineEnds = 0; // NelkaLineEnds

    // The encoding's name, "undetermined" for 7-bit text, "binary".
    const char *Name() const;
    // " (BOM)" and then " (LF)", " (CRLF)", " (CR)" or " (MIXED NL)", as nkf
    // writes them; nothing for a text without a line end.
    std::string Notes() const;
};

// The whole input read for its line ends; false after a read error, which
// is said.
bool GuessInput(FILE *input, const std::string &label, Guess &guess);

} // namespace tool

#endif
