// One row of the benchmark's tables: a conversion or detection on one text,
// each candidate's MB/s per round, and what the 32-bit rows program needs to
// measure it again.
#ifndef NELKACONV_BENCH_ROW_H
#define NELKACONV_BENCH_ROW_H

#include "harness.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace bench {

enum Impl {
    OneCall,
    Pieces,
    Iconv,
    Icu,
    Uchardet,
    Memcpy,
    Win32One,
    Win32Pieces,
    StreamUtf8, // CharsetStreamUtf8Out or In, on a row of CharsetTranscoder
    StreamUtf8Pieces,
    EncodingRs,
    Avx2Path, // CharsetTranscoder in one call on a slower path than the running one
    Sse2Path,
    ImplCount
};
inline const char *const ImplNames[ImplCount] = {
    "nelkaconv",   "4 KiB pieces", "iconv",        "ICU",          "uchardet",
    "memcpy",      "32-bit",       "32-bit 4 KiB", "UTF-8 stream", "UTF-8 stream 4 KiB",
    "encoding_rs", "AVX2 path",    "SSE2 path"};

// How the 32-bit rows program runs a row: the fields of its line in rows.txt
// after the input's file name (see rows_main.cpp), and the input.
struct Job {
    std::string fields;
    std::string input;
};

struct Row {
    std::string conversion, text;
    std::size_t bytes = 0;
    Rounds mbps[ImplCount]; // none: not measured
    std::string agreement;
    Job job;

    bool Has(Impl impl) const { return !mbps[impl].empty(); }
    double Of(Impl impl) const { return Median(mbps[impl]); }
    std::optional<double> Figure(Impl impl) const {
        return Has(impl) ? std::optional<double>(Of(impl)) : std::nullopt;
    }

    // The median of the rounds' ratios of impl to `to`: 0 when either is
    // missing.
    double Ratio(Impl impl, Impl to) const {
        return ratioOver(impl, [&](int r) { return at(to, r); });
    }
    // The ratio of the medians, for figures from runs that were not
    // interleaved (the 32-bit rows, in a program of their own).
    double RatioOfMedians(Impl impl, Impl to) const {
        return Has(impl) && Has(to) && Of(to) > 0 ? Of(impl) / Of(to) : 0;
    }
    // The same against the fastest peer of each round.
    double RatioToBestPeer(Impl impl) const {
        return ratioOver(impl, [&](int r) {
            return std::max({at(Iconv, r), at(Icu, r), at(Uchardet, r), at(EncodingRs, r)});
        });
    }

  private:
    double at(Impl impl, int round) const { return Has(impl) ? mbps[impl][round] : 0; }
    template <class To> double ratioOver(Impl impl, To to) const {
        std::vector<double> ratios;
        for (int r = 0; r < static_cast<int>(mbps[impl].size()); ++r)
            if (to(r) > 0)
                ratios.push_back(mbps[impl][r] / to(r));
        return Median(ratios);
    }
};

// A figure, a ratio as a factor or as a percentage; "-" when it is missing.
inline std::string Figure(const std::optional<double> &mbps) {
    return mbps ? Fixed(*mbps, 0) : "-";
}
inline std::string Times(double ratio) {
    return ratio > 0 ? Fixed(ratio, 2) + "x" : "-";
}
inline std::string Percent(double ratio) {
    return ratio > 0 ? Fixed(100 * ratio, 0) + "%" : "-";
}

} // namespace bench

#endif
