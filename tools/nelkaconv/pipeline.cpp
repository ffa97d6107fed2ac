#include "pipeline.h"

#include <algorithm>
#include <optional>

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

template <class Variant> std::uint64_t replacementsOf(const Variant &stage) {
    return std::visit(
        [](const auto &stream) -> std::uint64_t {
            if constexpr (requires { stream.ReplacementCount(); })
                return stream.ReplacementCount();
            else
                return 0;
        },
        stage);
}

std::uint64_t replacementsOf(const auto &in, const auto &out) {
    return replacementsOf(in) + replacementsOf(out);
}

} // namespace

Pipeline::Pipeline(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, LineEnd lineEnd)
    : from_(from), to_(to), kana_(kana),
      lineEnd_(lineEnd), stages_{CharsetStreamIn(), LineEnds(lineEnd), CharsetStreamOut()},
      shiftJis_(PieceSize * MostInFactor + Reserve),
      lines_(lineEnd == LineEnd::Keep ? 0 : PieceSize * MostInFactor * MostLineFactor),
      output_(PieceSize * MostInFactor * MostLineFactor * MostOutFactor + Reserve) {
    DecideFrom(from);
    if (to == CharsetUtf8)
        stages_.out = CharsetStreamUtf8Out();
    std::visit([&](auto &stream) { stream.EnableHankakuKana(kana_.keptOnOutput); }, stages_.out);
}

void Pipeline::DecideFrom(NelkaCharset from) {
    from_ = from;
    if (from == CharsetUtf8)
        stages_.in = CharsetStreamUtf8In();
    std::visit([&](auto &stream) { stream.EnableHankakuKana(kana_.widenedOnInput); }, stages_.in);
}

std::size_t Pipeline::run(Stages &stages, const unsigned char *src, std::size_t size) {
    std::size_t middle = std::visit(
        [&](auto &in) {
            return convertAll(in, src, size, shiftJis_.data(), shiftJis_.size(), from_);
        },
        stages.in);
    const unsigned char *shiftJis = shiftJis_.data();
    if (lineEnd_ != LineEnd::Keep) {
        middle = stages.lineEnds.Convert(shiftJis, middle, lines_.data());
        shiftJis = lines_.data();
    }
    return std::visit(
        [&](auto &out) {
            return convertAll(out, shiftJis, middle, output_.data(), output_.size(), to_);
        },
        stages.out);
}

std::span<const unsigned char> Pipeline::Convert(std::span<const unsigned char> piece) {
    std::optional<Stages> before;
    if (Replacements() == 0)
        before = stages_;
    const std::size_t written = run(stages_, piece.data(), piece.size());
    if (before && Replacements() != 0) {
        const std::vector<unsigned char> output(output_.begin(), output_.begin() + written);
        findFirstReplacement(*before, piece);
        std::copy(output.begin(), output.end(), output_.begin());
    }
    offset_ += piece.size();
    return {output_.data(), written};
}

// Runs the piece again a byte at a time from the stages as they were before
// it, until the first replacement shows. The character it belongs to began
// where the bytes then held began: a held Shift_JIS lead byte came from one
// input byte, whatever the input's charset.
void Pipeline::findFirstReplacement(Stages stages, std::span<const unsigned char> piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const int held =
            std::visit(
                [&](const auto &in) {
                    if constexpr (requires { in.PendingInputBytes(from_); })
                        return in.PendingInputBytes(from_);
                    else
                        return in.PendingInputBytes();
                },
                stages.in) +
            std::visit([](const auto &out) { return out.PendingInputBytes(); }, stages.out);
        run(stages, piece.data() + i, 1);
        if (replacementsOf(stages.in, stages.out) != 0) {
            firstReplacement_ = offset_ + i - static_cast<std::uint64_t>(held);
            return;
        }
    }
}

std::uint64_t Pipeline::Replacements() const {
    return replacementsOf(stages_.in, stages_.out);
}

int Pipeline::PendingUtf8Bytes() const {
    if (const auto *in = std::get_if<CharsetStreamUtf8In>(&stages_.in))
        return in->PendingInputBytes();
    return 0;
}

} // namespace tool
