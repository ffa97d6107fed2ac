// Drives one converter object through random pieces of the fuzzer's input:
// random piece sizes, random dstSize from the reserve up, flag toggles and charset
// switches, every input and output in a heap buffer of its exact size so that
// the sanitizers see any byte read or written outside it. Checks what every
// call promises and that the step-by-step reference, given the same calls,
// does exactly the same; aborts on the first broken promise.
#ifndef NELKACONV_FUZZ_STREAM_DRIVER_H
#define NELKACONV_FUZZ_STREAM_DRIVER_H

#include "kernels/dispatch.h"
#include "nelkaconv.h"
#include "tests/support/differential.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace fuzz {

[[noreturn]] inline void broken(const char *promise, int srcLen, int dstSize, int charset,
                                const std::string &detail = {}) {
    std::fprintf(stderr, "broken promise: %s (srcLen %d, dstSize %d, charset %d)%s%s\n", promise,
                 srcLen, dstSize, charset, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

// The choices (and the path of the block code) come from the input's first 8
// bytes, the text from the rest, so that the fuzzer mutates both.
class Choices {
  public:
    explicit Choices(std::uint64_t seed) : x_(seed | 1) {}
    unsigned Next(unsigned bound) { // xorshift64*
        x_ ^= x_ >> 12;
        x_ ^= x_ << 25;
        x_ ^= x_ >> 27;
        return static_cast<unsigned>((x_ * 0x2545F4914F6CDD1DULL) >> 33) % bound;
    }

  private:
    std::uint64_t x_;
};

// What a call may write after its last test passed, at dstSize -
// OutputReserve bytes, the zero included. Every converter may complete a
// character of two bytes there; Shift_JIS to EUC-JP then a single byte,
// whose test comes after it; Shift_JIS to ISO-2022-JP a kanji after ESC $ B
// and then a single byte after ESC ( B. The UTF-8 converters may write the
// replacement of a held start that the tested byte broke and then that
// byte's character: U+FFFD and a character of three bytes into UTF-8, two
// geta marks into Shift_JIS.
constexpr int Zero = 1, Pair = 2, Single = 1, Escape = 3, InUtf8 = 3;
constexpr int MostPastTest = Pair + Zero;
constexpr int MostPastTestToEuc = Pair + Single + Zero;
constexpr int MostPastTestToIso = Escape + Pair + Escape + Single + Zero;
constexpr int MostPastTestToUtf8 = InUtf8 + InUtf8 + Zero;
constexpr int MostPastTestFromUtf8 = Pair + Pair + Zero;

// The most a call writes, the zero included.
inline int mostWritten(differential::Direction direction, int charset, int dstSize) {
    using differential::Direction;
    const int mark = dstSize - CharsetStream::OutputReserve;
    if (charset == CharsetUtf8 && direction == Direction::Utf8Out)
        return mark + MostPastTestToUtf8;
    if (charset == CharsetUtf8 && direction == Direction::Utf8In)
        return mark + MostPastTestFromUtf8;
    const bool output = direction == Direction::Out;
    if (output && charset == CharsetIso2022jp)
        return mark + MostPastTestToIso;
    if (output && charset == CharsetEucJp)
        return mark + MostPastTestToEuc;
    return mark + MostPastTest;
}

template <class Stream> int pending(const Stream &stream, NelkaCharset) {
    return stream.PendingInputBytes();
}
template <> inline int pending(const CharsetStreamIn &stream, NelkaCharset charset) {
    return stream.PendingInputBytes(charset);
}

template <class Stream> void driveOnePath(const std::uint8_t *data, std::size_t size) {
    constexpr differential::Direction direction = differential::DirectionOf<Stream>;
    constexpr bool utf8 = differential::CountsReplacements<Stream>;
    std::uint64_t seed = 0;
    const std::size_t header = size < 8 ? size : 8;
    std::memcpy(&seed, data, header);
    Choices choose(seed);
    const std::uint8_t *text = data + header;
    const std::size_t textSize = size - header;

    // The UTF-8 converters convert for one charset, which they get most of
    // the time; the others pass Shift_JIS through for it.
    const NelkaCharset charsets[] = {CharsetEucJp, CharsetIso2022jp, CharsetUtf8, CharsetShiftJis,
                                     static_cast<NelkaCharset>(7)};
    const auto pickCharset = [&] {
        return utf8 && choose.Next(4) != 0 ? CharsetUtf8 : charsets[choose.Next(5)];
    };
    NelkaCharset charset = pickCharset();
    differential::Pair<Stream> pair;
    const Stream &stream = pair.Fast();
    pair.EnableHankakuKana(choose.Next(2) != 0);

    for (std::size_t at = 0; at <= textSize;) {
        if (choose.Next(16) == 0)
            pair.EnableHankakuKana(choose.Next(2) != 0);
        if (choose.Next(16) == 0)
            charset = pickCharset();
        const std::size_t left = textSize - at;
        std::size_t length = choose.Next(8) == 0 ? choose.Next(4096) : choose.Next(64);
        if (length > left)
            length = left;
        const int dstSize =
            CharsetStream::OutputReserve +
            static_cast<int>(choose.Next(8) == 0 ? choose.Next(20000) : choose.Next(48));

        const std::unique_ptr<unsigned char[]> src(length ? new unsigned char[length] : nullptr);
        if (length)
            std::memcpy(src.get(), text + at, length);
        const int srcLen = static_cast<int>(length);

        // The overload without a count must convert alike, from a copy.
        Stream twin(stream);
        const std::unique_ptr<unsigned char[]> twinDst(
            new unsigned char[static_cast<std::size_t>(dstSize)]);
        const int twinConsumed = twin.Convert(src.get(), srcLen, twinDst.get(), dstSize, charset);

        const int heldBefore = pending(stream, charset);
        const differential::Call call = pair.Convert(src.get(), srcLen, dstSize, charset);
        const int consumed = call.consumed, written = call.written;
        const unsigned char *dst = pair.Buffer();

        if (!call.difference.empty())
            broken("the step-by-step reference's conversion", srcLen, dstSize, charset,
                   call.difference);
        if (consumed < 0 || consumed > srcLen)
            broken("result in 0..srcLen", srcLen, dstSize, charset);
        if (srcLen > 0 && consumed == 0)
            broken("progress on a call with input", srcLen, dstSize, charset);
        if (written < 0 || written >= dstSize || dst[static_cast<std::size_t>(written)] != 0)
            broken("the terminator inside dstSize, where written says", srcLen, dstSize, charset);
        if (written + 1 > mostWritten(direction, charset, dstSize))
            broken("the output-space bound", srcLen, dstSize, charset);
        if (twinConsumed != consumed ||
            std::memcmp(twinDst.get(), dst, static_cast<std::size_t>(written) + 1) != 0)
            broken("both Convert overloads alike", srcLen, dstSize, charset);
        const int held = pending(stream, charset);
        if (held < 0 || held > (utf8 ? 3 : 2))
            broken("PendingInputBytes in 0..2 (0..3 for UTF-8 input)", srcLen, dstSize, charset);
        if (srcLen == 0 && (written != 0 || held != heldBefore))
            broken("an empty call writes only the zero and keeps the state", srcLen, dstSize,
                   charset);

        at += static_cast<std::size_t>(consumed);
        if (at == textSize && length == 0)
            break; // after one empty call at the end
    }
}

// The same calls on every path of the block code the build has (the AVX2
// and AVX-512 paths are the ones below them where the processor lacks
// them).
template <class Stream> void drive(const std::uint8_t *data, std::size_t size) {
    for (const nelkaconv::VectorPath path : nelkaconv::BuiltPaths) {
        nelkaconv::SwitchPath(path);
        driveOnePath<Stream>(data, size);
    }
}

} // namespace fuzz

#endif
