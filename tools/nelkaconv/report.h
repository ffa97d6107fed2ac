// What the command says on standard error.
#ifndef NELKACONV_TOOL_REPORT_H
#define NELKACONV_TOOL_REPORT_H

#include "pipeline.h"
#include "text_check.h"
#include "transcoding.h"

#include <string>

namespace tool {

// "nelkaconv: WHAT", and the error's text when there is one.
void Complain(const std::string &what, int error = 0);

// Says what the check of one input found, if anything; true when it found
// a problem.
bool ReportProblems(const std::string &label, const TextCheck &check, NelkaCharset from,
                    NelkaCharset to);

// Says how many characters the transcoder replaced, if any, and the first:
// where it began, its bytes and why; true when there was one.
bool ReportTranscoding(const std::string &label, const Transcoding &transcoding, NelkaEncoding to);

// Says that the text ends inside a character of `bytes` bytes from `offset`.
bool ReportCut(const std::string &label, int bytes, std::uint64_t offset);

} // namespace tool

#endif
