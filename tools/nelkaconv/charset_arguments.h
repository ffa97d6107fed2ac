// The charset names the command takes and prints.
#ifndef NELKACONV_TOOL_CHARSET_ARGUMENTS_H
#define NELKACONV_TOOL_CHARSET_ARGUMENTS_H

#include "nelkaconv.h"

#include <optional>
#include <string>

namespace tool {

// A charset by any of its names, in any letter case. Not the library's
// GetCharset: that answers every unknown name with ISO-2022-JP, and a typo
// must not silently pick a conversion.
std::optional<NelkaCharset> CharsetNamed(const char *name);

// Names compare with ASCII letters folded, whatever the locale.
bool EqualsIgnoringAsciiCase(const char *a, const char *b);

// The charset's own name, the one --detect prints.
const char *CharsetName(NelkaCharset charset);

// One line per charset, its name and then its aliases: what --list prints.
std::string CharsetList();

// The names alone, comma-separated, for a message.
std::string CharsetNames();

} // namespace tool

#endif
