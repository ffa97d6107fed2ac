// One input converted to the output, checked on the way, and its charset
// told (--detect).
#ifndef NELKACONV_TOOL_CONVERT_H
#define NELKACONV_TOOL_CONVERT_H

#include "auto_detect.h"
#include "options.h"
#include "sink.h"

#include <cstdio>
#include <string>

namespace tool {

struct InputOutcome {
    bool readFailed = false;  // said on standard error
    bool binary = false;      // -f auto found binary data and converted none of it: said
    bool writeFailed = false; // said by the sink
    bool problems = false;    // malformed or unconvertible text, said on standard error
    bool Failed() const { return readFailed || binary || writeFailed || problems; }
};

InputOutcome ConvertInput(FILE *input, const std::string &label, Sink &output,
                          const Options &options);

// The input's encoding, as -f auto would choose it; false after a read
// error, which is said.
bool DetectInput(FILE *input, const std::string &label, Detection &detection);

} // namespace tool

#endif
