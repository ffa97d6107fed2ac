#include "pipeline.h"

#include "encodings/utf8.h"
#include "text_check.h"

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

// What the stages write for a character they replace: the geta mark into
// Shift_JIS, U+FFFD into UTF-8.
constexpr std::size_t GetaSize = 2, ReplacementCharacterSize = 3;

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

Pipeline::Pipeline(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, LineEnd lineEnd,
                   bool omitReplaced)
    : from_(from), to_(to), kana_(kana), omitReplaced_(omitReplaced),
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

// Each stretch between the ranges left out through the input converter,
// one after the other, then all of them through the output converter at
// once, as one text.
std::size_t Pipeline::run(Stages &stages, std::span<const unsigned char> piece,
                          std::span<const ByteRange> leaveOut) {
    std::size_t middle = 0, from = 0;
    for (const ByteRange &range : leaveOut) {
        middle += runIn(stages, piece.data() + from, range.start - from, middle);
        from = range.start + range.length;
    }
    middle += runIn(stages, piece.data() + from, piece.size() - from, middle);
    return runOut(stages, middle);
}

// Writes from shiftJis_[at] on; the result is the number of bytes written.
std::size_t Pipeline::runIn(Stages &stages, const unsigned char *src, std::size_t size,
                            std::size_t at) {
    return std::visit(
        [&](auto &in) {
            return convertAll(in, src, size, shiftJis_.data() + at, shiftJis_.size() - at, from_);
        },
        stages.in);
}

// The Shift_JIS text with its line ends rewritten, if asked; `middle` its
// size, before and after.
const unsigned char *Pipeline::lineEnds(Stages &stages, std::size_t &middle) {
    if (lineEnd_ == LineEnd::Keep)
        return shiftJis_.data();
    middle = stages.lineEnds.Convert(shiftJis_.data(), middle, lines_.data());
    return lines_.data();
}

std::size_t Pipeline::runOut(Stages &stages, std::size_t middle) {
    const unsigned char *shiftJis = lineEnds(stages, middle);
    return std::visit(
        [&](auto &out) {
            return convertAll(out, shiftJis, middle, output_.data(), output_.size(), to_);
        },
        stages.out);
}

std::span<const unsigned char> Pipeline::Convert(std::span<const unsigned char> piece,
                                                 std::span<const ByteRange> leaveOut) {
    const std::uint64_t replacedBefore = Replacements();
    std::optional<Stages> before;
    if (replacedBefore == 0 || omitReplaced_)
        before = stages_;
    std::size_t written = run(stages_, piece, leaveOut);
    if (before && replacedBefore == 0 && Replacements() != 0) {
        const std::vector<unsigned char> output(output_.begin(), output_.begin() + written);
        findFirstReplacement(*before, piece, leaveOut);
        std::copy(output.begin(), output.end(), output_.begin());
    } else if (replacedBefore == 0 && (from_ == CharsetUtf8 || to_ == CharsetUtf8)) {
        countLines(piece);
    }
    if (omitReplaced_ && Replacements() != replacedBefore) {
        stages_ = *before;
        written = runOmittingReplaced(stages_, piece, leaveOut);
    }
    for (const unsigned char c : piece.last(std::min(piece.size(), tail_.size()))) {
        std::copy(tail_.begin() + 1, tail_.end(), tail_.begin());
        tail_.back() = c;
    }
    offset_ += piece.size();
    return {output_.data(), written};
}

void Pipeline::countLines(std::span<const unsigned char> piece) {
    // A CR counts at the byte after it, which may be the LF of a CR LF.
    for (const unsigned char c : piece) {
        lineEnds_ += afterCr_ || c == '\n';
        afterCr_ = c == '\r';
    }
}

namespace {

int pendingOf(const auto &stages, NelkaCharset from) {
    return std::visit(
               [&](const auto &in) {
                   if constexpr (requires { in.PendingInputBytes(from); })
                       return in.PendingInputBytes(from);
                   else
                       return in.PendingInputBytes();
               },
               stages.in) +
           std::visit([](const auto &out) { return out.PendingInputBytes(); }, stages.out);
}

} // namespace

