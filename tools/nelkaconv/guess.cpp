/*
 * Decides an input's encoding and gathers the kinds of line end in its whole text. GuessInput
 * peeks at a piece, lets the detection look at it, cuts it where no line end or unit is split, has
 * the library find its line ends and consumes just that much, so the rest is left for the next
 * piece. Name and Notes then put the result into words.
 */
#include "guess.h"

#include "charset_arguments.h"
#include "piece_reader.h"
#include "pipeline.h"
#include "report.h"
#include "transcoding.h"

#include <algorithm>
#include <vector>

namespace tool {

namespace {

constexpr unsigned char Utf16LeMark[] = {0xFF, 0xFE};
constexpr unsigned char Utf16BeMark[] = {0xFE, 0xFF};

// Where a piece may end with no line end cut and, in UTF-16, no unit.
std::size_t lineEndsEnd(std::span<const unsigned char> text, bool last, int width) {
    if (last)
        return text.size();
    // An odd byte at the end of UTF-16 text waits for its other half: 7 bytes with width 2 give 6.
    std::size_t end = text.size() - text.size() % static_cast<std::size_t>(width);
    // A CR at the end may be the first half of a CR LF.
    const std::size_t w = static_cast<std::size_t>(width);
    // The byte order is not known here, so either byte of the last unit counts as a CR. A unit
    // such as U+0D41 is then held back too, which only moves it to the next piece.
    if (end >= w && (text[end - w] == '\r' || text[end - 1] == '\r'))
        end -= w;
    // Zero would consume nothing and leave the loop in GuessInput at the same place.
    return end != 0 ? end : text.size();
}

} // namespace

const char *Guess::Name() const {
    return detection.Decided() ? CharsetName(detection.Encoding()) : "undetermined";
}

std::string Guess::Notes() const {
    std::string notes = detection.ByteOrderMarkLength() != 0 ? " (BOM)" : "";
    const bool lf = lineEnds & LineEndLf, crLf = lineEnds & LineEndCrLf, cr = lineEnds & LineEndCr;
    if (lf + crLf + cr > 1)
        notes += " (MIXED NL)";
    else if (lf || crLf || cr)
        notes += lf ? " (LF)" : crLf ? " (CRLF)" : " (CR)";
    return notes;
}

bool GuessInput(FILE *input, const std::string &label, Guess &guess) {
    PieceReader reader(input, PieceSize);
    // The library reads UTF-16 line ends only behind a byte order mark:
    // each later piece is given one.
    std::vector<unsigned char> marked;
    bool atStart = true;
    for (auto text = reader.Peek(); !text.empty(); text = reader.Peek(), atStart = false) {
        guess.detection.Look(text, reader.Ended());
        const NelkaEncoding encoding = guess.detection.Encoding();
        const bool utf16 = guess.detection.Decided() && IsUtf16(encoding);
        std::size_t size = lineEndsEnd(text, reader.Ended(), utf16 ? 2 : 1);
        if (!guess.detection.Decided())
            size = std::min(size, EndBeforeOpenEscape(text));
        if (size == 0)
            size = text.size();
        std::span<const unsigned char> counted = text.first(size);
        if (utf16 && !atStart) {
            const auto &mark = encoding == EncodingUtf16BE ? Utf16BeMark : Utf16LeMark;
            marked.assign(std::begin(mark), std::end(mark));
            marked.insert(marked.end(), counted.begin(), counted.end());
            counted = marked;
        }
        NelkaDetection found;
        DetectEncoding(counted.data(), static_cast<int>(counted.size()), reader.Ended(), &found);
        guess.lineEnds |= found.lineEnds;
        reader.Consume(size);
    }
    // An empty piece ends the loop both at the end of the input and after a read error; Failed
    // tells them apart.
    if (reader.Failed()) {
        Complain("reading " + label, reader.Error());
        return false;
    }
    return true;
}

} // namespace tool
