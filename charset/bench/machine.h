// What a benchmark figure needs beside it to mean anything: the machine and
// the compiler it came from.
#ifndef NELKACONV_BENCH_MACHINE_H
#define NELKACONV_BENCH_MACHINE_H

#include <string>

namespace bench {

// "CPU model (N cores), compiler version, nelkaconv's NAME path" (the block
// code that runs), e.g. for a table's caption.
std::string DescribeMachine();

} // namespace bench

#endif
