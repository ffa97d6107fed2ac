// What --help prints. The manual page, nelkaconv.1, says the same at length.
#ifndef NELKACONV_TOOL_USAGE_H
#define NELKACONV_TOOL_USAGE_H

namespace tool {

const char *UsageText();

} // namespace tool

#endif
