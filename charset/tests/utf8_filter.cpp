// Converts standard input to standard output with one of the UTF-8
// converters, for tests that hold them to an outside codec:
//
//     nelkaconv_utf8_filter out|in PIECE DSTSIZE
//
// out is Shift_JIS to UTF-8, in is UTF-8 to Shift_JIS; the input goes in
// pieces of PIECE bytes, each call with DSTSIZE bytes of output. Afterwards
// standard error gets "replacements R pending P": the object's count and the
// bytes it holds at the end.
#include "nelkaconv.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

template <class Stream> int filter(const std::string &input, int piece, int dstSize) {
    Stream stream;
    std::vector<unsigned char> dst(static_cast<std::size_t>(dstSize));
    const auto *src = reinterpret_cast<const unsigned char *>(input.data());
    const int size = static_cast<int>(input.size());
    for (int at = 0; at < size;) {
        const int end = size - at < piece ? size : at + piece;
        while (at < end) {
            int written = 0;
            const int consumed =
                stream.Convert(src + at, end - at, dst.data(), dstSize, CharsetUtf8, &written);
            if (consumed <= 0) {
                std::fprintf(stderr, "no progress at %d\n", at);
                return 1;
            }
            std::fwrite(dst.data(), 1, static_cast<std::size_t>(written), stdout);
            at += consumed;
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "replacements %u pending %d\n", stream.ReplacementCount(),
                 stream.PendingInputBytes());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4 || (std::strcmp(argv[1], "out") != 0 && std::strcmp(argv[1], "in") != 0)) {
        std::fputs("usage: nelkaconv_utf8_filter out|in PIECE DSTSIZE\n", stderr);
        return 2;
    }
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const int piece = std::atoi(argv[2]), dstSize = std::atoi(argv[3]);
    if (piece < 1 || dstSize < CharsetStream::OutputReserve) {
        std::fputs("PIECE must be at least 1 and DSTSIZE at least 12\n", stderr);
        return 2;
    }
    std::string input;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        input.append(buffer, n);
    return std::strcmp(argv[1], "out") == 0 ? filter<CharsetStreamUtf8Out>(input, piece, dstSize)
                                            : filter<CharsetStreamUtf8In>(input, piece, dstSize);
}
