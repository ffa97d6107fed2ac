#include "convert.h"

#include "auto_detect.h"
#include "piece_reader.h"
#include "pipeline.h"
#include "report.h"
#include "text_check.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tool {

namespace {

// Where to cut what was read so that the piece ends after its last line
// end, when the input goes on: then no piece ends inside a line unless one
// line is longer than a piece, and such a line is cut where the check says
// (after an ASCII character, or else never before a sound mark).
std::size_t pieceEnd(std::span<const unsigned char> text, bool last,
                     const std::optional<TextCheck> &check) {
    if (last)
        return text.size();
    const auto lineEnd = std::find(text.rbegin(), text.rend(), '\n');
    if (lineEnd != text.rend())
        return static_cast<std::size_t>(text.rend() - lineEnd);
    if (!check)
        return EndBeforeOpenEscape(text);
    const std::size_t cut = check->LastCut(text);
    return cut != 0 ? cut : text.size();
}

} // namespace

InputOutcome ConvertInput(FILE *input, const std::string &label, Sink &output,
                          const Options &options) {
    InputOutcome result;
    PieceReader reader(input, PieceSize);
    Detection detection(options.from);
    Pipeline pipeline(detection.Charset(), options.to, options.halfWidthKana, options.lineEnd,
                      options.omitInvalid);
    std::optional<TextCheck> check;
    if (detection.Decided())
        check.emplace(detection.Charset(), options.to, options.halfWidthKana);
    std::uint64_t offset = 0;
    std::vector<ByteRange> leaveOut; // --omit-invalid
    for (auto text = reader.Peek(); !text.empty(); text = reader.Peek()) {
        if (detection.Look(text, reader.Ended())) {
            pipeline.DecideFrom(detection.Charset());
            check.emplace(detection.Charset(), options.to, options.halfWidthKana, offset);
        }
        // A byte order mark is no part of the text.
        if (offset == 0 && detection.Charset() == CharsetUtf8 && StartsWithByteOrderMark(text)) {
            pipeline.Skip(sizeof ByteOrderMark);
            reader.Consume(sizeof ByteOrderMark);
            offset = sizeof ByteOrderMark;
            continue;
        }
        const auto piece = text.first(pieceEnd(text, reader.Ended(), check));
        leaveOut.clear();
        if (check && options.omitInvalid)
            check->Check(piece, leaveOut);
        else if (check)
            check->Check(piece);
        if (!output.Write(pipeline.Convert(piece, leaveOut))) {
            result.writeFailed = true;
            return result;
        }
        reader.Consume(piece.size());
        offset += piece.size();
    }
    if (reader.Failed()) {
        Complain("reading " + label, reader.Error());
        result.readFailed = true;
    }
    if (check)
        result.problems = ReportProblems(label, *check, detection.Charset(), options.to);
    result.problems =
        ReportReplacements(label, pipeline.Replacements(), pipeline.FirstReplacement()) ||
        result.problems;
    if (const int held = pipeline.PendingUtf8Bytes())
        result.problems =
            ReportCut(label, held, offset - static_cast<std::uint64_t>(held)) || result.problems;
    return result;
}

bool DetectInput(FILE *input, const std::string &label, NelkaCharset &charset) {
    PieceReader reader(input, PieceSize);
    Detection detection(std::nullopt);
    for (auto text = reader.Peek(); !text.empty() && !detection.Decided(); text = reader.Peek()) {
        detection.Look(text, reader.Ended());
        reader.Consume(reader.Ended() ? text.size() : EndBeforeOpenEscape(text));
    }
    charset = detection.Charset();
    if (reader.Failed()) {
        Complain("reading " + label, reader.Error());
        return false;
    }
    return true;
}

} // namespace tool
