/*
 * Turns the results of checking or transcoding a text into one-line messages on standard error.
 * The report functions build a sentence from a label, a count and the place and bytes of a
 * problem, and pass it to Complain, which does the printing. Their result tells the caller whether
 * there was anything to report.
 */
#include "report.h"

#include "charset_arguments.h"

#include <cstdio>
#include <cstring>

namespace tool {

namespace {

std::string plural(std::uint64_t count, const char *one, const char *more) {
    // Zero takes the plural too: 0 bytes, 1 byte, 2 bytes.
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

std::string hex(const unsigned char *bytes, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        // Room for a space, two digits and the closing zero; the bytes 0x82 0xa0 come out as "82
        // a0".
        char byte[4];
        std::snprintf(byte, sizeof byte, "%s%02x", i == 0 ? "" : " ", bytes[i]);
        text += byte;
    }
    return text;
}

} // namespace

void Complain(const std::string &what, int error) {
    std::fprintf(stderr, "nelkaconv: %s%s%s\n", what.c_str(), error ? ": " : "",
                 error ? std::strerror(error) : "");
}

bool ReportProblems(const std::string &label, const TextCheck &check, NelkaCharset from,
                    NelkaCharset to) {
    bool found = false;
    // The count joins both kinds, while the reason in brackets describes the first problem only.
    if (const std::uint64_t count = check.Malformed() + check.Unconvertible()) {
        const Problem &first = check.First();
        const std::string what =
            first.kind == Problem::Kind::Malformed ? std::string("malformed ") + CharsetName(from)
            : first.kind == Problem::Kind::Unconvertible
                ? std::string("no form in ") + CharsetName(to)
                : std::string("a sound mark lost in widening the katakana before it");
        Complain(label + ": " +
                 plural(count, "malformed or unconvertible character",
                        "malformed or unconvertible characters") +
                 "; the first at byte " + std::to_string(first.offset) + ": " +
                 hex(first.bytes, first.length) + " (" + what + ")");
        found = true;
    }
    // Tested apart from the count, so one text can get two messages. ReportCut returns true in
    // every case, so this assignment cannot undo a true set above.
    if (const int pending = check.PendingBytes())
        found = ReportCut(label, pending, check.PendingOffset());
    return found;
}

bool ReportTranscoding(const std::string &label, const Transcoding &transcoding, NelkaEncoding to) {
    const std::uint64_t count = transcoding.Problems();
    // Leaving here means FirstProblem is read only when there is one.
    if (count == 0)
        return false;
    const TranscodingProblem &first = transcoding.FirstProblem();
    Complain(label + ": " + plural(count, "character replaced", "characters replaced") +
             "; the first at byte " + std::to_string(first.offset) + ", line " +
             std::to_string(first.line) + ": " + hex(first.bytes.data(), first.length) + " (" +
             (first.malformed ? std::string("malformed ") + CharsetName(transcoding.From())
                              : std::string("no form in ") + CharsetName(to)) +
             ")");
    return true;
}

bool ReportCut(const std::string &label, int bytes, std::uint64_t offset) {
    Complain(label + ": the text ends inside a character (" +
             plural(static_cast<std::uint64_t>(bytes), "byte", "bytes") + " from byte " +
             std::to_string(offset) + ")");
    return true;
}

} // namespace tool
