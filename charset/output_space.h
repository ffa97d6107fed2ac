// The output-space rule every converter follows.
//
// A converter tests, at fixed points of its steps, whether the bytes written
// so far exceed dstSize - OutputReserve, and stops there. The reserve covers
// what a step may still write after a test passed: a character completed
// without a test of its own, an escape sequence before it, the return to
// ASCII at the end of an ISO-2022-JP call, and the terminating zero.
//
// A test can only stop a call once the bytes written pass that mark, so
// while the steps ahead cannot write past it even at their worst, their
// tests all pass and a converter leaves them out (UntestedEnds).
#ifndef NELKACONV_OUTPUT_SPACE_H
#define NELKACONV_OUTPUT_SPACE_H

#include "nelkaconv.h"

namespace nelkaconv {

constexpr int OutputReserve = CharsetStream::OutputReserve;

// A buffer smaller than the reserve has no sure room even for the terminating
// zero: each converter's call then writes nothing and consumes nothing, so a
// refused call never touches memory it was not given.
constexpr bool BelowReserve(int dstSize) {
    return dstSize < OutputReserve;
}

class Output {
  public:
    Output(unsigned char *dst, int dstSize) : dst_(dst), dstSize_(dstSize) {}

    bool Full() const { return written_ > dstSize_ - OutputReserve; }

    // Where steps may run from src[i] on without a test: steps that start
    // before `steps`, each writing at most mostPerStep bytes, together write
    // no more than the room left before a test could hold. Steps of two
    // input bytes (a character's two bytes, a katakana and its sound mark)
    // must also start before `pairs`, so that their second byte lies inside
    // the input.
    struct RunEnd {
        int steps;
        int pairs;
    };
    RunEnd UntestedEnds(int i, int srcLen, int mostPerStep) const {
        const int room = (dstSize_ - OutputReserve - written_) / mostPerStep;
        const int end = room > 0 ? i + (room < srcLen - i ? room : srcLen - i) : i;
        return {end, end < srcLen ? end : srcLen - 1};
    }

    // For the untested runs: they write through a cursor and hand it back.
    unsigned char *Cursor() const { return dst_ + written_; }
    void MoveTo(const unsigned char *cursor) { written_ = static_cast<int>(cursor - dst_); }

    void Put(unsigned char b) { dst_[written_++] = b; }
    void Put(unsigned char first, unsigned char second) {
        dst_[written_] = first;
        dst_[written_ + 1] = second;
        written_ += 2;
    }
    template <class Bytes> void PutAll(const Bytes &bytes) {
        for (unsigned char b : bytes)
            Put(b);
    }

    // Writes the terminating zero; the result is the count written before it.
    int Finish() {
        dst_[written_] = 0;
        return written_;
    }

  private:
    unsigned char *dst_;
    int dstSize_;
    int written_ = 0;
};

} // namespace nelkaconv

#endif
