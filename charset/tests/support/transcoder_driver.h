// A CharsetTranscoder and its reference composition (transcoder_reference.h)
// driven alike, for the tests and the fuzz target. Every input and output is
// in a heap buffer of its exact size, with canary bytes after dstSize; each
// call is checked against the calling contract, and the first thing that
// differs from the reference (consumed count, output, pending bytes,
// problems, Stopped) comes back as a message, empty when all agree.
#ifndef NELKACONV_TESTS_SUPPORT_TRANSCODER_DRIVER_H
#define NELKACONV_TESTS_SUPPORT_TRANSCODER_DRIVER_H

#include "nelkaconv.h"
#include "tests/hex.h"
#include "tests/support/stream_probe.h"
#include "tests/support/transcoder_reference.h"

#include <algorithm>
#include <string>
#include <vector>

namespace transcoding {

using harness::Bytes;

constexpr int CanaryBytes = 16;

// A buffer that takes any call's output whole: room for the worst growth of
// every pair, what an earlier call held, and the reserve.
inline int AmpleSize(int srcLen) {
    return 5 * srcLen + 64;
}

// A short name of each encoding for messages and test names, apart from
// EncodingName, which is under test elsewhere.
inline const char *NameOf(NelkaEncoding e) {
    static const char *const names[] = {"ShiftJis", "EucJp",        "Iso2022jp",  "ShiftJisJis",
                                        "EucJpJis", "Iso2022jpJis", "Iso2022jp1", "Utf8",
                                        "Utf16LE",  "Utf16BE",      "Utf16"};
    return e >= EncodingShiftJis && e <= EncodingUtf16 ? names[e] : "Unknown";
}

inline std::string Describe(NelkaEncoding from, NelkaEncoding to, int options) {
    return std::string(NameOf(from)) + " to " + NameOf(to) + ", options " + std::to_string(options);
}

// One Convert (or, with finish, one Finish) on the library's object; broken
// names a broken promise of the contract.
struct Called {
    int consumed = 0;
    Bytes output;
    std::string broken;
};

inline Called CallLibrary(CharsetTranscoder &t, const Bytes &piece, int dstSize,
                          bool finish = false) {
    Called called;
    const std::vector<unsigned char> src(piece.begin(), piece.end());
    std::vector<unsigned char> dst(static_cast<std::size_t>(std::max(dstSize, 0) + CanaryBytes),
                                   probe::Unwritten);
    const int srcLen = static_cast<int>(piece.size());
    const bool wasStopped = t.Stopped();
    int written = -7;
    if (finish) {
        if (!t.Finish(dst.data(), dstSize, &written))
            called.broken = "Finish refused a buffer of OutputReserve bytes or more";
    } else {
        called.consumed =
            t.Convert(src.empty() ? nullptr : src.data(), srcLen, dst.data(), dstSize, &written);
    }
    for (std::size_t i = static_cast<std::size_t>(dstSize); i < dst.size(); ++i)
        if (dst[i] != probe::Unwritten)
            called.broken = "wrote past dstSize";
    if (called.consumed < 0 || called.consumed > srcLen)
        called.broken =
            "consumed " + std::to_string(called.consumed) + " of " + std::to_string(srcLen);
    else if (written < 0 || written >= dstSize || dst[static_cast<std::size_t>(written)] != 0)
        called.broken = "no terminating zero at written (" + std::to_string(written) + ")";
    else if (!finish && srcLen > 0 && called.consumed == 0 && written == 0 && !t.Stopped())
        called.broken = "no progress";
    else if (!finish && wasStopped && (called.consumed != 0 || written != 0))
        called.broken = "a stopped object converted";
    if (called.broken.empty())
        called.output.assign(dst.begin(), dst.begin() + written);
    return called;
}

// The state after a call, on either side, as one line.
inline std::string StateOf(const CharsetTranscoder &t) {
    NelkaProblems p{};
    t.GetProblems(&p);
    return "pending " + std::to_string(t.Stopped() ? 0 : t.PendingInputBytes()) + ", malformed " +
           std::to_string(p.malformed) + " first at " + std::to_string(p.firstMalformed) +
           ", unmappable " + std::to_string(p.unmappable) + " first at " +
           std::to_string(p.firstUnmappable) + ", stopped " + std::to_string(t.Stopped());
}

inline std::string StateOf(const ReferenceTranscoder &r) {
    const ref::Problems &p = r.Problems();
    return "pending " + std::to_string(r.Stopped() ? 0 : r.Pending()) + ", malformed " +
           std::to_string(p.malformed) + " first at " + std::to_string(p.firstMalformed) +
           ", unmappable " + std::to_string(p.unmappable) + " first at " +
           std::to_string(p.firstUnmappable) + ", stopped " + std::to_string(r.Stopped());
}

inline std::string Differs(const char *what, const Bytes &ours, const Bytes &theirs) {
    return std::string(what) + ": " + harness::hex(ours, 64) + ", the reference " +
           harness::hex(theirs, 64);
}

// The text in the given pieces, each call with room for all its output, and
// then Finish (a piece of EndOfText is a Finish between texts): every call's
// result, output and state equal the reference's.
constexpr int EndOfText = -1;

inline std::string CompareCalls(NelkaEncoding from, NelkaEncoding to, int options,
                                const Bytes &text, const std::vector<int> &pieces) {
    CharsetTranscoder t(from, to, options);
    ReferenceTranscoder r(from, to, options);
    std::size_t at = 0;
    for (std::size_t call = 0; call <= pieces.size(); ++call) {
        const bool finish = call == pieces.size() || pieces[call] == EndOfText;
        const Bytes piece =
            finish ? Bytes() : text.substr(at, static_cast<std::size_t>(pieces[call]));
        const std::string where = Describe(from, to, options) + ", " +
                                  (finish ? "Finish" : "call at " + std::to_string(at)) +
                                  ", text " + harness::hex(text, 1000) + ": ";
        const Called ours = CallLibrary(
            t, piece, finish ? t.OutputReserve + 64 : AmpleSize(static_cast<int>(piece.size())),
            finish);
        if (!ours.broken.empty())
            return where + ours.broken;
        Bytes theirs;
        int consumed = 0;
        if (finish)
            r.Finish(theirs);
        else
            consumed = r.Convert(reinterpret_cast<const unsigned char *>(piece.data()),
                                 static_cast<int>(piece.size()), theirs);
        if (ours.consumed != consumed)
            return where + "consumed " + std::to_string(ours.consumed) + ", the reference " +
                   std::to_string(consumed);
        if (ours.output != theirs)
            return where + Differs("output", ours.output, theirs);
        if (StateOf(t) != StateOf(r))
            return where + StateOf(t) + "; the reference " + StateOf(r);
        at += piece.size();
    }
    return {};
}

inline std::string CompareWhole(NelkaEncoding from, NelkaEncoding to, int options,
                                const Bytes &text) {
    return CompareCalls(from, to, options, text, {static_cast<int>(text.size())});
}

// The text in pieces, each call into a buffer of dstSize bytes from
// OutputReserve up, until the object has consumed it all (or stopped); then
// Finish into the smallest buffer. The reference takes the bytes each call
// consumed (or, where the call stopped, its whole piece, and must stop
// there too); the output joined and the state at the end equal its own.
// pieceLength(left) gives the next piece's length, 1 to left; dstSize() the
// next call's buffer.
template <class PieceLength, class DstSize>
std::string ComparePieces(NelkaEncoding from, NelkaEncoding to, int options, const Bytes &text,
                          PieceLength pieceLength, DstSize dstSize) {
    CharsetTranscoder t(from, to, options);
    ReferenceTranscoder r(from, to, options);
    Bytes output, expected;
    std::size_t at = 0;
    for (int calls = 0; at < text.size(); ++calls) {
        const auto length = static_cast<std::size_t>(pieceLength(text.size() - at));
        const int size = dstSize();
        const Bytes piece = text.substr(at, length);
        const Called called = CallLibrary(t, piece, size);
        const std::string where = Describe(from, to, options) + ", call " + std::to_string(calls) +
                                  " at " + std::to_string(at) + ", dstSize " +
                                  std::to_string(size) + ", text " + harness::hex(text, 1000) +
                                  ": ";
        if (!called.broken.empty())
            return where + called.broken;
        const Bytes taken = t.Stopped() ? piece : piece.substr(0, called.consumed);
        const int consumed = r.Convert(reinterpret_cast<const unsigned char *>(taken.data()),
                                       static_cast<int>(taken.size()), expected);
        if (consumed != called.consumed || r.Stopped() != t.Stopped())
            return where + "consumed " + std::to_string(called.consumed) + ", stopped " +
                   std::to_string(t.Stopped()) + "; the reference " + std::to_string(consumed) +
                   ", " + std::to_string(r.Stopped());
        output += called.output;
        at += static_cast<std::size_t>(called.consumed);
        if (t.Stopped())
            break;
    }
    const std::string where =
        Describe(from, to, options) + " in pieces, text " + harness::hex(text, 1000) + ": ";
    if (StateOf(t) != StateOf(r))
        return where + StateOf(t) + "; the reference " + StateOf(r);
    const Called end = CallLibrary(t, Bytes(), CharsetTranscoder::OutputReserve, true);
    if (!end.broken.empty())
        return where + end.broken;
    output += end.output;
    r.Finish(expected);
    if (output != expected)
        return where + Differs("output", output, expected);
    return {};
}

} // namespace transcoding

#endif
