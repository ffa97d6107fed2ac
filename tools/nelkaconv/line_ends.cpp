/*
 * Rewrites text unit by unit, a unit being one byte or a UTF-16 pair, and carries one flag from
 * call to call, so each text needs a LineEnds of its own.
 */
#include "line_ends.h"

namespace tool {

std::size_t LineEnds::Convert(const unsigned char *src, std::size_t size, unsigned char *dst) {
    unsigned char *out = dst;
    const std::size_t width = static_cast<std::size_t>(width_);
    const auto put = [&](unsigned char c) {
        if (width == 2 && !bigEndian_) {
            *out++ = c;
            *out++ = 0;
        } else {
            if (width == 2)
                *out++ = 0;
            *out++ = c;
        }
    };
    for (std::size_t i = 0; i + width <= size; i += width) {
        const unsigned unit = width == 1   ? src[i]
                              : bigEndian_ ? (src[i] << 8 | src[i + 1])
                                           : (src[i + 1] << 8 | src[i]);
        if (unit != '\r' && unit != '\n') {
            for (std::size_t k = 0; k < width; ++k)
                *out++ = src[i + k];
            afterCr_ = false;
            continue;
        }
        // An LF is dropped only straight after a CR, even one that ended the previous call: to Lf,
        // "a\r" gives "a\n" and then "\nb" gives "b". In CR LF LF the second LF is a line end of
        // its own.
        const bool secondHalf = unit == '\n' && afterCr_;
        afterCr_ = unit == '\r';
        if (secondHalf)
            continue;
        if (to_ == LineEnd::CrLf || to_ == LineEnd::Cr)
            put('\r');
        if (to_ != LineEnd::Cr)
            put('\n');
    }
    return static_cast<std::size_t>(out - dst);
}

} // namespace tool
