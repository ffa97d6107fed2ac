// The output-space rule every converter follows.
//
// A converter tests, at fixed points of its steps, whether the bytes written
// so far exceed dstSize - OutputReserve, and stops there. The reserve covers
// what a step may still write after a test passed: a character completed
// without a test of its own, an escape sequence before it, the return to
// ASCII at the end of an ISO-2022-JP call, and the terminating zero.
#ifndef NELKACONV_OUTPUT_SPACE_H
#define NELKACONV_OUTPUT_SPACE_H

namespace nelkaconv {

constexpr int OutputReserve = 12;

class Output {
  public:
    Output(unsigned char *dst, int dstSize) : dst_(dst), dstSize_(dstSize) {}

    bool Full() const { return written_ > dstSize_ - OutputReserve; }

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
