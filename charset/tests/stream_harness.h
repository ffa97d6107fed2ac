// Drives converter objects through the exported API the way a host does, with
// every call's input and output in buffers of their exact size and canary
// bytes after the output, and checks the calling contract on each call.
#ifndef NELKACONV_TESTS_STREAM_HARNESS_H
#define NELKACONV_TESTS_STREAM_HARNESS_H

#include "hex.h"
#include "nelkaconv.h"
#include "tests/support/stream_probe.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace harness {

inline const unsigned char *data(const Bytes &bytes) {
    return reinterpret_cast<const unsigned char *>(bytes.data());
}

using OutProbe = probe::Probe<CharsetStreamOut>;
using InProbe = probe::Probe<CharsetStreamIn>;

// A table row's name, as GoogleTest names each parameterised case.
template <class Case> std::string caseName(const testing::TestParamInfo<Case> &info) {
    return info.param.name;
}

struct Call {
    int consumed;
    Bytes output; // before the terminating zero
};

// Bytes after dstSize, left as they were filled unless a call writes past it.
constexpr int CanaryBytes = 16;
constexpr unsigned char Canary = probe::Unwritten;

// One Convert call on a copy of the input in a buffer of its exact size, with
// dstSize bytes of output followed by canaries; checks what every call
// promises: a result in 0..srcLen, progress when there is input, the
// terminator where `written` says and inside dstSize, nothing changed past
// the terminator.
template <class Stream>
Call convert(Stream &stream, const Bytes &input, NelkaCharset charset, int dstSize) {
    const std::vector<unsigned char> src(input.begin(), input.end());
    std::vector<unsigned char> dst(static_cast<std::size_t>(dstSize + CanaryBytes), Canary);
    int written = -1;
    const int srcLen = static_cast<int>(src.size());
    const int consumed = stream.Convert(src.empty() ? nullptr : src.data(), srcLen, dst.data(),
                                        dstSize, charset, &written);
    EXPECT_GE(consumed, 0);
    EXPECT_LE(consumed, srcLen);
    if (srcLen > 0) {
        EXPECT_GT(consumed, 0) << "no progress";
    }
    EXPECT_GE(written, 0);
    EXPECT_LT(written, dstSize) << "terminator outside the buffer";
    if (written >= 0 && written < dstSize) {
        EXPECT_EQ(dst[static_cast<std::size_t>(written)], 0) << "no terminator at written";
    }
    for (int i = written < 0 ? dstSize : written + 1; i < dstSize + CanaryBytes; ++i) {
        EXPECT_EQ(dst[static_cast<std::size_t>(i)], Canary)
            << (i < dstSize ? "changed past the terminator at " : "written past dstSize at ") << i;
        if (dst[static_cast<std::size_t>(i)] != Canary)
            break;
    }
    if (written < 0 || written >= dstSize)
        return {consumed, {}};
    return {consumed, Bytes(dst.begin(), dst.begin() + written)};
}

// The whole input in one call with room for any output.
template <class Stream>
Bytes convertWhole(Stream &stream, const Bytes &input, NelkaCharset charset) {
    const Call call = convert(stream, input, charset, static_cast<int>(input.size()) * 5 + 16);
    EXPECT_EQ(call.consumed, static_cast<int>(input.size()));
    return call.output;
}

template <class Stream>
Bytes convertWhole(const Bytes &input, NelkaCharset charset, bool hankakuKana) {
    Stream stream;
    stream.EnableHankakuKana(hankakuKana);
    return convertWhole(stream, input, charset);
}

// The piece sizes the property tests take: every size up to 64, then a few
// that cut long texts at odd places and the host's usual 4 KiB.
inline std::vector<std::size_t> pieceSizes() {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 1; size <= 64; ++size)
        sizes.push_back(size);
    sizes.insert(sizes.end(), {100, 777, 4096});
    return sizes;
}

// Feeds input in pieces of pieceSize, each passed again from where the last
// call stopped, with a random dstSize from the reserve up for every call.
template <class Stream>
Bytes convertInPieces(Stream &stream, const Bytes &input, NelkaCharset charset,
                      std::size_t pieceSize, std::mt19937 &rng) {
    constexpr int least = CharsetStream::OutputReserve;
    std::uniform_int_distribution<int> small(least, 40), any(least, 4096);
    Bytes output;
    for (std::size_t at = 0; at < input.size();) {
        const Bytes piece = input.substr(at, pieceSize);
        for (std::size_t done = 0; done < piece.size();) {
            const int dstSize = rng() % 8 == 0 ? any(rng) : small(rng);
            const Call call = convert(stream, piece.substr(done), charset, dstSize);
            if (call.consumed <= 0)
                return output; // reported by convert
            done += static_cast<std::size_t>(call.consumed);
            output += call.output;
        }
        at += piece.size();
    }
    return output;
}

} // namespace harness

#endif
