// The encoding names the command takes and prints: the library's
// (FindEncoding, EncodingName), with what --list and --detect say of them.
#ifndef NELKACONV_TOOL_CHARSET_ARGUMENTS_H
#define NELKACONV_TOOL_CHARSET_ARGUMENTS_H

#include "nelkaconv.h"

#include <optional>
#include <string>

namespace tool {

// An encoding by any of its names, in any letter case. Not the library's
// GetCharset: that answers every unknown name with ISO-2022-JP, and a typo
// must not silently pick a conversion.
std::optional<NelkaEncoding> EncodingNamed(const char *name);

// Names compare with ASCII letters folded, whatever the locale.
bool EqualsIgnoringAsciiCase(const char *a, const char *b);

// The encoding's own name; "binary" for EncodingUnknown (what --detect
// prints for it).
const char *CharsetName(NelkaEncoding encoding);
const char *CharsetName(NelkaCharset charset);

// The charset of the library's converters through Shift_JIS, for the three
// encodings they convert among: Shift_JIS, EUC-JP and ISO-2022-JP, each under
// code page 932's mapping.
std::optional<NelkaCharset> LegacyCharset(NelkaEncoding encoding);

// One line per encoding, its name, its convention and reference codec, and
// its aliases: what --list prints.
std::string CharsetList();

// The names alone, comma-separated, for a message.
std::string CharsetNames();

} // namespace tool

#endif
