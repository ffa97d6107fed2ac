// EUC-JP and ISO-2022-JP to Shift_JIS, step by step.
#include "encodings/euc_jp.h"
#include "encodings/hankaku.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "output_space.h"
#include "reference/reference.h"

namespace nelkaconv::reference {

// EUC-JP's half-width katakana after SS2 are Shift_JIS's own bytes. SS3 has no
// meaning here: it passes as a byte, and the JIS X 0212 pair after it goes
// through the JIS X 0208 arithmetic.
Converted Euc2Sjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    int i = 0;
    while (i < srcLen) {
        const unsigned char c = src[i];
        if (state[PendingByte] == SingleShift2) {
            out.Put(c); // untested: SS2 passed the test for both
            ++i;
            state[PendingByte] = 0;
        } else if (c == SingleShift2) {
            if (out.Full())
                break;
            state[PendingByte] = SingleShift2; // drops a pending first byte
            ++i;
        } else if (state[PendingByte] != 0) {
            // Any byte but SS2 completes the pair, even one below 0xA0.
            state[SecondByte] = byte(c & 0x7F);
            ++i;
            JisToSjis(state);
            out.Put(state[PendingByte], state[SecondByte]);
            state[PendingByte] = 0;
        } else if (c >= 0xA0) {
            if (out.Full())
                break;
            state[PendingByte] = byte(c & 0x7F); // 0x20-0x7F: never 0, never SS2
            ++i;
        } else {
            if (out.Full())
                break;
            out.Put(c);
            ++i;
        }
    }
    return {i, out.Finish()};
}

// The mode is the object's: it survives calls and line ends, and only an
// escape sequence, SO or SI changes it.
Converted Iso2022jp2Sjis(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    auto mode = static_cast<JisMode>(state[InputModeByte]);
    int i = 0;
    while (i < srcLen) {
        // At most one SO and then one SI per step; a further one is data.
        if (src[i] == ShiftOut) {
            mode = JisModeKana;
            if (++i == srcLen)
                break;
        }
        if (src[i] == ShiftIn) {
            mode = JisModeAscii;
            if (++i == srcLen)
                break;
        }
        const unsigned char c = src[i];
        if (c == Esc) {
            // Starts a sequence over, and drops a pending first byte.
            state[PendingByte] = Esc;
            state[SecondByte] = 0;
            ++i;
        } else if (state[PendingByte] == Esc) {
            if (out.Full())
                break;
            ++i;
            if (state[SecondByte] == 0) {
                state[SecondByte] = c;
            } else {
                mode = ModeAfterEscape(state[SecondByte], c, mode);
                state[PendingByte] = 0;
            }
        } else if (mode == JisModeKana) {
            if (out.Full())
                break;
            if (!hankakuKana) {
                out.Put(byte(c | 0x80)); // CR and LF too: in this mode every byte is kana
                ++i;
            } else {
                // 0x5E and 0x5F, the 7-bit sound marks, join the katakana
                // before them. A katakana that ends the input goes alone.
                unsigned char pair[2] = {byte(c | 0x80),
                                         byte(i + 1 < srcLen ? src[i + 1] | 0x80 : 0)};
                i += HankakuToZenkaku(pair);
                out.Put(pair[0], pair[1]);
            }
        } else if (mode == JisModeKanji) {
            if (state[PendingByte] != 0) {
                state[SecondByte] = c; // untested: the first byte passed
                ++i;
                JisToSjis(state);
                out.Put(state[PendingByte], state[SecondByte]);
                state[PendingByte] = 0;
            } else {
                if (out.Full())
                    break;
                state[PendingByte] = c; // a zero byte leaves nothing pending
                ++i;
            }
        } else {
            if (out.Full())
                break;
            out.Put(c);
            ++i;
        }
    }
    state[InputModeByte] = mode;
    return {i, out.Finish()};
}

} // namespace nelkaconv::reference
