// The converter base class and the Shift_JIS pass-through.
#include "converters.h"
#include "encodings/sjis.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "runs.h"

#include <cstddef>
#include <cstring>

namespace nelkaconv {

namespace {

// The pass-through's steps from src[i] on while they start before their
// end, none of them tested: the caller chose the ends so that every test
// would pass. A step is a character. Returns where the steps stopped.
NELKACONV_RUN int shiftJis2ShiftJisRun(const unsigned char *src, int i, Output::RunEnd end,
                                       Output &out) {
    unsigned char *o = out.Cursor();
    while (i < end.steps) {
        if (IsLeadByte(src[i])) {
            if (i >= end.pairs)
                break;
            do {
                std::memcpy(o, src + i, 2);
                o += 2;
                i += 2;
            } while (i < end.pairs && IsLeadByte(src[i]));
            continue;
        }
        // Single bytes: a long run of ASCII in whole blocks.
        if (const int taken = TakeAsciiBlocks(src + i, end.steps - i, o); taken > 0) {
            i += taken;
            o += taken;
            continue;
        }
        do
            *o++ = src[i++];
        while (i < end.steps && !IsLeadByte(src[i]));
    }
    out.MoveTo(o);
    return i;
}

} // namespace

// Tested before every character; a lead byte takes its second byte along, so
// a character is never split at the stop.
Converted ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    int i = TakePlainStart<AllAscii>(src, srcLen, out, 2);
    while (i < srcLen && !out.Full()) {
        // Where a run may start, the test would pass.
        if (const Output::RunEnd end = out.UntestedEnds(i, srcLen, 2);
            IsLeadByte(src[i]) ? end.pairs > i : end.steps > i) {
            i = shiftJis2ShiftJisRun(src, i, end, out); // takes src[i] at least
            continue;
        }
        if (IsLeadByte(src[i]) && i + 1 < srcLen) {
            out.Put(src[i], src[i + 1]);
            i += 2;
        } else {
            out.Put(src[i++]); // a lead byte that ends the input goes alone
        }
    }
    return {i, out.Finish()};
}

} // namespace nelkaconv

CharsetStream::CharsetStream() : state{}, hankakuKana(false) {
    // Hosts allocate these objects, so the 32-bit layout is fixed: the vtable
    // pointer, then the four state bytes, then the flag. offsetof on a class
    // with a vtable is conditionally supported; GCC and Clang give the
    // offsets this check needs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t pointer = sizeof(void *);
    static_assert(offsetof(CharsetStream, state) == pointer);
    static_assert(offsetof(CharsetStream, hankakuKana) == pointer + 4);
    static_assert(sizeof(CharsetStream) == (pointer == 4 ? 12 : 16));
    static_assert(sizeof(state) == sizeof(nelkaconv::StreamState));
#pragma GCC diagnostic pop
}

CharsetStream::CharsetStream(const CharsetStream &other) : hankakuKana(other.hankakuKana) {
    std::memcpy(state, other.state, sizeof state);
}

CharsetStream &CharsetStream::operator=(const CharsetStream &other) {
    std::memcpy(state, other.state, sizeof state);
    hankakuKana = other.hankakuKana;
    return *this;
}

void CharsetStream::EnableHankakuKana(bool enable) {
    hankakuKana = enable;
}

int CharsetStream::ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst,
                                     int dstSize) {
    return nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize).consumed;
}
