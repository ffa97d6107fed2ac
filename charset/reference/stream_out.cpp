// Shift_JIS to EUC-JP and to ISO-2022-JP, step by step.
#include "encodings/euc_jp.h"
#include "encodings/hankaku.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "encodings/sjis.h"
#include "output_space.h"
#include "reference/reference.h"

namespace nelkaconv::reference {

// EUC-JP is the JIS X 0208 code with both high bits set; half-width katakana
// go as SS2 and the byte. Bytes that are neither (0x80, 0xFD-0xFF) pass.
Converted Sjis2Euc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    int i = 0;
    while (i < srcLen) {
        const unsigned char c = src[i];
        if (state[PendingByte] != 0) {
            // Whatever follows a lead byte is its second byte. The pair is
            // written without a test: its lead byte passed one.
            state[SecondByte] = c;
            ++i;
            SjisToJis(state);
            out.Put(byte(state[PendingByte] | 0x80), byte(state[SecondByte] | 0x80));
            state[PendingByte] = 0;
        } else if (IsLeadByte(c)) {
            if (out.Full())
                break;
            state[PendingByte] = c;
            ++i;
        } else {
            if (IsHalfWidthKana(c)) {
                if (out.Full())
                    break;
                out.Put(SingleShift2);
            }
            out.Put(c);
            ++i;
            if (out.Full())
                break;
        }
    }
    return {i, out.Finish()};
}

// The mode lives for one call only: every call's output starts and ends in
// ASCII and so stands alone.
Converted Sjis2Iso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    JisMode mode = JisModeAscii;
    const auto shiftTo = [&](JisMode to) {
        if (mode != to) {
            out.PutAll(EscapeSequenceOf[to]);
            mode = to;
        }
    };
    // A kanji, or a widened katakana, in state: written as its JIS code.
    const auto putPair = [&] {
        SjisToJis(state);
        out.Put(state[PendingByte], state[SecondByte]);
        state[PendingByte] = 0;
    };
    int i = 0;
    while (i < srcLen) {
        const unsigned char c = src[i];
        if (state[PendingByte] != 0) {
            shiftTo(JisModeKanji); // untested, like the EUC-JP second byte
            state[SecondByte] = c;
            ++i;
            putPair();
        } else if (IsLeadByte(c)) {
            if (out.Full())
                break;
            state[PendingByte] = c;
            ++i;
        } else if (!IsHalfWidthKana(c)) {
            // Control bytes, CR and LF included, return to ASCII first.
            shiftTo(JisModeAscii);
            out.Put(c);
            ++i;
            if (out.Full())
                break;
        } else if (out.Full()) {
            break;
        } else if (hankakuKana) {
            shiftTo(JisModeKana);
            out.Put(byte(c & 0x7F));
            ++i;
        } else {
            // Widened, joining a sound mark that follows. A katakana that
            // ends the input goes alone: its mark, if any, is out of reach.
            state[PendingByte] = c;
            state[SecondByte] = i + 1 < srcLen ? src[i + 1] : 0;
            i += HankakuToZenkaku(state);
            shiftTo(JisModeKanji);
            putPair();
        }
    }
    shiftTo(JisModeAscii);
    return {i, out.Finish()};
}

} // namespace nelkaconv::reference
