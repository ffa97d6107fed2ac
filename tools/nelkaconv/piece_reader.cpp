#include "piece_reader.h"

#include "errors.h"

#include <cerrno>
#include <cstring>

namespace tool {

std::span<const unsigned char> PieceReader::Peek() {
    std::memmove(buffer_.data(), buffer_.data() + used_, filled_ - used_);
    filled_ -= used_;
    used_ = 0;
    if (!ended_) {
        // fread returns short only at the end of the input or on an error.
        errno = 0;
        filled_ += std::fread(buffer_.data() + filled_, 1, buffer_.size() - filled_, file_);
        ended_ = filled_ < buffer_.size();
        if (Failed() && error_ == 0)
            error_ = StreamError(file_, errno);
    }
    return {buffer_.data(), filled_};
}

} // namespace tool
