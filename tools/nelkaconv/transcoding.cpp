#include "transcoding.h"

#include <algorithm>

namespace tool {

namespace {

// Room the output keeps free beyond the transcoder's reserve, so that each
// call takes a good part of its input.
constexpr std::size_t Room = 4096;

constexpr unsigned char Utf8Replacement[] = {0xEF, 0xBF, 0xBD};
constexpr unsigned char Utf16LeReplacement[] = {0xFD, 0xFF};
constexpr unsigned char Utf16BeReplacement[] = {0xFF, 0xFD};
// The geta mark.
constexpr unsigned char ShiftJisGeta[] = {0x81, 0xAC};
constexpr unsigned char EucJpGeta[] = {0xA2, 0xAE};
constexpr unsigned char Iso2022jpGeta[] = {0x22, 0x2E};
constexpr unsigned char Esc = 0x1B;

std::span<const unsigned char> replacementIn(NelkaEncoding to) {
    switch (to) {
    case EncodingShiftJis:
    case EncodingShiftJisJis:
        return ShiftJisGeta;
    case EncodingEucJp:
    case EncodingEucJpJis:
        return EucJpGeta;
    case EncodingIso2022jp:
    case EncodingIso2022jpJis:
    case EncodingIso2022jp1:
        return Iso2022jpGeta;
    case EncodingUtf8:
        return Utf8Replacement;
    case EncodingUtf16BE:
        return Utf16BeReplacement;
    default:
        return Utf16LeReplacement;
    }
}

bool isIso2022jp(NelkaEncoding e) {
    return e == EncodingIso2022jp || e == EncodingIso2022jpJis || e == EncodingIso2022jp1;
}

LineEnds lineEndsFor(LineEnd lineEnd, NelkaEncoding to) {
    return IsUtf16(to) ? LineEnds(lineEnd, 2, to == EncodingUtf16BE) : LineEnds(lineEnd);
}

LineCount lineCountFor(NelkaEncoding from) {
    return IsUtf16(from) ? LineCount(2, from == EncodingUtf16BE) : LineCount(1, false);
}

} // namespace

bool IsUtf16(NelkaEncoding encoding) {
    return encoding == EncodingUtf16LE || encoding == EncodingUtf16BE || encoding == EncodingUtf16;
}

void LineCount::Add(std::span<const unsigned char> bytes) {
    for (const unsigned char b : bytes) {
        unsigned unit = b;
        if (width_ == 2) {
            halfUnit_ = !halfUnit_;
            if (halfUnit_) {
                first_ = b;
                continue;
            }
            unit = bigEndian_ ? (first_ << 8 | b) : (b << 8 | first_);
        }
        // A CR counts at the unit after it, which may be the LF of a CR LF.
        ends_ += afterCr_ || unit == '\n';
        afterCr_ = unit == '\r';
    }
}

Transcoding::Transcoding(NelkaEncoding from, NelkaEncoding to, int options, LineEnd lineEnd,
                         bool omitReplaced)
    : from_(from), to_(to), options_(options), omitReplaced_(omitReplaced),
      transcoder_(from, to, options), lines_(lineCountFor(from)),
      lineEnds_(lineEndsFor(lineEnd, to)), lineEnd_(lineEnd), replacement_(replacementIn(to)),
      output_(Room + CharsetTranscoder::OutputReserve) {}

void Transcoding::Continue(std::uint64_t start, const LineCount &lines) {
    base_ = offset_ = start;
    lines_ = lines;
}

void Transcoding::DecideFrom(NelkaEncoding from) {
    carried_ += countOf(transcoder_);
    // The object before may have written UTF-16's byte order mark already.
    const NelkaEncoding to = to_ == EncodingUtf16 && offset_ > base_ ? EncodingUtf16LE : to_;
    transcoder_ = CharsetTranscoder(from, to, options_);
    base_ = offset_;
    from_ = from;
    // UTF-16 is decided at the start only, by its byte order mark.
    if (IsUtf16(from))
        lines_ = lineCountFor(from);
}

void Transcoding::Skip(std::span<const unsigned char> bytes) {
    remember(bytes);
    offset_ += bytes.size();
    base_ = offset_;
}

std::uint64_t Transcoding::countOf(const CharsetTranscoder &t) const {
    NelkaProblems problems;
    t.GetProblems(&problems);
    return std::uint64_t{problems.malformed} + problems.unmappable;
}

std::uint64_t Transcoding::Problems() const {
    return carried_ + countOf(transcoder_);
}

// Converts all of src, writing from output_[at] on; the result is the number
// of bytes written.
std::size_t Transcoding::run(CharsetTranscoder &t, const unsigned char *src, std::size_t size,
                             std::size_t at) {
    std::size_t done = 0, written = 0;
    while (done < size && !t.Stopped()) {
        if (output_.size() - at - written < Room + CharsetTranscoder::OutputReserve)
            output_.resize(output_.size() * 2 + Room);
        int count = 0;
        const int consumed =
            t.Convert(src + done, static_cast<int>(size - done), output_.data() + at + written,
                      static_cast<int>(output_.size() - at - written), &count);
        done += static_cast<std::size_t>(consumed);
        written += static_cast<std::size_t>(count);
    }
    return written;
}

// Where the marks for a problem start in the bytes one input byte made:
// first, but for ISO-2022-JP output, which may escape to JIS X 0208 for them
// and may first write a half-width katakana that waited for a sound mark;
// `size` when there is none. `twoByte` says whether ISO-2022-JP output is
// in a two-byte set before these bytes, and becomes whether it is after.
std::size_t Transcoding::replacementStart(const unsigned char *out, std::size_t size,
                                          bool &twoByte) const {
    if (!isIso2022jp(to_))
        return 0;
    std::size_t found = size;
    for (std::size_t i = 0; i < size;) {
        if (out[i] == Esc && i + 2 < size) {
            twoByte = out[i + 1] == '$';
            i += twoByte && out[i + 2] == '(' ? 4 : 3;
        } else if (twoByte && i + 1 < size) {
            if (found == size && out[i] == Iso2022jpGeta[0] && out[i + 1] == Iso2022jpGeta[1])
                found = i;
            i += 2;
        } else {
            ++i;
        }
    }
    return found;
}

// Whether `count` bytes from `at` on, in the bytes one input byte made,
// are `marks` marks.
bool Transcoding::marksAt(const unsigned char *out, std::size_t at, std::size_t count,
                          std::uint64_t marks) const {
    const std::size_t size = replacement_.size();
    if (count < at || count - at < marks * size)
        return false;
    for (std::uint64_t k = 0; k < marks; ++k)
        if (!std::equal(replacement_.begin(), replacement_.end(), out + at + k * size))
            return false;
    return true;
}

// The piece again a byte at a time, dropping what each byte's call wrote
// for the problems it met: their marks, before the character of a byte that
// a malformed unit did not take.
std::size_t Transcoding::runByBytes(CharsetTranscoder &t, std::span<const unsigned char> piece,
                                    bool &twoByte) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const std::uint64_t before = countOf(t);
        std::size_t count = run(t, piece.data() + i, 1, written);
        const std::uint64_t met = countOf(t) - before;
        unsigned char *const out = output_.data() + written;
        const std::size_t at = replacementStart(out, count, twoByte);
        if (met != 0 && marksAt(out, at, count, met)) {
            const std::size_t marks = static_cast<std::size_t>(met) * replacement_.size();
            std::copy(out + at + marks, out + count, out + at);
            count -= marks;
        }
        written += count;
    }
    return written;
}

