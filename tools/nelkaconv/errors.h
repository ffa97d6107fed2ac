// errno values that say what failed, where the C runtime's own do not:
// Windows' errors as errno values, and the cause of a failed read or write.
#ifndef NELKACONV_TOOL_ERRORS_H
#define NELKACONV_TOOL_ERRORS_H

#include <cstdio>

namespace tool {

// Why the last read or write of `file` failed, given the errno value it
// left. Call it before anything else that may fail. On Windows the C
// runtime says EINVAL for a closed pipe and for a directory: this says
// EPIPE and EISDIR.
int StreamError(FILE *file, int error);

#if defined(_WIN32)
int ErrnoOf(unsigned long windowsError);
#endif

} // namespace tool

#endif
