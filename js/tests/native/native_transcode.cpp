// The native library's side of the package's tests and bench:
//   native_transcode texts CATALOGS OUTDIR MINSIZE
//     writes the benchmark's Shift_JIS texts, one file each (NAME.sjis);
//   native_transcode batch MANIFEST
//     runs each line "FROM TO OPTIONS IN OUT" of MANIFEST through one
//     CharsetTranscoder, in one call and Finish, writing the output to OUT and
//     "malformed unmappable firstMalformed firstUnmappable" to OUT.problems.
#include "message_catalogs.h"
#include "nelkaconv.h"
#include "texts.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Moves whole files through strings, opened as binary so that no line end is translated on the
// way. A batch line leads from the input file through a transcoder of its own to an output file
// and a file of problem counts, so neither state nor counts pass from one line to the next. The
// texts command takes message catalogs, lets the bench code make texts from them and writes each
// to its own file. Both commands stop at the first failure and report it as exit code 1.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, because writing to a stream that never opened leaves it
    // failed.
    return static_cast<bool>(out);
}

// False means that the transcoder refused the encodings or options, or that a result file could
// not be written. Malformed or unmappable input is no failure: it shows only in the counts.
bool Convert(int from, int to, int options, const std::string &in, const std::string &out) {
    CharsetTranscoder transcoder(static_cast<NelkaEncoding>(from), static_cast<NelkaEncoding>(to),
                                 options);
    if (!transcoder.IsValid())
        return false;
    const std::string input = ReadFile(in);
    const auto *src = reinterpret_cast<const unsigned char *>(input.data());
    std::string output;
    std::vector<unsigned char> buffer(1 << 16);
    int done = 0, written = 0;
    // Each round offers all the input that is left, and the 65536-byte buffer bounds what one
    // round can write, so a longer output takes several rounds. A stopped transcoder ends the loop
    // with input left over.
    while (done < static_cast<int>(input.size()) && !transcoder.Stopped()) {
        done += transcoder.Convert(src + done, static_cast<int>(input.size()) - done, buffer.data(),
                                   static_cast<int>(buffer.size()), &written);
        output.append(reinterpret_cast<const char *>(buffer.data()), written);
    }
    // After a stop there is no Finish, so the output ends with what the loop appended; the problem
    // counts are written either way.
    if (!transcoder.Stopped() &&
        transcoder.Finish(buffer.data(), static_cast<int>(buffer.size()), &written))
        output.append(reinterpret_cast<const char *>(buffer.data()), written);
    NelkaProblems problems;
    transcoder.GetProblems(&problems);
    std::ostringstream counts;
    counts << problems.malformed << ' ' << problems.unmappable << ' ' << problems.firstMalformed
           << ' ' << problems.firstUnmappable << '\n';
    return WriteFile(out, output) && WriteFile(out + ".problems", counts.str());
}

int Batch(const std::string &manifest) {
    std::istringstream lines(ReadFile(manifest));
    int from, to, options;
    std::string in, out;
    // Fields are split at white space, so a path in the manifest cannot contain a space.
    while (lines >> from >> to >> options >> in >> out)
        if (!Convert(from, to, options, in, out)) {
            std::fprintf(stderr, "native_transcode: %d %d %d %s failed\n", from, to, options,
                         in.c_str());
            return 1;
        }
    return 0;
}

int Texts(const std::string &catalogs, const std::string &folder, std::size_t minSize) {
    const auto messages = bench::ReadCatalogs(catalogs);
    if (messages.empty()) {
        std::fprintf(stderr, "native_transcode: no message catalogs in %s\n", catalogs.c_str());
        return 1;
    }
    for (const auto &text : bench::MakeTexts(messages, minSize))
        if (!WriteFile(folder + "/" + text.name + ".sjis", text.sjis))
            return 1;
    return 0;
}

} // namespace

// Exit code 2 is kept for a wrong command line, apart from 1 for work that failed.
int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "batch")
        return Batch(args[1]);
    if (args.size() == 4 && args[0] == "texts")
        return Texts(args[1], args[2], std::stoul(args[3]));
    std::fprintf(stderr,
                 "usage: native_transcode batch MANIFEST | texts CATALOGS OUTDIR MINSIZE\n");
    return 2;
}
