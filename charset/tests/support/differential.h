// The library's converter objects and the step-by-step reference driven side
// by side: every call goes to both with the same input, dstSize, flag and
// charset, into output buffers filled alike, and whatever differs first (the
// result, the count written, any byte of the buffer, the terminator's
// position, any of the four state bytes, the replacement count) is reported.
#ifndef NELKACONV_TESTS_SUPPORT_DIFFERENTIAL_H
#define NELKACONV_TESTS_SUPPORT_DIFFERENTIAL_H

#include "nelkaconv.h"
#include "reference/reference.h"
#include "tests/support/stream_probe.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace differential {

// The converter classes, by what their Convert does.
enum class Direction { Out, In, Utf8Out, Utf8In };

template <class Stream> constexpr Direction DirectionOf = Direction::Out;
template <> inline constexpr Direction DirectionOf<CharsetStreamIn> = Direction::In;
template <> inline constexpr Direction DirectionOf<CharsetStreamUtf8Out> = Direction::Utf8Out;
template <> inline constexpr Direction DirectionOf<CharsetStreamUtf8In> = Direction::Utf8In;

template <class Stream>
constexpr bool CountsReplacements =
    DirectionOf<Stream> == Direction::Utf8Out || DirectionOf<Stream> == Direction::Utf8In;

// The reference's object: the same fields, the same dispatch.
struct ReferenceStream {
    nelkaconv::StreamState state{};
    bool hankakuKana = false;
    unsigned int replacements = 0;

    nelkaconv::Converted Convert(Direction direction, const unsigned char *src, int srcLen,
                                 unsigned char *dst, int dstSize, NelkaCharset charset) {
        namespace ref = nelkaconv::reference;
        if (direction == Direction::Utf8Out || direction == Direction::Utf8In) {
            if (charset != CharsetUtf8)
                return ref::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
            return direction == Direction::Utf8Out
                       ? ref::Sjis2Utf8(state, replacements, src, srcLen, dst, dstSize)
                       : ref::Utf82Sjis(state, replacements, src, srcLen, dst, dstSize);
        }
        const bool output = direction == Direction::Out;
        if (charset == CharsetEucJp)
            return output ? ref::Sjis2Euc(state, src, srcLen, dst, dstSize)
                          : ref::Euc2Sjis(state, src, srcLen, dst, dstSize);
        if (charset == CharsetIso2022jp)
            return output ? ref::Sjis2Iso2022jp(state, hankakuKana, src, srcLen, dst, dstSize)
                          : ref::Iso2022jp2Sjis(state, hankakuKana, src, srcLen, dst, dstSize);
        return ref::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    }
};

struct Call {
    int consumed;
    int written;
    std::string difference; // empty when both agree
};

template <class Stream> class Pair {
  public:
    void EnableHankakuKana(bool enable) {
        fast_.EnableHankakuKana(enable);
        reference_.hankakuKana = enable;
    }

    const probe::Probe<Stream> &Fast() const { return fast_; }
    // The library's output buffer of the last call, all dstSize bytes.
    const unsigned char *Buffer() const { return fastDst_.get(); }

    // src must hold srcLen bytes (it may be null when srcLen is 0); each side
    // writes into a heap buffer of exactly dstSize bytes.
    Call Convert(const unsigned char *src, int srcLen, int dstSize, NelkaCharset charset) {
        const auto size = static_cast<std::size_t>(dstSize);
        fastDst_.reset(new unsigned char[size]);
        const std::unique_ptr<unsigned char[]> referenceDst(new unsigned char[size]);
        std::memset(fastDst_.get(), probe::Unwritten, size);
        std::memset(referenceDst.get(), probe::Unwritten, size);

        int written = -1;
        const int consumed = fast_.Convert(src, srcLen, fastDst_.get(), dstSize, charset, &written);
        const nelkaconv::Converted expected = reference_.Convert(
            DirectionOf<Stream>, src, srcLen, referenceDst.get(), dstSize, charset);

        Call call{consumed, written, {}};
        char text[160];
        if (consumed != expected.consumed) {
            std::snprintf(text, sizeof text, "consumed %d, the reference %d", consumed,
                          expected.consumed);
            call.difference = text;
        } else if (written != expected.written) {
            std::snprintf(text, sizeof text, "wrote %d bytes, the reference %d", written,
                          expected.written);
            call.difference = text;
        } else if (std::memcmp(fastDst_.get(), referenceDst.get(), size) != 0) {
            std::size_t at = 0;
            while (fastDst_[at] == referenceDst[at])
                ++at;
            std::snprintf(text, sizeof text, "output byte %zu is %02X, the reference's %02X", at,
                          fastDst_[at], referenceDst[at]);
            call.difference = text;
        } else if (std::memcmp(fast_.State(), reference_.state, sizeof reference_.state) != 0) {
            // All four bytes, even one that no later call reads before
            // writing it again: the object's bytes are part of the interface
            // (hosts copy objects), so the runs keep the steps' bookkeeping
            // of them (lastCell, lastPair, second), and this comparison is
            // what holds them to it. Keep it whole.
            const unsigned char *s = fast_.State(), *r = reference_.state;
            std::snprintf(text, sizeof text,
                          "state %02X %02X %02X %02X, the reference's %02X %02X %02X %02X", s[0],
                          s[1], s[2], s[3], r[0], r[1], r[2], r[3]);
            call.difference = text;
        } else if constexpr (CountsReplacements<Stream>) {
            if (fast_.ReplacementCount() != reference_.replacements) {
                std::snprintf(text, sizeof text, "%u replacements, the reference %u",
                              fast_.ReplacementCount(), reference_.replacements);
                call.difference = text;
            }
        }
        return call;
    }

  private:
    probe::Probe<Stream> fast_;
    ReferenceStream reference_;
    std::unique_ptr<unsigned char[]> fastDst_;
};

} // namespace differential

#endif
