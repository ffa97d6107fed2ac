/*
 * Wraps an iconv descriptor so that one object can convert many texts, each starting afresh.
 * Usable must be true before Convert is called, as IconvAll checks.
 */
#include "iconv_converter.h"

namespace bench {

IconvConverter::IconvConverter(const char *from, const char *to) : cd_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (Usable())
        iconv_close(cd_);
}

std::optional<std::size_t> IconvConverter::Convert(const std::string &in, std::string &out) {
    // Resets the shift state that an earlier, possibly failed, conversion left behind.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char *src = const_cast<char *>(in.data());
    char *dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    // The second call, without input, writes any closing shift sequence, which a stateful charset
    // such as ISO-2022-JP needs.
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    return out.size() - dstLeft;
}

std::optional<std::string> IconvAll(const char *from, const char *to, const std::string &in) {
    IconvConverter converter(from, to);
    if (!converter.Usable())
        return std::nullopt;
    std::string out(in.size() * 5 + 16, '\0');
    const auto written = converter.Convert(in, out);
    if (!written)
        return std::nullopt;
    out.resize(*written);
    return out;
}

} // namespace bench
