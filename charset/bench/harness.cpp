/*
 * Times candidates against each other and formats the figures. MeasureMBps runs each candidate
 * once untimed, then collects one throughput per candidate and round; Median condenses such a
 * list, and Table lays out finished text cells. Results of the runs go into one volatile variable
 * shared by the warm-up and the timed loop.
 */
#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

namespace {

volatile std::size_t sink; // keeps every run's result alive

// Repeats whole runs until minSeconds have passed, and at least once, then divides by the time
// really taken. With 1,000,000 input bytes and 4 runs in 0.02 s the result is 200.
double oneRunMBps(const Candidate &candidate, std::size_t inputBytes, double minSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::size_t runs = 0;
    double seconds = 0;
    do {
        sink = candidate.run();
        ++runs;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < minSeconds);
    return static_cast<double>(inputBytes) * static_cast<double>(runs) / seconds / 1e6;
}

// Figures are right-aligned, words left-aligned.
bool isFigure(const std::string &cell) {
    return !cell.empty() && cell[0] >= '0' && cell[0] <= '9';
}

} // namespace

std::vector<Rounds> MeasureMBps(const std::vector<Candidate> &candidates, std::size_t inputBytes,
                                const Timing &timing) {
    std::vector<Rounds> samples(candidates.size());
    for (const Candidate &c : candidates)
        sink = c.run(); // warm caches and page in the buffers
    // Rounds form the outer loop, so samples[i][r] of all candidates come from neighbouring
    // moments and can be compared round by round.
    for (int round = 0; round < timing.rounds; ++round)
        for (std::size_t i = 0; i < candidates.size(); ++i)
            samples[i].push_back(oneRunMBps(candidates[i], inputBytes, timing.minSecondsPerRun));
    return samples;
}

// Sorts its own copy, so the caller's round order survives. An even count averages the middle two:
// 1, 2, 4, 10 gives 3.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Table::Print() const {
    std::vector<std::size_t> width(header.size());
    const auto widen = [&](const std::vector<std::string> &row) {
        for (std::size_t i = 0; i < row.size() && i < width.size(); ++i)
            width[i] = std::max(width[i], row[i].size());
    };
    widen(header);
    for (const auto &row : rows)
        widen(row);
    const auto print = [&](const std::vector<std::string> &row) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string pad(width[i] - row[i].size(), ' ');
            line += (i ? "  " : "") + (isFigure(row[i]) ? pad + row[i] : row[i] + pad);
        }
        // Drops the padding after the last cell. For a blank line find_last_not_of returns npos,
        // and adding 1 wraps to 0, which leaves an empty string.
        std::puts(line.substr(0, line.find_last_not_of(' ') + 1).c_str());
    };
    print(header);
    for (const auto &row : rows)
        print(row);
}

std::string Table::Markdown() const {
    const auto line = [](const std::vector<std::string> &row) {
        std::string text = "|";
        for (const std::string &cell : row)
            text += " " + cell + " |";
        return text + "\n";
    };
    std::string text = line(header) + "|";
    // The first row alone decides each column's alignment; without rows, columns are left-aligned.
    for (std::size_t i = 0; i < header.size(); ++i)
        text += !rows.empty() && i < rows[0].size() && isFigure(rows[0][i]) ? "--:|" : "---|";
    text += "\n";
    for (const auto &row : rows)
        text += line(row);
    return text;
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace bench
