// EUC-JP and ISO-2022-JP to Shift_JIS.
#include "converters.h"
#include "encodings/euc_jp.h"
#include "encodings/hankaku.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "encodings/jis_tables.h"
#include "kernels/iso2022jp_blocks.h"
#include "kernels/jis_to_sjis_sse2.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "runs.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

namespace {

using RunEnd = Output::RunEnd;

// Euc2Sjis's steps from src[i] on while they start before their end, with
// nothing pending, none of them tested: the caller chose the ends so that
// every test would pass. A step writes at most two bytes. Returns where the
// steps stopped: at an end, or after a first byte that SS2 follows, which it
// leaves pending for the caller's steps.
NELKACONV_RUN int euc2SjisRun(StreamState &state, const unsigned char *src, int i, RunEnd end,
                              Output &out) {
    unsigned char *o = out.Cursor();
    const unsigned char *lastPair =
        nullptr; // its second byte stays in state, as the steps leave it
    while (i < end.steps) {
        i = Euc2SjisBlocks(src, i, end.pairs, o, lastPair);
        if (i >= end.steps)
            break;
        const unsigned char c = src[i];
        if (c < 0x80) {
            i = CopyAscii(src, i, end.steps, o);
        } else if (i >= end.pairs) {
            break;
        } else if (c >= 0xA0) {
            // Pairs, and the single ASCII bytes between them in Japanese text.
            do {
                const unsigned char first = src[i];
                if (first < 0x80) {
                    *o++ = first;
                    ++i;
                    continue;
                }
                const unsigned char second = src[i + 1];
                if (first < 0xA0 || second == SingleShift2)
                    break;
                Jis7ToSjis(first & 0x7F, second & 0x7F, o);
                lastPair = o;
                o += 2;
                i += 2;
            } while (i < end.pairs);
            if (i < end.pairs && src[i] >= 0xA0) {
                // SS2 drops this first byte: taken into state as its step
                // would, the SS2 left to the caller's steps.
                state[PendingByte] = byte(src[i] & 0x7F);
                ++i;
                break;
            }
        } else if (c == SingleShift2) {
            do {
                *o++ = src[i + 1]; // the byte after SS2, whatever it is
                i += 2;
            } while (i < end.pairs && src[i] == SingleShift2);
        } else {
            *o++ = c; // 0x80-0x9F
            ++i;
        }
    }
    if (lastPair != nullptr)
        state[SecondByte] = lastPair[1];
    out.MoveTo(o);
    return i;
}

} // namespace

