/*
 * Builds the names of temporary files and reads the process number back out of one. Both
 * directions start from TemporaryPrefix, so a change there reaches writer and reader alike.
 */
#include "temporary_names.h"

#include <cstdio>

namespace tool {

namespace {

constexpr int UniqueDigits = 8; // hexadecimal

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f');
}

} // namespace

std::string TemporaryPrefix(const std::string &target) {
    return "." + target + (target.empty() ? "" : ".") + "nelkaconv-";
}

std::string TemporaryName(const std::string &target, std::uint32_t process, std::uint32_t unique) {
    // At most 10 digits, '-', 8 digits and the final NUL: 20 bytes.
    char tail[32];
    std::snprintf(tail, sizeof tail, "%lu-%0*lx", static_cast<unsigned long>(process), UniqueDigits,
                  static_cast<unsigned long>(unique));
    return TemporaryPrefix(target) + tail;
}

std::optional<std::uint32_t> TemporaryOwner(const std::string &name, const std::string &target) {
    const std::string prefix = TemporaryPrefix(target);
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::size_t at = prefix.size();
    std::uint64_t process = 0;
    const std::size_t digits = at;
    // Ten digits hold UINT32_MAX and cannot overflow 64 bits; an eleventh is left for the test for
    // '-' to refuse.
    while (at < name.size() && isDecimal(name[at]) && at - digits < 10)
        process = process * 10 + static_cast<unsigned>(name[at++] - '0');
    // The size is tested before name[at++] reads, and that step past the '-' leaves only the tail
    // to be measured.
    if (at == digits || process > UINT32_MAX || at >= name.size() || name[at++] != '-' ||
        name.size() - at != UniqueDigits)
        return std::nullopt;
    for (; at < name.size(); ++at)
        if (!isHex(name[at]))
            return std::nullopt;
    return static_cast<std::uint32_t>(process);
}

} // namespace tool
