#include "piece_reader.h"

#include <cstring>

namespace tool {

std::span<const unsigned char> PieceReader::Peek() {
    std::memmove(buffer_.data(), buffer_.data() + used_, filled_ - used_);
    filled_ -= used_;
    used_ = 0;
    if (!ended_) {
        // fread returns short only at the end of the input or on an error.
        filled_ += std::fread(buffer_.data() + filled_, 1, buffer_.size() - filled_, file_);
        ended_ = filled_ < buffer_.size();
    }
    return {buffer_.data(), filled_};
}

} // namespace tool
