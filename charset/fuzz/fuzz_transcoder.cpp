// CharsetTranscoder against its reference composition on any bytes: the
// input's first four bytes pick the encodings, the options and the path of
// the block code, the next eight seed the piece and buffer sizes, the rest
// is the text. It is converted in one call and in random pieces into random
// buffers from OutputReserve up; the first difference aborts.
#include "stream_driver.h"
#include "tests/support/transcoder_driver.h"

namespace {

constexpr std::size_t Header = 12;

[[noreturn]] void differs(const std::string &difference) {
    std::fprintf(stderr, "the transcoder differs from the reference: %s\n", difference.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < Header)
        return 0;
    const auto from = static_cast<NelkaEncoding>(data[0] % (EncodingUtf16 + 1));
    const auto to = static_cast<NelkaEncoding>(data[1] % (EncodingUtf16 + 1));
    const int options =
        data[2] & (NelkaUnmappableQuestion | NelkaStopAtProblem | NelkaJisX0212 | NelkaHankakuKana);
    const nelkaconv::VectorPath path =
        nelkaconv::BuiltPaths[data[3] %
                              (sizeof nelkaconv::BuiltPaths / sizeof nelkaconv::BuiltPaths[0])];
    std::uint64_t seed = 0;
    for (std::size_t i = 4; i < Header; ++i)
        seed = seed << 8 | data[i];
    const transcoding::Bytes text(reinterpret_cast<const char *>(data) + Header, size - Header);

    nelkaconv::SwitchPath(path);
    fuzz::Choices choices(seed);
    std::string difference = transcoding::CompareWhole(from, to, options, text);
    if (difference.empty())
        difference = transcoding::ComparePieces(
            from, to, options, text,
            [&](std::size_t left) {
                return choices.Next(4) == 0 ? 1 + choices.Next(static_cast<unsigned>(left))
                                            : std::min<std::size_t>(left, 1 + choices.Next(16));
            },
            [&] {
                return CharsetTranscoder::OutputReserve + static_cast<int>(choices.Next(4) == 0
                                                                               ? choices.Next(300)
                                                                               : choices.Next(10));
            });
    nelkaconv::SwitchPath(nelkaconv::FastestPath);
    if (!difference.empty())
        differs(difference);
    return 0;
}
