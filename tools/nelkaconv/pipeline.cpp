#include "pipeline.h"

namespace tool {

namespace {

// The output buffers hold a whole piece's worst case, plus the bytes the
// library keeps free, so that every call converts its whole piece: a call
// that stopped early would end ISO-2022-JP output in ASCII in mid-line and
// write ESC ( B ESC $ B where the next call goes on.
constexpr std::size_t ReturnToAscii = 3; // the final ESC ( B
constexpr std::size_t Reserve = CharsetStream::OutputReserve + ReturnToAscii + 1; // and the zero
constexpr std::size_t MostInFactor = 2;   // ISO-2022-JP katakana widened, a geta mark: 1 byte -> 2
constexpr std::size_t MostLineFactor = 2; // LF -> CR LF
constexpr std::size_t MostOutFactor = 5;  // a katakana widened after ASCII: ESC $ B x y

// Converts all of src with one converter, advancing by what each call
// consumed; the result is the number of bytes written.
template <class Stream>
std::size_t convertAll(Stream &stream, const unsigned char *src, std::size_t size,
                       unsigned char *dst, std::size_t dstSize, NelkaCharset charset) {
    std::size_t done = 0, written = 0;
    do {
        int count = 0;
        const int consumed =
            stream.Convert(src + done, static_cast<int>(size - done), dst + written,
                           static_cast<int>(dstSize - written), charset, &count);
        done += static_cast<std::size_t>(consumed);
        written += static_cast<std::size_t>(count);
    } while (done < size);
    return written;
}

} // namespace

Pipeline::Pipeline(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, LineEnd lineEnd)
    : from_(from), to_(to), kana_(kana), lineEnd_(lineEnd), lineEnds_(lineEnd),
      shiftJis_(PieceSize * MostInFactor + Reserve),
      lines_(lineEnd == LineEnd::Keep ? 0 : PieceSize * MostInFactor * MostLineFactor),
      output_(PieceSize * MostInFactor * MostLineFactor * MostOutFactor + Reserve) {
    DecideFrom(from);
    out_.EnableHankakuKana(kana_.keptOnOutput);
}

void Pipeline::DecideFrom(NelkaCharset from) {
    from_ = from;
    in_.EnableHankakuKana(kana_.widenedOnInput);
}

// Writes from shiftJis_[at] on; the result is the number of bytes written.
std::size_t Pipeline::runIn(const unsigned char *src, std::size_t size, std::size_t at) {
    return convertAll(in_, src, size, shiftJis_.data() + at, shiftJis_.size() - at, from_);
}

std::size_t Pipeline::runOut(std::size_t middle) {
    const unsigned char *shiftJis = shiftJis_.data();
    if (lineEnd_ != LineEnd::Keep) {
        middle = lineEnds_.Convert(shiftJis_.data(), middle, lines_.data());
        shiftJis = lines_.data();
    }
    return convertAll(out_, shiftJis, middle, output_.data(), output_.size(), to_);
}

// Each stretch between the ranges left out through the input converter,
// one after the other, then all of them through the output converter at
// once, as one text.
std::span<const unsigned char> Pipeline::Convert(std::span<const unsigned char> piece,
                                                 std::span<const ByteRange> leaveOut) {
    std::size_t middle = 0, from = 0;
    for (const ByteRange &range : leaveOut) {
        middle += runIn(piece.data() + from, range.start - from, middle);
        from = range.start + range.length;
    }
    middle += runIn(piece.data() + from, piece.size() - from, middle);
    return {output_.data(), runOut(middle)};
}

} // namespace tool