void Transcoding::remember(std::span<const unsigned char> piece) {
    constexpr std::size_t Kept = sizeof TranscodingProblem::bytes;
    tail_.insert(tail_.end(), piece.end() - std::min(piece.size(), Kept), piece.end());
    if (tail_.size() > Kept)
        tail_.erase(tail_.begin(), tail_.end() - Kept);
}

// The first problem, met by `t` at the piece's byte `end` (its size: at
// Finish): where it began, its bytes, and its line.
void Transcoding::describe(const CharsetTranscoder &t, std::span<const unsigned char> piece,
                           std::size_t end) {
    NelkaProblems problems;
    t.GetProblems(&problems);
    const bool malformed =
        problems.malformed != 0 &&
        (problems.unmappable == 0 || problems.firstMalformed <= problems.firstUnmappable);
    first_.malformed = malformed;
    first_.offset = base_ + static_cast<std::uint64_t>(malformed ? problems.firstMalformed
                                                                 : problems.firstUnmappable);
    const std::uint64_t stop = offset_ + end;
    for (std::uint64_t at = first_.offset; at < stop && first_.length < 12; ++at)
        first_.bytes[static_cast<std::size_t>(first_.length++)] =
            at >= offset_ ? piece[static_cast<std::size_t>(at - offset_)]
                          : tail_[tail_.size() - static_cast<std::size_t>(offset_ - at)];
    if (first_.offset > offset_)
        lines_.Add(piece.first(static_cast<std::size_t>(first_.offset - offset_)));
    first_.line = lines_.Lines();
}

