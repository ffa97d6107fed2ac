// What the command says on standard error.
#ifndef NELKACONV_TOOL_REPORT_H
#define NELKACONV_TOOL_REPORT_H

#include "text_check.h"

#include <string>

namespace tool {

// "nelkaconv: WHAT", and the error's text when there is one.
void Complain(const std::string &what, int error = 0);

// Says what the check of one input found, if anything; true when it found
// a problem.
bool ReportProblems(const std::string &label, const TextCheck &check, NelkaCharset from,
                    NelkaCharset to);

} // namespace tool

#endif
