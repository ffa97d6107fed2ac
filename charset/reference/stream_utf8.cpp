// Shift_JIS to UTF-8 and UTF-8 to Shift_JIS, step by step.
#include "encodings/cp932.h"
#include "encodings/utf8.h"
#include "output_space.h"
#include "reference/reference.h"

namespace nelkaconv::reference {

// Tested before every character. A lead byte waits in state for the byte
// after it, which completes the pair without a test. When the two form no
// character, the lead byte alone becomes U+FFFD, written after the test of
// the byte after it, which starts the next character.
Converted Sjis2Utf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    const auto put = [&](char32_t cp) { out.MoveTo(out.Cursor() + PutUtf8(cp, out.Cursor())); };
    unsigned int replaced = 0;
    int i = 0;
    while (i < srcLen) {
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

// Tested before every sequence. Its first bytes wait in state for the rest,
// which complete it without a test. A byte that cannot continue them ends a
// maximal subpart, which becomes one geta mark, written after the test of
// that byte, which starts the next unit.
Converted Utf82Sjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    unsigned int replaced = 0;
    const auto put = [&](std::uint16_t code) {
        if (code == 0) {
            code = GetaCode;
            ++replaced;
        }
        out.MoveTo(out.Cursor() + PutSjis(code, out.Cursor()));
    };
    int i = 0;
    while (i < srcLen) {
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

} // namespace nelkaconv::reference
