// Bar charts of benchmark figures, drawn by gnuplot when it is installed.
#ifndef NELKACONV_BENCH_CHARTS_H
#define NELKACONV_BENCH_CHARTS_H

#include <optional>
#include <string>
#include <vector>

namespace bench {

// One group of bars: a label and one value per series (none: no bar).
struct Bars {
    std::string label;
    std::vector<std::optional<double>> values;
};

enum class Chart { Written, NoGnuplot, Failed };

// Writes the data and the gnuplot script beside base (base.dat, base.gp) and
// runs gnuplot on them for base.png, groups along the x axis and values on a
// logarithmic y axis.
Chart WriteBarChart(const std::string &base, const std::vector<std::string> &series,
                    const std::vector<Bars> &groups, const std::string &yLabel);

} // namespace bench

#endif
