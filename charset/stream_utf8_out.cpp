// Shift_JIS to UTF-8.
#include "blocks.h"
#include "converters.h"
#include "cp932.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "utf8.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace nelkaconv {

namespace {

// The most a step writes: a character of code page 932, or U+FFFD, in UTF-8.
constexpr int MostPerStep = 3;

// The code page's characters in their UTF-8 form, for the runs: three bytes
// stored at once, of which `length` count (a character of two bytes leaves
// its third for the next write to overwrite, which the step's room holds).
// Made from the code-point tables at compile time; length 0 where a pair is
// none.
struct Utf8Form {
    std::array<unsigned char, 3> bytes;
    unsigned char length;
};

constexpr Utf8Form formOf(char32_t cp) {
    unsigned char bytes[3] = {};
    const int length = PutUtf8(cp, bytes);
    return {{bytes[0], bytes[1], bytes[2]}, static_cast<unsigned char>(length)};
}

inline constexpr auto PairForms = [] {
    std::array<std::array<Utf8Form, 256>, Cp932LeadBytes> forms{};
    for (int row = 0; row < Cp932LeadBytes; ++row)
        for (int trail = 0; trail < 256; ++trail)
            if (const char32_t cp = Cp932Pairs[row][trail]; cp != 0)
                forms[row][trail] = formOf(cp);
    return forms;
}();

inline constexpr auto SingleForms = [] {
    std::array<Utf8Form, 256> forms{};
    for (int b = 0; b < 256; ++b)
        forms[b] = formOf(Cp932Singles[b]);
    return forms;
}();

inline unsigned char *putForm(const Utf8Form &form, unsigned char *o) {
    std::memcpy(o, form.bytes.data(), form.bytes.size());
    return o + form.length;
}

// Sjis2Utf8's steps from src[i] on while they start before their end, with
// nothing pending, none of them tested: the caller chose the ends so that
// every test would pass. Returns where the steps stopped.
NELKACONV_RUN int sjis2Utf8Run(const unsigned char *src, int i, Output::RunEnd end, Output &out,
                               unsigned int &replaced) {
    unsigned char *o = out.Cursor();
    while (i < end.steps) {
        const unsigned char c = src[i];
        if (c < 0x80) {
            i = CopyAscii(src, i, end.steps, o);
        } else if (IsLeadByte(c)) {
            if (i >= end.pairs)
                break;
            do {
                const Utf8Form &form = PairForms[RowOf(src[i])][src[i + 1]];
                if (form.length != 0) {
                    o = putForm(form, o);
                    i += 2;
                } else {
                    o += PutUtf8(ReplacementCharacter, o);
                    ++replaced;
                    ++i; // the byte after it starts the next step
                }
            } while (i < end.pairs && IsLeadByte(src[i]));
        } else {
            do
                o = putForm(SingleForms[src[i++]], o);
            while (i < end.steps && src[i] >= 0x80 && !IsLeadByte(src[i]));
        }
    }
    out.MoveTo(o);
    return i;
}

} // namespace

// Tested before every character. A lead byte waits in state for the byte
// after it, which completes the pair without a test. When the two form no
// character, the lead byte alone becomes U+FFFD, written after the test of
// the byte after it, which starts the next character.
Converted Sjis2Utf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize) {
    Output out(dst, dstSize);
    const auto put = [&](char32_t cp) { out.MoveTo(out.Cursor() + PutUtf8(cp, out.Cursor())); };
    unsigned int replaced = 0;
    int i = state[PendingByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, MostPerStep) : 0;
    while (i < srcLen) {
        if (const Output::RunEnd end = out.UntestedEnds(i, srcLen, MostPerStep);
            state[PendingByte] == 0 && (IsLeadByte(src[i]) ? end.pairs > i : end.steps > i)) {
            i = sjis2Utf8Run(src, i, end, out, replaced); // takes src[i] at least
            continue;
        }
        const unsigned char c = src[i];
        const unsigned char lead = state[PendingByte];
        if (const char32_t cp = lead != 0 ? DecodePair(lead, c) : 0; cp != 0) {
            state[PendingByte] = 0;
            put(cp);
            ++i;
            continue;
        }
        if (out.Full())
            break;
        if (lead != 0) {
            state[PendingByte] = 0;
            put(ReplacementCharacter);
            ++replaced;
        }
        if (IsLeadByte(c))
            state[PendingByte] = c;
        else
            put(DecodeSingle(c));
        ++i;
    }
    AddReplacements(replacements, replaced);
    return {i, out.Finish()};
}

} // namespace nelkaconv

CharsetStreamUtf8Out::CharsetStreamUtf8Out() : replacements(0) {
    // The count follows the base class's fields; hosts allocate the objects.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t pointer = sizeof(void *);
    static_assert(offsetof(CharsetStreamUtf8Out, replacements) == pointer + 8);
    static_assert(sizeof(CharsetStreamUtf8Out) == (pointer == 4 ? 16 : 24));
#pragma GCC diagnostic pop
}

CharsetStreamUtf8Out::CharsetStreamUtf8Out(const CharsetStreamUtf8Out &other) = default;
CharsetStreamUtf8Out &CharsetStreamUtf8Out::operator=(const CharsetStreamUtf8Out &other) = default;

int CharsetStreamUtf8Out::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                  int dstSize, NelkaCharset charset) {
    return Convert(src, srcLen, dst, dstSize, charset, nullptr);
}

int CharsetStreamUtf8Out::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                  int dstSize, NelkaCharset charset, int *written) {
    const nelkaconv::Converted done =
        charset == CharsetUtf8
            ? nelkaconv::Sjis2Utf8(state, replacements, src, srcLen, dst, dstSize)
            : nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    if (written != nullptr)
        *written = done.written;
    return done.consumed;
}

int CharsetStreamUtf8Out::PendingInputBytes() const {
    return state[nelkaconv::PendingByte] != 0 ? 1 : 0;
}

unsigned int CharsetStreamUtf8Out::ReplacementCount() const {
    return replacements;
}

// A member of the exported class; Convert reaches the same conversion directly.
int CharsetStreamUtf8Out::Sjis2Utf8(const unsigned char *src, int srcLen, unsigned char *dst,
                                    int dstSize) {
    return nelkaconv::Sjis2Utf8(state, replacements, src, srcLen, dst, dstSize).consumed;
}
