// Shift_JIS to UTF-8 and UTF-8 to Shift_JIS, step by step.
#include "cp932.h"
#include "output_space.h"
#include "reference.h"
#include "utf8.h"

namespace nelkaconv::reference {

namespace {

void putUtf8(Output &out, char32_t cp) {
    out.MoveTo(out.Cursor() + PutUtf8(cp, out.Cursor()));
}

void putSjis(Output &out, std::uint16_t code) {
    out.MoveTo(out.Cursor() + PutSjis(code, out.Cursor()));
}

} // namespace

// Tested before every character. A lead byte waits in state for the byte
// after it, which completes the pair without a test. When the two form no
// character, the lead byte alone becomes U+FFFD and the byte after it is a
// character of its own, taken in the same step, so that a call that starts
// with it still makes progress.
Converted SjisToUtf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                     int srcLen, unsigned char *dst, int dstSize) {
    Output out(dst, dstSize);
    int i = 0;
    while (i < srcLen) {
        const unsigned char c = src[i];
        if (state[PendingByte] != 0) {
            const char32_t cp = DecodePair(state[PendingByte], c);
            state[PendingByte] = 0;
            if (cp != 0) {
                putUtf8(out, cp);
                ++i;
                continue;
            }
            putUtf8(out, ReplacementCharacter);
            AddReplacements(replacements, 1);
        } else if (out.Full()) {
            break;
        }
        if (IsLeadByte(c))
            state[PendingByte] = c;
        else
            putUtf8(out, DecodeSingle(c));
        ++i;
    }
    return {i, out.Finish()};
}

// Tested before every sequence. Its first bytes wait in state for the rest,
// which complete it without a test. A byte that cannot continue them ends a
// maximal subpart, which becomes one geta mark, and starts the next unit in
// the same step.
Converted Utf8ToSjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                     int srcLen, unsigned char *dst, int dstSize) {
    Output out(dst, dstSize);
    const auto replace = [&] {
        putSjis(out, GetaCode);
        AddReplacements(replacements, 1);
    };
    int i = 0;
    while (i < srcLen) {
        const unsigned char c = src[i];
        if (const int held = state[HeldCountByte]; held != 0) {
            const unsigned char lead = state[HeldBytes];
            if (Continues(lead, held, c)) {
                ++i;
                if (held + 1 < SequenceLength(lead)) {
                    state[HeldBytes + held] = c;
                    state[HeldCountByte] = static_cast<unsigned char>(held + 1);
                    continue;
                }
                unsigned char sequence[4] = {state[0], state[1], state[2], 0};
                sequence[held] = c;
                state[0] = state[1] = state[2] = state[3] = 0;
                const std::uint16_t code = EncodeCodePoint(DecodeSequence(sequence, held + 1));
                if (code != 0)
                    putSjis(out, code);
                else
                    replace();
                continue;
            }
            state[0] = state[1] = state[2] = state[3] = 0;
            replace();
        } else if (out.Full()) {
            break;
        }
        ++i;
        switch (SequenceLength(c)) {
        case 0:
            replace();
            break;
        case 1:
            out.Put(c);
            break;
        default:
            state[HeldBytes] = c;
            state[HeldCountByte] = 1;
        }
    }
    return {i, out.Finish()};
}

} // namespace nelkaconv::reference
