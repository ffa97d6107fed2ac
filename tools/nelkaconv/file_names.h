// File names and arguments are UTF-8 inside the command. On Windows they
// come from the wide command line and files are opened by their wide names,
// so that any name works whatever the ANSI code page; elsewhere they are
// the bytes the system gives.
#ifndef NELKACONV_TOOL_FILE_NAMES_H
#define NELKACONV_TOOL_FILE_NAMES_H

#include <cstdio>
#include <string>

namespace tool {

// fopen by name; null with errno set (a directory as EISDIR on Windows too).
FILE *OpenFile(const std::string &name, const char *mode);

#if defined(_WIN32)
std::wstring Wide(const std::string &utf8);
std::string Utf8(const wchar_t *wide);
std::string Utf8(const std::wstring &wide);
#endif

} // namespace tool

#endif
