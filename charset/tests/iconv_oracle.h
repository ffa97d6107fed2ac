// glibc iconv as an independent oracle for the native tests.
#ifndef NELKACONV_TESTS_ICONV_ORACLE_H
#define NELKACONV_TESTS_ICONV_ORACLE_H

#include <iconv.h>

#include <optional>
#include <string>

namespace oracle {

// Converts all of in from one charset to another; nothing when iconv refuses
// any byte of it.
inline std::optional<std::string> convert(const char *from, const char *to, const std::string &in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(in.size() * 4 + 16, '\0');
    char *src = const_cast<char *>(in.data());
    char *dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace oracle

#endif
