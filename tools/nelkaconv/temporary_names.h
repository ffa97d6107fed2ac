// The names of the command's temporary files: ".NAME.nelkaconv-PID-XXXXXXXX"
// beside the file NAME they are to replace, so that a user recognises them
// and a later run onto NAME tells which ones a process that is gone (killed
// outright, where nothing could remove them) left behind.
#ifndef NELKACONV_TOOL_TEMPORARY_NAMES_H
#define NELKACONV_TOOL_TEMPORARY_NAMES_H

#include <cstdint>
#include <optional>
#include <string>

namespace tool {

// What every temporary for `target` (a name without its directory) starts
// with; for an empty target, that of the short form used when the long one
// would be too long a name.
std::string TemporaryPrefix(const std::string &target);

std::string TemporaryName(const std::string &target, std::uint32_t process, std::uint32_t unique);

// The process that made `name` as a temporary for `target`, or nothing when
// it is not such a name.
std::optional<std::uint32_t> TemporaryOwner(const std::string &name, const std::string &target);

} // namespace tool

#endif
