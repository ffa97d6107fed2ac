#include "pipeline.h"

namespace tool {

namespace {

// The output buffers hold a whole piece's worst case, plus what the library
// keeps free, so that every call converts its whole piece: a call that
// stopped early would end ISO-2022-JP output in ASCII in mid-line and write
// ESC ( B ESC $ B where the next call goes on.
constexpr std::size_t Reserve = 12 + 4;   // the reserve, the final ESC ( B, the zero
constexpr std::size_t MostInFactor = 2;   // ISO-2022-JP katakana widened: 1 byte -> 2
constexpr std::size_t MostLineFactor = 2; // LF -> CR LF
constexpr std::size_t MostOutFactor = 5;  // a katakana widened after ASCII: ESC $ B x y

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

Pipeline::Pipeline(NelkaCharset from, NelkaCharset to, bool hankakuKana, LineEnd lineEnd)
    : from_(from), to_(to), lineEnd_(lineEnd), lineEnds_(lineEnd),
      shiftJis_(PieceSize * MostInFactor + Reserve),
      lines_(lineEnd == LineEnd::Keep ? 0 : PieceSize * MostInFactor * MostLineFactor),
      output_(PieceSize * MostInFactor * MostLineFactor * MostOutFactor + Reserve) {
    in_.EnableHankakuKana(hankakuKana);
    out_.EnableHankakuKana(hankakuKana);
}

std::span<const unsigned char> Pipeline::Convert(std::span<const unsigned char> piece) {
    std::size_t middle = convertAll(in_, piece.data(), piece.size(), shiftJis_, from_);
    const unsigned char *shiftJis = shiftJis_.data();
    if (lineEnd_ != LineEnd::Keep) {
        middle = lineEnds_.Convert(shiftJis, middle, lines_.data());
        shiftJis = lines_.data();
    }
    const std::size_t written = convertAll(out_, shiftJis, middle, output_, to_);
    return {output_.data(), written};
}

} // namespace tool
