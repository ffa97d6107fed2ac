// What every converter's run shares: how it is compiled, and the blocks a
// call with nothing pending opens with.
#ifndef NELKACONV_RUNS_H
#define NELKACONV_RUNS_H

#include "kernels/plain_blocks.h"
#include "output_space.h"

namespace nelkaconv {

// A converter's fast run is a function of its own: inlined into the steps
// around it, it leaves the compiler too few registers for its loop, which
// then keeps its counters in memory and runs at half the speed.
#define NELKACONV_RUN [[gnu::noinline]]

// A converter's first step when nothing is pending: the whole blocks at the
// start of the input that it passes through alike, written before its loop
// starts, so that a piece of ASCII costs a call little more than its copy.
// Returns where the converter goes on.
template <class Plain>
int TakePlainStart(const unsigned char *src, int srcLen, Output &out, int mostPerStep) {
    unsigned char *o = out.Cursor();
    const int taken = TakeBlocks<Plain>(src, out.UntestedEnds(0, srcLen, mostPerStep).steps, o);
    out.MoveTo(o + taken);
    return taken;
}

} // namespace nelkaconv

#endif
