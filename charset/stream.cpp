// The converter base class and the Shift_JIS pass-through.
#include "converters.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "sjis.h"

#include <cstddef>
#include <cstring>

namespace nelkaconv {

// Tested before every character; a lead byte takes its second byte along, so
// a character is never split at the stop.
Converted PassThrough(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize) {
    Output out(dst, dstSize);
    int i = 0;
    while (i < srcLen && !out.Full()) {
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
    return nelkaconv::PassThrough(src, srcLen, dst, dstSize).consumed;
}