std::span<const unsigned char> Transcoding::Convert(std::span<const unsigned char> piece) {
    const CharsetTranscoder before = transcoder_;
    const bool twoByteBefore = twoByteOut_;
    const std::uint64_t problemsBefore = Problems();
    std::size_t written = run(transcoder_, piece.data(), piece.size(), 0);
    replacementStart(output_.data(), written, twoByteOut_);
    if (Problems() != problemsBefore && (omitReplaced_ || problemsBefore == 0)) {
        const std::vector<unsigned char> output(output_.begin(), output_.begin() + written);
        if (problemsBefore == 0) {
            // Again from the object as it was, until the problem shows.
            CharsetTranscoder again = before;
            bool twoByte = twoByteBefore;
            const std::uint64_t carriedBefore = countOf(again);
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const std::size_t count = run(again, piece.data() + i, 1, written);
                const unsigned char *const out = output_.data() + written;
                const std::size_t at = replacementStart(out, count, twoByte);
                const std::uint64_t met = countOf(again) - carriedBefore;
                if (met == 0)
                    continue;
                // The byte is part of the unit unless the call also wrote what
                // that byte made, or holds it.
                const bool takesByte = met == 1 && again.PendingInputBytes() == 0 &&
                                       count - at == replacement_.size() &&
                                       marksAt(out, at, count, 1);
                describe(again, piece, i + (takesByte ? 1 : 0));
                break;
            }
        }
        if (omitReplaced_) {
            transcoder_ = before;
            twoByteOut_ = twoByteBefore;
            written = runByBytes(transcoder_, piece, twoByteOut_);
        } else {
            std::copy(output.begin(), output.end(), output_.begin());
        }
    } else if (problemsBefore == 0) {
        lines_.Add(piece);
    }
    remember(piece);
    offset_ += piece.size();
    return finishOutput(written);
}

std::span<const unsigned char> Transcoding::Finish() {
    const std::uint64_t problemsBefore = Problems();
    const int held = transcoder_.PendingInputBytes();
    int count = 0;
    transcoder_.Finish(output_.data(), static_cast<int>(output_.size()), &count);
    std::size_t written = static_cast<std::size_t>(count);
    if (Problems() != problemsBefore) {
        if (problemsBefore == 0)
            describe(transcoder_, {}, 0);
        const std::size_t at = replacementStart(output_.data(), written, twoByteOut_);
        if (omitReplaced_ && held != 0 && marksAt(output_.data(), at, written, 1)) {
            std::copy(output_.begin() + static_cast<std::ptrdiff_t>(at + replacement_.size()),
                      output_.begin() + static_cast<std::ptrdiff_t>(written),
                      output_.begin() + static_cast<std::ptrdiff_t>(at));
            written -= replacement_.size();
        }
    }
    twoByteOut_ = false; // each text ends in ASCII
    return finishOutput(written);
}

// The output with its line ends rewritten, if asked.
std::span<const unsigned char> Transcoding::finishOutput(std::size_t size) {
    if (lineEnd_ == LineEnd::Keep)
        return {output_.data(), size};
    lineOutput_.resize(2 * size);
    return {lineOutput_.data(), lineEnds_.Convert(output_.data(), size, lineOutput_.data())};
}

} // namespace tool
