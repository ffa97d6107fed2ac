#include "auto_detect.h"

namespace tool {

namespace {

constexpr unsigned char Esc = 0x1B;

// The longest designation, ESC $ ( D.
constexpr std::size_t LongestDesignation = 4;

} // namespace

bool Detection::Look(std::span<const unsigned char> piece, bool last) {
    if (decided_)
        return false;
    NelkaDetection found;
    DetectEncoding(piece.data(), static_cast<int>(piece.size()), last, &found);
    if (found.bomLength == 2 && !atStart_) {
        // No UTF-16 here: FF and FE are no character of the other encodings.
        DetectEncoding(piece.data() + 1, static_cast<int>(piece.size() - 1), last, &found);
    }
    if (atStart_)
        bomLength_ = found.bomLength;
    atStart_ = false;
    encoding_ = static_cast<NelkaEncoding>(found.encoding);
    decided_ = found.ascii == 0;
    return decided_;
}

std::size_t EndBeforeOpenEscape(std::span<const unsigned char> piece) {
    const std::size_t size = piece.size();
    for (std::size_t back = 1; back < LongestDesignation && back <= size; ++back)
        if (piece[size - back] == Esc)
            return size - back;
    return size;
}

} // namespace tool
