// What the tests and the fuzz targets use to watch a converter object from
// outside: its carried state made readable, and the byte that output buffers
// start filled with.
#ifndef NELKACONV_TESTS_SUPPORT_STREAM_PROBE_H
#define NELKACONV_TESTS_SUPPORT_STREAM_PROBE_H

#include "nelkaconv.h"

namespace probe {

// A converter class with its four state bytes readable.
template <class Stream> struct Probe : Stream {
    const unsigned char *State() const { return this->state; }
    unsigned char Pending() const { return this->state[0]; } // a held byte, or 0
    unsigned char Mode() const { return this->state[3]; }    // the ISO-2022-JP input mode
};

// Output buffers start filled with this, so that a byte written where the
// call should write none shows.
constexpr unsigned char Unwritten = 0xA5;

} // namespace probe

#endif
