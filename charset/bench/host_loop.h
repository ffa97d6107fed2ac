// The calls a host makes to convert a text: each call gets the next piece and
// the rest of the output buffer, and the output is the calls' outputs
// joined. Shared by the benchmark and its 32-bit rows, so that both time the
// same calls.
#ifndef NELKACONV_BENCH_HOST_LOOP_H
#define NELKACONV_BENCH_HOST_LOOP_H

#include "nelkaconv.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace bench {

inline const unsigned char *BytesOf(const std::string &s) {
    return reinterpret_cast<const unsigned char *>(s.data());
}
inline unsigned char *BytesOf(std::string &s) {
    return reinterpret_cast<unsigned char *>(s.data());
}

template <class Stream>
std::size_t Convert(const std::string &in, std::string &out, NelkaCharset charset, bool hankakuKana,
                    std::size_t pieceSize) {
    Stream stream;
    stream.EnableHankakuKana(hankakuKana);
    std::size_t at = 0, outAt = 0;
    while (at < in.size()) {
        const std::size_t length = std::min(pieceSize, in.size() - at);
        int written = 0;
        at += static_cast<std::size_t>(
            stream.Convert(BytesOf(in) + at, static_cast<int>(length), BytesOf(out) + outAt,
                           static_cast<int>(out.size() - outAt), charset, &written));
        outAt += static_cast<std::size_t>(written);
    }
    return outAt;
}

// One of the benchmark's conversions: Shift_JIS to the charset (output) or
// back, by the class that converts it. The flag only matters to ISO-2022-JP.
inline std::size_t ConvertText(bool output, NelkaCharset charset, bool hankakuKana,
                               const std::string &in, std::string &out, std::size_t pieceSize) {
    if (charset == CharsetUtf8)
        return output ? Convert<CharsetStreamUtf8Out>(in, out, charset, false, pieceSize)
                      : Convert<CharsetStreamUtf8In>(in, out, charset, false, pieceSize);
    return output ? Convert<CharsetStreamOut>(in, out, charset, hankakuKana, pieceSize)
                  : Convert<CharsetStreamIn>(in, out, charset, hankakuKana, pieceSize);
}

// The same calls to CharsetTranscoder, then Finish, which ends the text. A
// call that neither consumes nor writes ends the loop, so that a converter
// that stalls shows in the output check instead of hanging the benchmark.
inline std::size_t Transcode(const std::string &in, std::string &out, NelkaEncoding from,
                             NelkaEncoding to, int options, std::size_t pieceSize) {
    CharsetTranscoder transcoder(from, to, options);
    std::size_t at = 0, outAt = 0;
    while (at < in.size()) {
        const std::size_t length = std::min(pieceSize, in.size() - at);
        int written = 0;
        const int consumed =
            transcoder.Convert(BytesOf(in) + at, static_cast<int>(length), BytesOf(out) + outAt,
                               static_cast<int>(out.size() - outAt), &written);
        if (consumed <= 0 && written <= 0)
            break;
        at += static_cast<std::size_t>(consumed);
        outAt += static_cast<std::size_t>(written);
    }
    int written = 0;
    transcoder.Finish(BytesOf(out) + outAt, static_cast<int>(out.size() - outAt), &written);
    return outAt + static_cast<std::size_t>(written);
}

// Room for any conversion of n input bytes, the terminating zero included.
inline std::size_t OutputRoom(std::size_t n) {
    return n * 5 + 16;
}

constexpr std::size_t PieceSize = 4096;

} // namespace bench

#endif
