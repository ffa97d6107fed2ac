// What --guess tells of an input, as nkf --guess does: its charset as
// --detect decides it, a UTF-8 byte order mark, and the kinds of line end
// in the whole text.
#ifndef NELKACONV_TOOL_GUESS_H
#define NELKACONV_TOOL_GUESS_H

#include "nelkaconv.h"

#include <cstdio>
#include <string>

namespace tool {

struct Guess {
    NelkaCharset charset = CharsetUndetermined;
    bool byteOrderMark = false;
    bool lf = false, crLf = false, cr = false; // which line ends occur

    // " (BOM)" and then " (LF)", " (CRLF)", " (CR)" or " (MIXED NL)", as nkf
    // writes them; nothing for a text without a line end.
    std::string Notes() const;
};

// False after a read error, which is said.
bool GuessInput(FILE *input, const std::string &label, Guess &guess);

} // namespace tool

#endif
