#include "line_ends.h"

namespace tool {

std::size_t LineEnds::Convert(const unsigned char *src, std::size_t size, unsigned char *dst) {
    unsigned char *out = dst;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = src[i];
        if (c != '\r' && c != '\n') {
            *out++ = c;
            afterCr_ = false;
            continue;
        }
        const bool secondHalf = c == '\n' && afterCr_;
        afterCr_ = c == '\r';
        if (secondHalf)
            continue;
        if (to_ == LineEnd::CrLf || to_ == LineEnd::Cr)
            *out++ = '\r';
        if (to_ != LineEnd::Cr)
            *out++ = '\n';
    }
    return static_cast<std::size_t>(out - dst);
}

} // namespace tool
