// The benchmark's nelkaconv rows on their own, for the 32-bit Windows build:
// nelkaconv_bench writes each row's input into a folder with a list of the
// rows and runs this program under Wine on it, so that the 32-bit DLL and the
// x86-64 build are measured on one machine in one run.
//
//   nelkaconv_bench_rows FOLDER
//
// FOLDER/rows.txt holds a row a line: the input's file name (in FOLDER), then
// out, in or detect, the charset's value and the flag (0 or 1), or transcode
// and CharsetTranscoder's from, to and options, separated by spaces. For each
// row the program prints a line for one call and one for 4 KiB pieces
// (detection: one call only): the file name, "one" or "pieces", and the
// rounds' MB/s, separated by spaces; and first a line "compiler", then what
// built it.
#include "harness.h"
#include "host_loop.h"
#include "nelkaconv.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void printRounds(const bench::Rounds &rounds) {
    for (const double mbps : rounds)
        std::printf(" %.1f", mbps);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nelkaconv_bench_rows FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream list(folder + "/rows.txt");
    if (!list) {
        std::fprintf(stderr, "nelkaconv_bench_rows: cannot read %s/rows.txt\n", folder.c_str());
        return 1;
    }
#if defined(__clang__)
    std::printf("compiler clang %s\n", __clang_version__);
#elif defined(__GNUC__)
    std::printf("compiler gcc %s\n", __VERSION__);
#endif
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string file, kind;
        int first = 0, second = 0, third = 0;
        if (!(fields >> file >> kind >> first >> second))
            continue;
        if (kind == "transcode" && !(fields >> third))
            continue;
        const std::string input = readFile(folder + "/" + file);
        const auto charset = static_cast<NelkaCharset>(first);
        const int flag = second;
        std::string out(bench::OutputRoom(input.size()), '\0');
        std::vector<bench::Candidate> candidates;
        if (kind == "transcode") {
            const auto transcode = [&, first, second, third](std::size_t pieceSize) {
                return bench::Transcode(input, out, static_cast<NelkaEncoding>(first),
                                        static_cast<NelkaEncoding>(second), third, pieceSize);
            };
            candidates.push_back({"one", [&, transcode] { return transcode(input.size()); }});
            candidates.push_back(
                {"pieces", [&, transcode] { return transcode(bench::PieceSize); }});
        } else if (kind == "detect") {
            candidates.push_back({"one", [&] {
                                      return static_cast<std::size_t>(DetectCharset(
                                          bench::BytesOf(input), static_cast<int>(input.size())));
                                  }});
        } else {
            const bool output = kind == "out";
            const auto convert = [&, output](std::size_t pieceSize) {
                return bench::ConvertText(output, charset, flag != 0, input, out, pieceSize);
            };
            candidates.push_back({"one", [&, convert] { return convert(input.size()); }});
            candidates.push_back({"pieces", [&, convert] { return convert(bench::PieceSize); }});
        }
        const std::vector<bench::Rounds> mbps =
            bench::MeasureMBps(candidates, input.size(), bench::Timing{});
        for (std::size_t i = 0; i < mbps.size(); ++i) {
            std::printf("%s %s", file.c_str(), candidates[i].name.c_str());
            printRounds(mbps[i]);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
