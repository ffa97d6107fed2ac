// Shift_JIS to EUC-JP and to ISO-2022-JP.
#include "converters.h"
#include "encodings/euc_jp.h"
#include "encodings/hankaku.h"
#include "encodings/iso2022jp.h"
#include "encodings/jis.h"
#include "encodings/jis_tables.h"
#include "encodings/sjis.h"
#include "kernels/sjis_to_jis_sse2.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "runs.h"

#include <cstring>

namespace nelkaconv {

namespace {

using RunEnd = Output::RunEnd;

// Sjis2Euc's steps from src[i] on while they start before their end, with
// nothing pending, none of them tested: the caller chose the ends so that
// every test would pass. A step writes at most two bytes (a pair, or SS2
// and a katakana). Returns where the steps stopped.
NELKACONV_RUN int sjis2EucRun(StreamState &state, const unsigned char *src, int i, RunEnd end,
                              Output &out) {
    unsigned char *o = out.Cursor();
    int lastCell = -1; // the JIS second byte of the last pair, which the steps leave in state
    while (i < end.steps) {
        i = Sjis2EucBlocks(src, i, end.pairs, o, lastCell);
        if (i >= end.steps)
            break;
        const unsigned char c = src[i];
        if (c < 0x80) {
            i = CopyAscii(src, i, end.steps, o);
        } else if (IsLeadByte(c)) {
            if (i >= end.pairs)
                break;
            do {
                unsigned char jis[2];
                SjisToJisByTable(src[i], src[i + 1], jis);
                o[0] = jis[0] | 0x80;
                o[1] = jis[1] | 0x80;
                o += 2;
                i += 2;
                lastCell = jis[1];
            } while (i < end.pairs && IsLeadByte(src[i]));
        } else if (IsHalfWidthKana(c)) {
            do {
                o[0] = SingleShift2;
                o[1] = src[i++];
                o += 2;
            } while (i < end.steps && IsHalfWidthKana(src[i]));
        } else {
            *o++ = c;
            ++i;
        }
    }
    out.MoveTo(o);
    if (lastCell >= 0)
        state[SecondByte] = byte(lastCell);
    return i;
}

} // namespace

// EUC-JP is the JIS X 0208 code with both high bits set; half-width katakana
// go as SS2 and the byte. Bytes that are neither (0x80, 0xFD-0xFF) pass.
Converted Sjis2Euc(StreamState &state, const unsigned char *src, int srcLen, unsigned char *dst,
                   int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    int i = state[PendingByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, 2) : 0;
    while (i < srcLen) {
        if (const RunEnd end = out.UntestedEnds(i, srcLen, 2);
            state[PendingByte] == 0 && (IsLeadByte(src[i]) ? end.pairs > i : end.steps > i)) {
            i = sjis2EucRun(state, src, i, end, out); // takes src[i] at least
            continue;
        }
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

namespace {

// To shift to a mode: its escape sequence, unless the output is in it
// already. Returns where the output goes on.
unsigned char *writeShift(JisMode &mode, JisMode to, unsigned char *o) {
    if (mode == to)
        return o;
    std::memcpy(o, EscapeSequenceOf[to].data(), EscapeSequenceOf[to].size());
    mode = to;
    return o + EscapeSequenceOf[to].size();
}

// Sjis2Iso2022jp's steps from src[i] on while they start before their end,
// with nothing pending, none of them tested: the caller chose the ends so
// that every test would pass. A step writes at most five bytes (an escape
// sequence and a pair). Returns where the steps stopped.
NELKACONV_RUN int sjis2Iso2022jpRun(StreamState &state, JisMode &mode, bool hankakuKana,
                                    const unsigned char *src, int i, RunEnd end, Output &out) {
    unsigned char *o = out.Cursor();
    JisMode current = mode; // a local, which no store to the output can change
    int lastCell = -1;      // the JIS second byte of the last pair, which the steps leave in state
    while (i < end.steps) {
        const unsigned char c = src[i];
        if (c < 0x80) {
            o = writeShift(current, JisModeAscii, o);
            i = CopyAscii(src, i, end.steps, o);
        } else if (IsLeadByte(c)) {
            if (i >= end.pairs)
                break;
            o = writeShift(current, JisModeKanji, o);
            i = SjisPairs2JisBlocks(src, i, end.pairs, o, lastCell);
            while (i < end.pairs && IsLeadByte(src[i])) {
                SjisToJisByTable(src[i], src[i + 1], o);
                lastCell = o[1];
                o += 2;
                i += 2;
            }
        } else if (!IsHalfWidthKana(c)) {
            o = writeShift(current, JisModeAscii, o); // 0x80, 0xFD-0xFF
            *o++ = c;
            ++i;
        } else if (hankakuKana) {
            o = writeShift(current, JisModeKana, o);
            do
                *o++ = byte(src[i++] & 0x7F);
            while (i < end.steps && IsHalfWidthKana(src[i]));
        } else {
            if (i >= end.pairs)
                break;
            unsigned char pair[2] = {c, src[i + 1]};
            i += HankakuToZenkaku(pair);
            o = writeShift(current, JisModeKanji, o);
            SjisToJisByTable(pair[0], pair[1], o);
            lastCell = o[1];
            o += 2;
        }
    }
    out.MoveTo(o);
    mode = current;
    if (lastCell >= 0)
        state[SecondByte] = byte(lastCell);
    return i;
}

} // namespace

// The mode lives for one call only: every call's output starts and ends in
// ASCII and so stands alone.
Converted Sjis2Iso2022jp(StreamState &state, bool hankakuKana, const unsigned char *src, int srcLen,
                         unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    JisMode mode = JisModeAscii;
    const auto shiftTo = [&](JisMode to) { out.MoveTo(writeShift(mode, to, out.Cursor())); };
    // A kanji, or a widened katakana, in state: written as its JIS code.
    const auto putPair = [&] {
        SjisToJis(state);
        out.Put(state[PendingByte], state[SecondByte]);
        state[PendingByte] = 0;
    };
    // The output starts in ASCII.
    int i = state[PendingByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, 5) : 0;
    while (i < srcLen) {
        // A widened katakana reads the byte after it, as a pair does.
        if (const RunEnd end = out.UntestedEnds(i, srcLen, 5);
            state[PendingByte] == 0 &&
            (IsLeadByte(src[i]) || (IsHalfWidthKana(src[i]) && !hankakuKana) ? end.pairs > i
                                                                             : end.steps > i)) {
            // Takes src[i] at least.
            i = sjis2Iso2022jpRun(state, mode, hankakuKana, src, i, end, out);
            continue;
        }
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

} // namespace nelkaconv

// The exported members, as CharsetStreamIn's in stream_in.cpp: the two
// classes mirror each other on purpose, member for member.
CharsetStreamOut::CharsetStreamOut() = default;
CharsetStreamOut::CharsetStreamOut(const CharsetStreamOut &other) = default;
CharsetStreamOut &CharsetStreamOut::operator=(const CharsetStreamOut &other) = default;

int CharsetStreamOut::Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                              NelkaCharset charset) {
    return Convert(src, srcLen, dst, dstSize, charset, nullptr);
}

int CharsetStreamOut::Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                              NelkaCharset charset, int *written) {
    const nelkaconv::Converted done =
        charset == CharsetEucJp ? nelkaconv::Sjis2Euc(state, src, srcLen, dst, dstSize)
        : charset == CharsetIso2022jp
            ? nelkaconv::Sjis2Iso2022jp(state, hankakuKana, src, srcLen, dst, dstSize)
            : nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    return nelkaconv::Consumed(done, written);
}

int CharsetStreamOut::PendingInputBytes() const {
    return state[nelkaconv::PendingByte] != 0 ? 1 : 0;
}

// Exported with the class, private: Convert calls the conversions themselves,
// as it also needs the count they write.
int CharsetStreamOut::Sjis2Euc(const unsigned char *src, int srcLen, unsigned char *dst,
                               int dstSize) {
    return nelkaconv::Sjis2Euc(state, src, srcLen, dst, dstSize).consumed;
}

int CharsetStreamOut::Sjis2Iso2022jp(const unsigned char *src, int srcLen, unsigned char *dst,
                                     int dstSize) {
    return nelkaconv::Sjis2Iso2022jp(state, hankakuKana, src, srcLen, dst, dstSize).consumed;
}
