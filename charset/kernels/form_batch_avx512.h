// Two-byte forms written a batch at a time: the code points and their places
// in the output wait in two lists, stored a vector at a time, and Flush
// writes each form with one load from the table of forms and one two-byte
// store. A gather of sixteen costs more than sixteen loads and stores, and a
// load from a list just stored by a vector would wait for the store.
#ifndef NELKACONV_KERNELS_FORM_BATCH_AVX512_H
#define NELKACONV_KERNELS_FORM_BATCH_AVX512_H

#include "kernels/dispatch.h"

#if defined(NELKACONV_AVX512)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace nelkaconv::avx512 {

// Forms::Put(cp, o) writes the two bytes of code point cp's form at o and
// returns 1 where the form replaces it, else 0. A vector that waits writes
// no further than reach bytes after its output.
template <class Forms, int Reach> class FormBatch {
  public:
    // How many forms wait before a vector's worth more makes the batch
    // flush.
    static constexpr int Capacity = 1024;

    // n code points (16-bit lanes, in order) whose forms go at the places
    // (16-bit lanes) from o.
    NELKACONV_AVX512_CODE void Wait(__m512i cps, __m512i at, unsigned n, unsigned char *o,
                                    unsigned int &replaced) {
        if (waiting_ > Capacity - 32 || (waiting_ != 0 && o - first_ > Farthest))
            Flush(replaced);
        if (waiting_ == 0)
            first_ = o;
        _mm512_storeu_si512(codePoints_ + waiting_, cps);
        _mm512_storeu_si512(
            places_ + waiting_,
            _mm512_add_epi16(at, _mm512_set1_epi16(static_cast<short>(o - first_))));
        waiting_ += static_cast<int>(n);
    }

    // Writes the forms that wait, adding those replaced to replaced: before
    // anything else reads the output or the run ends.
    void Flush(unsigned int &replaced) {
        // In locals, which the output's stores cannot alias.
        unsigned char *const first = first_;
        const int waiting = waiting_;
        unsigned int count = 0;
        for (int k = 0; k < waiting; ++k)
            count += Forms::Put(codePoints_[k], first + places_[k]);
        replaced += count;
        waiting_ = 0;
    }

  private:
    // Places are 16-bit offsets from first_.
    static constexpr std::ptrdiff_t Farthest = 0xFFFF - 2 * Reach;
    alignas(64) std::uint16_t codePoints_[Capacity + 32];
    alignas(64) std::uint16_t places_[Capacity + 32];
    unsigned char *first_ = nullptr;
    int waiting_ = 0;
};

} // namespace nelkaconv::avx512

#endif

#endif
