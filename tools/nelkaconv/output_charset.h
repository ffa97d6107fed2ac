// The output charset when -t is not given: the user's own, as iconv takes
// it, so that text written to a terminal reads there.
#ifndef NELKACONV_TOOL_OUTPUT_CHARSET_H
#define NELKACONV_TOOL_OUTPUT_CHARSET_H

#include "nelkaconv.h"

#include <optional>

namespace tool {

// Where the output goes: the console's code page may differ from the ANSI
// one on Windows.
enum class OutputPlace { StandardOutput, File };

// On Windows the code page of the console when standard output is one and
// the output goes there, else the ANSI code page (CharsetOfCodePage); elsewhere
// the codeset of the locale (CharsetOfLocale). UTF-8 when the command knows
// neither.
NelkaEncoding DefaultOutputCharset(OutputPlace place);

// The charset of the locale the first set and non-empty one of LC_ALL,
// LC_CTYPE and LANG names, by its codeset (ja_JP.eucJP, C.UTF-8,
// ja_JP.SJIS@euro). Read from the names, so a locale that the machine has
// not generated still counts: the terminal is what matters.
std::optional<NelkaEncoding> CharsetOfLocale(const char *lcAll, const char *lcCtype,
                                             const char *lang);

// 65001 UTF-8, 932 Shift_JIS.
std::optional<NelkaEncoding> CharsetOfCodePage(unsigned codePage);

} // namespace tool

#endif
