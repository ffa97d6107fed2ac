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
// tests all pass and a converter leaves them out (UntestedEnd).
#ifndef NELKACONV_OUTPUT_SPACE_H
#define NELKACONV_OUTPUT_SPACE_H

namespace nelkaconv {

constexpr int OutputReserve = 12;

class Output {
  public:
    Output(unsigned char *dst, int dstSize) : dst_(dst), dstSize_(dstSize) {}

    bool Full() const { return written_ > dstSize_ - OutputReserve; }

    // Where steps may run from src[i] on without a test: steps that start
    // before the result, each at most longestStep input bytes long and
    // writing at most mostPerStep bytes, all lie inside the input and
    // together write no more than the room left before a test could hold.
    int UntestedEnd(int i, int srcLen, int longestStep, int mostPerStep) const {
        const int steps = (dstSize_ - OutputReserve - written_) / mostPerStep;
        const int inside = srcLen - i - (longestStep - 1);
        const int end = i + (steps < inside ? steps : inside);
        return end > i ? end : i;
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
