#include "pipeline.h"

namespace tool {

namespace {

// The output buffers hold a whole piece's worst case, plus the bytes the
// library keeps free, so that every call converts its whole piece: a call
// that stopped early would end ISO-2022-JP output in ASCII in mid-line and
// write ESC ( B ESC $ B where the next call goes on.
constexpr std::size_t ReturnToAscii = 3; // the final ESC ( B
constexpr std::size_t Reserve = CharsetStream::OutputReserve + ReturnToAscii + 1; // and the zero
constexpr std::size_t MostInFactor = 2;  // ISO-2022-JP katakana widened: 1 byte -> 2
constexpr std::size_t MostOutFactor = 5; // a katakana widened after ASCII: ESC $ B x y

// Converts all of src with one converter, advancing by what each call
// consumed; the result is the number of bytes written.
template <class Stream>
std::size_t convertAll(Stream &stream, const unsigned char *src, std::size_t size,
                       std::vector<unsigned char> &dst, NelkaCharset charset) {
    std::size_t done = 0, written = 0;
    do {
        int count = 0;
        const int consumed =
            stream.Convert(src + done, static_cast<int>(size - done), dst.data() + written,
                           static_cast<int>(dst.size() - written), charset, &count);
        done += static_cast<std::size_t>(consumed);
        written += static_cast<std::size_t>(count);
    } while (done < size);
    return written;
}

} // namespace

Pipeline::Pipeline(NelkaCharset from, NelkaCharset to, bool hankakuKana)
    : from_(from), to_(to), shiftJis_(PieceSize * MostInFactor + Reserve),
      output_(PieceSize * MostInFactor * MostOutFactor + Reserve) {
    in_.EnableHankakuKana(hankakuKana);
    out_.EnableHankakuKana(hankakuKana);
}

std::span<const unsigned char> Pipeline::Convert(std::span<const unsigned char> piece) {
    const std::size_t middle = convertAll(in_, piece.data(), piece.size(), shiftJis_, from_);
    const std::size_t written = convertAll(out_, shiftJis_.data(), middle, output_, to_);
    return {output_.data(), written};
}

int Pipeline::PendingInputBytes() const {
    return in_.PendingInputBytes(from_) + out_.PendingInputBytes();
}

} // namespace tool
