#include "convert.h"

#include "auto_detect.h"
#include "charset_arguments.h"
#include "piece_reader.h"
#include "pipeline.h"
#include "report.h"
#include "text_check.h"
#include "transcoding.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tool {

namespace {

// Where to cut what was read so that the piece ends after its last line
// end, when the input goes on: then no piece ends inside a line unless one
// line is longer than a piece, and such a line is cut where the check says
// (after an ASCII character, or else never before a sound mark). The
// transcoder carries anything over a cut.
std::size_t pieceEnd(std::span<const unsigned char> text, bool last, bool decided,
                     const std::optional<TextCheck> &check) {
    if (last)
        return text.size();
    const auto lineEnd = std::find(text.rbegin(), text.rend(), '\n');
    if (lineEnd != text.rend())
        return static_cast<std::size_t>(text.rend() - lineEnd);
    if (!decided)
        return EndBeforeOpenEscape(text);
    if (!check)
        return text.size();
    const std::size_t cut = check->LastCut(text);
    return cut != 0 ? cut : text.size();
}

bool isIso2022jp(NelkaEncoding e) {
    return e == EncodingIso2022jp || e == EncodingIso2022jpJis || e == EncodingIso2022jp1;
}

// -x and --hankaku keep half-width katakana in ISO-2022-JP output.
int transcoderOptions(const Options &options) {
    return options.halfWidthKana.keptOnOutput && isIso2022jp(options.to) ? NelkaHankakuKana : 0;
}

// The byte order mark that is no part of the text: the one detection found,
// or UTF-8's when -f names UTF-8.
std::size_t byteOrderMarkOf(std::span<const unsigned char> text, const Detection &detection,
                            bool given) {
    if (!given)
        return static_cast<std::size_t>(detection.ByteOrderMarkLength());
    const bool utf8Mark =
        detection.Encoding() == EncodingUtf8 && text.size() >= sizeof ByteOrderMark &&
        std::equal(std::begin(ByteOrderMark), std::end(ByteOrderMark), text.begin());
    return utf8Mark ? sizeof ByteOrderMark : 0;
}

} // namespace

InputOutcome ConvertInput(FILE *input, const std::string &label, Sink &output,
                          const Options &options) {
    InputOutcome result;
    PieceReader reader(input, PieceSize);
    Detection detection(options.from);
    // The converters through Shift_JIS, as long as both ends are among their
    // charsets; the transcoder for every other pair.
    const std::optional<NelkaCharset> legacyTo = LegacyCharset(options.to);
    std::optional<Pipeline> pipeline;
    std::optional<Transcoding> transcoding;
    std::optional<TextCheck> check;
    const auto transcode = [&](NelkaEncoding from) {
        transcoding.emplace(from, options.to, transcoderOptions(options), options.lineEnd,
                            options.omitInvalid);
    };
    LineCount undecidedLines(1, false); // what the converters took before a decision
    if (legacyTo && (!detection.Decided() || LegacyCharset(detection.Encoding()))) {
        const NelkaCharset from =
            detection.Decided() ? *LegacyCharset(detection.Encoding()) : CharsetUndetermined;
        pipeline.emplace(from, *legacyTo, options.halfWidthKana, options.lineEnd);
        if (detection.Decided())
            check.emplace(from, *legacyTo, options.halfWidthKana);
    } else {
        transcode(detection.Encoding());
    }
    std::uint64_t offset = 0;
    std::vector<ByteRange> leaveOut; // --omit-invalid
    for (auto text = reader.Peek(); !text.empty(); text = reader.Peek()) {
        if (detection.Look(text, reader.Ended())) {
            if (detection.Binary()) {
                Complain(label + ": binary data (a NUL byte, or a control byte that no text "
                                 "holds); -f converts it all the same");
                result.binary = true;
                return result;
            }
            const NelkaEncoding from = detection.Encoding();
            const std::optional<NelkaCharset> legacy = LegacyCharset(from);
            if (pipeline && legacy) {
                pipeline->DecideFrom(*legacy);
                check.emplace(*legacy, *legacyTo, options.halfWidthKana, offset);
            } else if (pipeline) {
                // Only 7-bit text went through it, which it held none of.
                pipeline.reset();
                transcode(from);
                transcoding->Continue(offset, undecidedLines);
            } else {
                transcoding->DecideFrom(from);
            }
        }
        if (offset == 0) {
            // Only Unicode has one, and the transcoder takes every Unicode form.
            if (const std::size_t mark =
                    byteOrderMarkOf(text, detection, options.from.has_value())) {
                transcoding->Skip(text.first(mark));
                reader.Consume(mark);
                offset = mark;
                continue;
            }
        }
        const auto piece = text.first(pieceEnd(text, reader.Ended(), detection.Decided(), check));
        std::span<const unsigned char> converted;
        if (pipeline) {
            leaveOut.clear();
            if (check && options.omitInvalid)
                check->Check(piece, leaveOut);
            else if (check)
                check->Check(piece);
            converted = pipeline->Convert(piece, leaveOut);
            if (!detection.Decided())
                undecidedLines.Add(piece);
        } else {
            converted = transcoding->Convert(piece);
        }
        if (!output.Write(converted)) {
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
    if (transcoding) {
        const int held = transcoding->PendingBytes();
        if (!output.Write(transcoding->Finish())) {
            result.writeFailed = true;
            return result;
        }
        result.problems = ReportTranscoding(label, *transcoding, options.to);
        if (held != 0)
            result.problems = ReportCut(label, held, offset - static_cast<std::uint64_t>(held));
        return result;
    }
    if (check)
        result.problems = ReportProblems(
            label, *check, LegacyCharset(detection.Encoding()).value_or(CharsetShiftJis),
            *legacyTo);
    return result;
}

bool DetectInput(FILE *input, const std::string &label, Detection &detection) {
    PieceReader reader(input, PieceSize);
    for (auto text = reader.Peek(); !text.empty() && !detection.Decided(); text = reader.Peek()) {
        detection.Look(text, reader.Ended());
        reader.Consume(pieceEnd(text, reader.Ended(), false, std::nullopt));
    }
    if (reader.Failed()) {
        Complain("reading " + label, reader.Error());
        return false;
    }
    return true;
}

} // namespace tool