// EUC-JP's half-width katakana after SS2 are Shift_JIS's own bytes. SS3 has no
// meaning here: it passes as a byte, and the JIS X 0212 pair after it goes
// through the JIS X 0208 arithmetic.
Converted Euc2Sjis(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    int i = state[PendingByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, 2) : 0;
    while (i < srcLen) {
        if (const RunEnd end = out.UntestedEnds(i, srcLen, 2);
            state[PendingByte] == 0 && (src[i] < 0x80 ? end.steps > i : end.pairs > i)) {
            i = euc2SjisRun(state, src, i, end, out); // takes src[i] at least
            continue;
        }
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

namespace {

// Where a run has got to in its input and its output. Passed by value, so
// that the compiler keeps both in registers: a pointer behind a reference
// could be changed by any byte stored through it.
struct Position {
    int in;
    unsigned char *out;
};

// The texts of the three modes, as iso2022jp2SjisRun takes them: from `at` on while the
// steps start before end, up to a byte that steers the input or that the
// mode's steps would not take alike. Each returns where it stopped.

// ASCII (and JIS X 0201 Roman), unchanged.
Position asciiText(const unsigned char *src, Position at, int end) {
    auto [i, o] = at;
    i = TakeText<AsciiText>(src, i, end, o);
    return {i, o};
}

// Katakana delivered half-width: each byte with its high bit set.
Position halfWidthKana(const unsigned char *src, Position at, int end) {
    auto [i, o] = at;
    i = TakeText<HalfWidthKanaText>(src, i, end, o);
    return {i, o};
}

// Katakana widened, each joining a sound mark that follows (which may lie
// at end: it is part of its katakana's step).
Position widenedKana(const unsigned char *src, Position at, int end) {
    auto [i, o] = at;
    while (i < end && !IsEscOrShift(src[i])) {
        unsigned char pair[2] = {byte(src[i] | 0x80), byte(src[i + 1] | 0x80)};
        i += HankakuToZenkaku(pair);
        std::memcpy(o, pair, 2);
        o += 2;
    }
    return {i, o};
}

// The kanji pairs of JIS bytes from `at` on while they start before end;
// the second byte of a pair is a step without a test, so it may lie at end.
Position kanjiPairs(const unsigned char *src, Position at, int end) {
    auto [i, o] = at;
    i = TakeText<KanjiPairs>(src, i, end, o);
    return {i, o};
}

// Kanji text: pairs, and zero bytes, which as first bytes leave nothing
// pending. `second` becomes the last pair's Shift_JIS second byte, which the
// steps leave in state.
Position kanjiText(const unsigned char *src, Position at, int end, unsigned char &second) {
    for (;;) {
        const Position after = kanjiPairs(src, at, end);
        if (after.in > at.in)
            second = after.out[-1];
        at = after;
        if (at.in >= end || src[at.in] != 0)
            return at;
        ++at.in;
    }
}

// Iso2022jp2Sjis's steps from src[i] on while they start before their end,
// none of them tested: the caller chose the ends so that every test would
// pass. No escape sequence is under way, and in kanji mode no first byte is
// pending (in the other modes a first byte left by SO or SI may be: it
// stays). The run takes the text of a mode, then the escape sequence after
// it, and so on; it takes no SO or SI, and an escape sequence only when all
// three of its bytes lie before end.steps. A step writes at most two bytes.
// Returns where the steps stopped: at an end, or before a step the run
// leaves to the caller's steps: SO or SI, or what they or ESC cut (an escape
// sequence, a kanji pair), or a kanji pair of other bytes.
NELKACONV_RUN int iso2022jp2SjisRun(StreamState &state, JisMode &mode, bool hankakuKana,
                                    const unsigned char *src, int i, RunEnd end, Output &out) {
    Position at{i, out.Cursor()};
    JisMode current = mode; // a local, which no store to the output can change
    unsigned char pending = state[PendingByte], second = state[SecondByte];
    while (at.in < end.steps) {
        if (current == JisModeKanji)
            at = kanjiText(src, at, end.pairs, second);
        else if (current == JisModeAscii)
            at = asciiText(src, at, end.steps);
        else if (hankakuKana)
            at = widenedKana(src, at, end.pairs);
        else
            at = halfWidthKana(src, at, end.steps);
        // ESC, its intermediate byte and its final byte, each a step that
        // starts before the end; a zero intermediate byte would not count,
        // and SO, SI or ESC would cut the sequence. All of those are below
        // 0x20.
        if (at.in + 2 >= end.steps || src[at.in] != Esc)
            break;
        const unsigned char intermediate = src[at.in + 1], final = src[at.in + 2];
        if ((intermediate < 0x20 || final < 0x20) &&
            (intermediate == 0 || IsEscOrShift(intermediate) || IsEscOrShift(final)))
            break;
        current = ModeAfterEscape(intermediate, final, current);
        pending = 0;
        second = intermediate;
        at.in += 3;
    }
    out.MoveTo(at.out);
    mode = current;
    state[PendingByte] = pending;
    state[SecondByte] = second;
    return at.in;
}

} // namespace

// The mode is the object's: it survives calls and line ends, and only an
// escape sequence, SO or SI changes it.
Converted Iso2022jp2Sjis(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    auto mode = static_cast<JisMode>(state[InputModeByte]);
    int i = mode == JisModeAscii && state[PendingByte] == 0
                ? TakePlainStart<NoShifts>(src, srcLen, out, 2)
                : 0;
    while (i < srcLen) {
        if (state[PendingByte] != Esc && (mode != JisModeKanji || state[PendingByte] == 0)) {
            if (const RunEnd end = out.UntestedEnds(i, srcLen, 2); end.steps > i) {
                if (const int stop = iso2022jp2SjisRun(state, mode, hankakuKana, src, i, end, out);
                    stop > i) {
                    i = stop;
                    continue;
                }
            }
        }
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

} // namespace nelkaconv

CharsetStreamIn::CharsetStreamIn() = default;
CharsetStreamIn::CharsetStreamIn(const CharsetStreamIn &other) = default;
CharsetStreamIn &CharsetStreamIn::operator=(const CharsetStreamIn &other) = default;

int CharsetStreamIn::Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                             NelkaCharset charset) {
    return Convert(src, srcLen, dst, dstSize, charset, nullptr);
}

int CharsetStreamIn::Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                             NelkaCharset charset, int *written) {
    const nelkaconv::Converted done =
        charset == CharsetEucJp ? nelkaconv::Euc2Sjis(state, src, srcLen, dst, dstSize)
        : charset == CharsetIso2022jp
            ? nelkaconv::Iso2022jp2Sjis(state, hankakuKana, src, srcLen, dst, dstSize)
            : nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    return nelkaconv::Consumed(done, written);
}

int CharsetStreamIn::PendingInputBytes(NelkaCharset charset) const {
    using namespace nelkaconv;
    const unsigned char pending = state[PendingByte];
    if (pending == 0)
        return 0;
    if (charset != CharsetIso2022jp)
        return 1;
    if (pending == Esc)
        return state[SecondByte] != 0 ? 2 : 1;
    // A first byte that SO or SI interrupted never completes: kanji mode
    // comes back only through an ESC, which clears it.
    return state[InputModeByte] == JisModeKanji ? 1 : 0;
}

// Exported with the class, private: Convert calls the conversions themselves,
// as it also needs the count they write.
int CharsetStreamIn::Euc2Sjis(const unsigned char *src, int srcLen, unsigned char *dst,
                              int dstSize) {
    return nelkaconv::Euc2Sjis(state, src, srcLen, dst, dstSize).consumed;
}

int CharsetStreamIn::Iso2022jp2Sjis(const unsigned char *src, int srcLen, unsigned char *dst,
                                    int dstSize) {
    return nelkaconv::Iso2022jp2Sjis(state, hankakuKana, src, srcLen, dst, dstSize).consumed;
}
