/*
 * Turns groups of benchmark values into a data file and a matching gnuplot script, then has a
 * shell run gnuplot on that script. Both files are written before gnuplot is looked for, so they
 * remain for a later manual run when the result is NoGnuplot.
 */
#include "charts.h"

#include <cstdlib>
#include <fstream>

namespace bench {

namespace {

// gnuplot strings in double quotes: a quote or backslash escaped.
std::string quoted(const std::string &text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

} // namespace

Chart WriteBarChart(const std::string &base, const std::vector<std::string> &series,
                    const std::vector<Bars> &groups, const std::string &yLabel) {
    {
        // The block closes the stream, which flushes the file before gnuplot opens it. A missing
        // value is written as a bare -, the marker the script declares as missing, so later
        // columns keep their places.
        std::ofstream data(base + ".dat");
        for (const Bars &group : groups) {
            data << quoted(group.label);
            for (const auto &value : group.values)
                data << ' ' << (value ? std::to_string(*value) : "-");
            data << '\n';
        }
    }
    {
        std::ofstream script(base + ".gp");
        script << "set terminal pngcairo size 1800,900 font 'sans,10'\n"
               << "set output " << quoted(base + ".png") << "\n"
               << "set datafile missing '-'\n"
               << "set style data histograms\n"
               << "set style histogram clustered gap 1\n"
               << "set style fill solid border -1\n"
               << "set boxwidth 0.9\n"
               << "set logscale y\n"
               << "set grid ytics\n"
               << "set key outside top center horizontal noenhanced\n"
               << "set xtics rotate by -40 left noenhanced\n"
               << "set ylabel " << quoted(yLabel) << " noenhanced\n"
               << "set bmargin 12\n"
               << "set rmargin 12\n"
               << "plot ";
        // Column 1 holds the group label, so series i sits in column i + 2: series 0 plots "using
        // 2:xtic(1)", series 1 "using 3".
        for (std::size_t i = 0; i < series.size(); ++i)
            script << (i ? ", \\\n     " : "") << quoted(base + ".dat") << " using " << i + 2
                   << (i == 0 ? ":xtic(1)" : "") << " title " << quoted(series[i]);
        script << "\n";
    }
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0)
        return Chart::NoGnuplot;
    return std::system(("gnuplot " + quoted(base + ".gp")).c_str()) == 0 ? Chart::Written
                                                                         : Chart::Failed;
}

} // namespace bench