// The piece again a byte at a time, each byte through the input converter
// and then each byte of its output through the output converter, dropping
// what each call wrote for the replacements it made: they come first, a
// geta mark each from UTF-8 input, a U+FFFD each into UTF-8, before the
// character of a byte that the replaced one did not take.
std::size_t Pipeline::runOmittingReplaced(Stages &stages, std::span<const unsigned char> piece,
                                          std::span<const ByteRange> leaveOut) {
    auto leftOut = [&, next = leaveOut.begin()](std::size_t i) mutable {
        while (next != leaveOut.end() && next->start + next->length <= i)
            ++next;
        return next != leaveOut.end() && next->start <= i;
    };
    std::size_t middle = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (leftOut(i))
            continue;
        const std::uint64_t replaced = replacementsOf(stages.in);
        const std::size_t written = runIn(stages, piece.data() + i, 1, middle);
        const std::size_t dropped =
            static_cast<std::size_t>(replacementsOf(stages.in) - replaced) * GetaSize;
        std::copy(shiftJis_.begin() + static_cast<std::ptrdiff_t>(middle + dropped),
                  shiftJis_.begin() + static_cast<std::ptrdiff_t>(middle + written),
                  shiftJis_.begin() + static_cast<std::ptrdiff_t>(middle));
        middle += written - dropped;
    }
    auto *const out = std::get_if<CharsetStreamUtf8Out>(&stages.out);
    if (out == nullptr) // no replacements
        return runOut(stages, middle);
    const unsigned char *shiftJis = lineEnds(stages, middle);
    std::size_t written = 0;
    for (std::size_t i = 0; i < middle; ++i) {
        const std::uint64_t replaced = out->ReplacementCount();
        const std::size_t count = convertAll(*out, shiftJis + i, 1, output_.data() + written,
                                             output_.size() - written, to_);
        const std::size_t dropped =
            static_cast<std::size_t>(out->ReplacementCount() - replaced) * ReplacementCharacterSize;
        std::copy(output_.begin() + static_cast<std::ptrdiff_t>(written + dropped),
                  output_.begin() + static_cast<std::ptrdiff_t>(written + count),
                  output_.begin() + static_cast<std::ptrdiff_t>(written));
        written += count - dropped;
    }
    return written;
}

// Runs the piece again a byte at a time from the stages as they were before
// it, until the first replacement shows. The character it belongs to began
// where the bytes then held began (a held Shift_JIS lead byte came from one
// input byte, whatever the input's charset), and takes in the last byte
// unless that byte was held, or written after the replacement, or replaced
// on its own: it then starts the next character.
void Pipeline::findFirstReplacement(Stages stages, std::span<const unsigned char> piece,
                                    std::span<const ByteRange> leaveOut) {
    auto range = leaveOut.begin();
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (range != leaveOut.end() && i >= range->start) {
            if (i + 1 == range->start + range->length)
                ++range;
            countLines(piece.subspan(i, 1));
            continue;
        }
        const int held = pendingOf(stages, from_);
        const std::size_t middle = runIn(stages, piece.data() + i, 1);
        if (const std::uint64_t count = replacementsOf(stages.in); count != 0) {
            describe(piece, i, held, true,
                     pendingOf(stages, from_) == 0 && count == 1 && middle == GetaSize);
            return;
        }
        const std::size_t written = runOut(stages, middle);
        if (const std::uint64_t count = replacementsOf(stages.out); count != 0) {
            describe(piece, i, held, false,
                     pendingOf(stages, from_) == 0 && count == 1 &&
                         written == ReplacementCharacterSize);
            return;
        }
        countLines(piece.subspan(i, 1));
    }
}

void Pipeline::describe(std::span<const unsigned char> piece, std::size_t at, int held,
                        bool inStage, bool withLast) {
    Replacement &r = firstReplacement_;
    const std::size_t heldBytes = static_cast<std::size_t>(held);
    r.offset = offset_ + at - heldBytes;
    r.line = 1 + lineEnds_ + afterCr_;
    for (std::size_t k = heldBytes; k > 0 && r.length < static_cast<int>(r.bytes.size()); --k)
        r.bytes[static_cast<std::size_t>(r.length++)] =
            at >= k ? piece[at - k] : tail_[tail_.size() - (k - at)];
    if (withLast || held == 0)
        r.bytes[static_cast<std::size_t>(r.length++)] = piece[at];
    if (inStage) {
        // A well-formed sequence whose code point Shift_JIS lacks, or not.
        const int length = nelkaconv::SequenceLength(r.bytes[0]);
        bool wellFormed = length == r.length;
        for (int k = 1; wellFormed && k < r.length; ++k)
            wellFormed = nelkaconv::Continues(r.bytes[0], k, r.bytes[static_cast<std::size_t>(k)]);
        r.malformed = !wellFormed;
        r.charset = wellFormed ? CharsetShiftJis : CharsetUtf8;
    } else {
        // A Shift_JIS lead byte without a second byte is malformed; a pair,
        // or a lead byte that code page 932 gives no pair, has no code point.
        r.malformed = from_ == CharsetShiftJis && !withLast && held != 0 && !IsTrailByte(piece[at]);
        r.charset = r.malformed ? CharsetShiftJis : CharsetUtf8;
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
