// UTF-8 to Shift_JIS.
#include "blocks.h"
#include "converters.h"
#include "cp932.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "utf8.h"

#include <cstddef>

namespace nelkaconv {

namespace {

// The most a step writes: a double-byte character or the geta mark.
constexpr int MostPerStep = 2;

// Writes the Shift_JIS code of a code point, or the geta mark and a count
// when it has none. Both bytes are written either way (the second of a
// single byte is left for the next step to overwrite), which spares a branch
// that kana and kanji would take at random; the step's room holds them.
inline unsigned char *putCode(std::uint16_t code, unsigned char *o, unsigned int &replaced) {
    if (code == 0) {
        code = GetaCode;
        ++replaced;
    }
    const bool pair = code > 0xFF;
    o[0] = static_cast<unsigned char>(pair ? code >> 8 : code);
    o[1] = static_cast<unsigned char>(code);
    return o + 1 + pair;
}

// Utf82Sjis's steps from src[i] on while they start before end, with
// nothing held, none of them tested: the caller chose the end so that every
// test would pass. A step is a sequence, a maximal subpart of one, or a byte
// that starts none; a sequence that the input's end may cut is left to the
// caller. Returns where the steps stopped.
NELKACONV_RUN int utf82SjisRun(const unsigned char *src, int i, int end, int srcLen, Output &out,
                               unsigned int &replaced) {
    unsigned char *o = out.Cursor();
    while (i < end) {
        const unsigned char c = src[i];
        if (c < 0x80) {
            i = CopyAscii(src, i, end, o);
            continue;
        }
        // Three-byte sequences, all of kana and kanji, in a loop of their
        // own while they are well-formed: continuation bytes, no overlong
        // form, no surrogate.
        for (; i < end && i + 3 <= srcLen && (src[i] & 0xF0) == 0xE0; i += 3) {
            const unsigned char b1 = src[i + 1], b2 = src[i + 2];
            const char32_t cp =
                char32_t(src[i] & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | (b2 & 0x3F);
            if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80 || cp < 0x800 ||
                (cp >= 0xD800 && cp < 0xE000))
                break;
            o = putCode(EncodeCodePoint(cp), o, replaced);
        }
        if (i >= end || src[i] < 0x80)
            continue;
        const int length = SequenceLength(src[i]);
        if (i + length > srcLen)
            break;
        int valid = 1; // the maximal subpart's length
        while (valid < length && Continues(src[i], valid, src[i + valid]))
            ++valid;
        o = putCode(valid == length ? EncodeCodePoint(DecodeSequence(src + i, length)) : 0, o,
                    replaced);
        i += valid;
    }
    out.MoveTo(o);
    return i;
}

} // namespace

// Tested before every sequence. Its first bytes wait in state for the rest,
// which complete it without a test. A byte that cannot continue them ends a
// maximal subpart, which becomes one geta mark, written after the test of
// that byte, which starts the next unit.
Converted Utf82Sjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize) {
    Output out(dst, dstSize);
    unsigned int replaced = 0;
    const auto put = [&](std::uint16_t code) {
        if (code == 0) {
            code = GetaCode;
            ++replaced;
        }
        out.MoveTo(out.Cursor() + PutSjis(code, out.Cursor()));
    };
    int i = state[HeldCountByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, MostPerStep) : 0;
    while (i < srcLen) {
        if (const int end = out.UntestedEnds(i, srcLen, MostPerStep).steps;
            state[HeldCountByte] == 0 && end > i && i + SequenceLength(src[i]) <= srcLen) {
            i = utf82SjisRun(src, i, end, srcLen, out, replaced); // takes src[i] at least
            continue;
        }
        const unsigned char c = src[i];
        const int held = state[HeldCountByte];
        if (held != 0 && Continues(state[HeldBytes], held, c)) {
            ++i;
            if (held + 1 < SequenceLength(state[HeldBytes])) {
                state[HeldBytes + held] = c;
                state[HeldCountByte] = static_cast<unsigned char>(held + 1);
                continue;
            }
            unsigned char sequence[4] = {state[0], state[1], state[2], 0};
            sequence[held] = c;
            state[0] = state[1] = state[2] = state[3] = 0;
            put(EncodeCodePoint(DecodeSequence(sequence, held + 1)));
            continue;
        }
        if (out.Full())
            break;
        if (held != 0) {
            state[0] = state[1] = state[2] = state[3] = 0;
            put(0);
        }
        ++i;
        switch (SequenceLength(c)) {
        case 0:
            put(0);
            break;
        case 1:
            out.Put(c);
            break;
        default:
            state[HeldBytes] = c;
            state[HeldCountByte] = 1;
        }
    }
    AddReplacements(replacements, replaced);
    return {i, out.Finish()};
}

} // namespace nelkaconv

CharsetStreamUtf8In::CharsetStreamUtf8In() : replacements(0) {
    // The count follows the base class's fields; hosts allocate the objects.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t pointer = sizeof(void *);
    static_assert(offsetof(CharsetStreamUtf8In, replacements) == pointer + 8);
    static_assert(sizeof(CharsetStreamUtf8In) == (pointer == 4 ? 16 : 24));
#pragma GCC diagnostic pop
}

CharsetStreamUtf8In::CharsetStreamUtf8In(const CharsetStreamUtf8In &other) = default;
CharsetStreamUtf8In &CharsetStreamUtf8In::operator=(const CharsetStreamUtf8In &other) = default;

int CharsetStreamUtf8In::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                 int dstSize, NelkaCharset charset) {
    return Convert(src, srcLen, dst, dstSize, charset, nullptr);
}

int CharsetStreamUtf8In::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                 int dstSize, NelkaCharset charset, int *written) {
    const nelkaconv::Converted done =
        charset == CharsetUtf8
            ? nelkaconv::Utf82Sjis(state, replacements, src, srcLen, dst, dstSize)
            : nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    if (written != nullptr)
        *written = done.written;
    return done.consumed;
}

int CharsetStreamUtf8In::PendingInputBytes() const {
    return state[nelkaconv::HeldCountByte];
}

unsigned int CharsetStreamUtf8In::ReplacementCount() const {
    return replacements;
}

// A member of the exported class; Convert reaches the same conversion directly.
int CharsetStreamUtf8In::Utf82Sjis(const unsigned char *src, int srcLen, unsigned char *dst,
                                   int dstSize) {
    return nelkaconv::Utf82Sjis(state, replacements, src, srcLen, dst, dstSize).consumed;
}
