// A small timing harness: candidates measured in interleaved rounds, so that
// a slow moment of the machine hurts all of them alike. Figures are medians
// over the rounds, and so are comparisons: the median of each round's ratio,
// which a slow stretch of rounds moves far less than a ratio of medians.
#ifndef NELKACONV_BENCH_HARNESS_H
#define NELKACONV_BENCH_HARNESS_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Candidate {
    std::string name;
    // One whole conversion of the input; returns the bytes written, so that
    // the work cannot be optimized away.
    std::function<std::size_t()> run;
};

struct Timing {
    int rounds = 11;
    double minSecondsPerRun = 0.02; // a run repeats the conversion this long
};

// Input megabytes (10^6 bytes) per second of each candidate, in order, one
// figure per round.
using Rounds = std::vector<double>;
std::vector<Rounds> MeasureMBps(const std::vector<Candidate> &candidates, std::size_t inputBytes,
                                const Timing &timing);

double Median(std::vector<double> values);

// A table, printed with its columns aligned or written as Markdown.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    void Print() const;
    std::string Markdown() const;
};

std::string Fixed(double value, int decimals);

} // namespace bench

#endif
