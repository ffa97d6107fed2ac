#include "guess.h"

#include "auto_detect.h"
#include "piece_reader.h"
#include "pipeline.h"
#include "report.h"

#include <cerrno>

namespace tool {

std::string Guess::Notes() const {
    std::string notes = byteOrderMark ? " (BOM)" : "";
    if (lf + crLf + cr > 1)
        notes += " (MIXED NL)";
    else if (lf || crLf || cr)
        notes += lf ? " (LF)" : crLf ? " (CRLF)" : " (CR)";
    return notes;
}

bool GuessInput(FILE *input, const std::string &label, Guess &guess) {
    PieceReader reader(input, PieceSize);
    Detection detection(std::nullopt);
    bool atStart = true, afterCr = false;
    for (auto text = reader.Peek(); !text.empty(); text = reader.Peek()) {
        if (atStart)
            guess.byteOrderMark = StartsWithByteOrderMark(text);
        atStart = false;
        detection.Look(text, reader.Ended());
        const std::size_t size = reader.Ended() ? text.size() : EndBeforeOpenEscape(text);
        // No byte of a character in these charsets is a CR or an LF.
        for (const unsigned char c : text.first(size)) {
            if (c == '\n') {
                (afterCr ? guess.crLf : guess.lf) = true;
            } else if (afterCr) {
                guess.cr = true;
            }
            afterCr = c == '\r';
        }
        reader.Consume(size);
    }
    guess.cr = guess.cr || afterCr;
    guess.charset = detection.Charset();
    if (reader.Failed()) {
        Complain("reading " + label, errno);
        return false;
    }
    return true;
}

} // namespace tool
