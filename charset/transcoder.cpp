// CharsetTranscoder: a decoder of the input's encoding feeding an encoder of
// the output's, one unit at a time, with ASCII taken in blocks wherever both
// pass it unchanged (or widen or narrow it, for UTF-16).
//
// Each (decoder, encoder) pair is one instance of Run. A call first completes
// the unit its held bytes start, from a copy of them with the input's first
// bytes after them; then it reads the input in place, and holds what the
// input's end cuts.
#include "nelkaconv.h"

#include "converters.h"
#include "encodings/unicode_decoders.h"
#include "encodings/unicode_encoders.h"
#include "kernels/iso2022jp_to_unicode_blocks.h"
#include "kernels/jis_to_unicode_blocks.h"
#include "kernels/plain_blocks.h"
#include "kernels/transcoder_blocks.h"
#include "kernels/unicode_to_iso2022jp_blocks.h"
#include "kernels/utf16_ascii_blocks.h"
#include "kernels/utf16_blocks.h"
#include "kernels/utf16_to_jis_blocks.h"
#include "kernels/utf16_to_utf8_blocks.h"
#include "kernels/utf8_to_euc_blocks.h"
#include "kernels/utf8_to_utf16_blocks.h"
#include "kernels/utf8_validation_blocks.h"
#include "output_space.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace nelkaconv {
namespace {

static_assert(CharsetTranscoder::OutputReserve == OutputReserve);

// Each Japanese charset to and from UTF-8 and UTF-16, and those two between
// themselves, have block code (code page 932 and UTF-8 through
// TakeCleanPiece): a pair whose header is not included would go unit by unit
// without a word.
template <class Decoder, class Encoder> constexpr bool Blocks = PairBlocks<Decoder, Encoder>::Has;
static_assert(Blocks<ShiftJisDecoder, Utf16Encoder> && Blocks<Utf16Decoder, ShiftJisEncoder> &&
              Blocks<EucJpDecoder, Utf8Encoder> && Blocks<EucJpDecoder, Utf16Encoder> &&
              Blocks<Utf8Decoder, EucJpEncoder> && Blocks<Utf16Decoder, EucJpEncoder> &&
              Blocks<Iso2022JpDecoder, Utf8Encoder> && Blocks<Iso2022JpDecoder, Utf16Encoder> &&
              Blocks<Utf8Decoder, Iso2022JpEncoder> && Blocks<Utf16Decoder, Iso2022JpEncoder> &&
              Blocks<Utf8Decoder, Utf16Encoder> && Blocks<Utf16Decoder, Utf8Encoder> &&
              Blocks<Utf8Decoder, Utf8Encoder> && Blocks<Utf16Decoder, Utf16Encoder>);
static_assert(MostPerPut < OutputReserve && MostAtEnd < OutputReserve,
              "a unit, or the end of a text, must fit in the reserve with the zero");
static_assert(sizeof(NelkaProblems) == 24 && sizeof(CharsetTranscoder) == 56);

constexpr int EncodingCount = EncodingUtf16 + 1;
constexpr int KnownOptions =
    NelkaUnmappableQuestion | NelkaStopAtProblem | NelkaJisX0212 | NelkaHankakuKana;

enum Flags : unsigned char {
    FlagStopped = 1,
    FlagInvalid = 2,
};

// The members a call works on.
struct Fields {
    long long &offset;
    NelkaProblems &problems;
    unsigned char &flags;
    unsigned char *held;
    unsigned char &heldCount;
    unsigned char &inMode;
    EncoderState out;
    int options;
};

void CountMalformed(NelkaProblems &problems, long long at) {
    if (problems.malformed == 0)
        problems.firstMalformed = at;
    AddReplacements(problems.malformed, 1);
}

void CountUnmappable(NelkaProblems &problems, long long at) {
    if (problems.unmappable == 0)
        problems.firstUnmappable = at;
    AddReplacements(problems.unmappable, 1);
}

// How many input bytes the fast loop takes before it gives block code,
// which declined the first of them, another try.
constexpr int BlocksRetry = 64;

template <class Decoder> constexpr bool ReadsUtf16 = std::is_same_v<Decoder, Utf16Decoder>;
template <class Encoder> constexpr bool WritesUtf16 = std::is_same_v<Encoder, Utf16Encoder>;
template <class Decoder, class Encoder>
constexpr bool ShiftsMatter =
    std::is_same_v<Decoder, Iso2022JpDecoder> || std::is_same_v<Encoder, Iso2022JpEncoder>;

template <class Decoder> bool DecoderInAscii(const Decoder &decoder, unsigned char mode) {
    if constexpr (std::is_same_v<Decoder, Iso2022JpDecoder>)
        return decoder.AsciiMode(mode);
    else
        return !ReadsUtf16<Decoder>;
}

// Whether the encoder's Fast may write now.
template <class Encoder> bool FastReady(const Encoder &encoder, EncoderState out) {
    if constexpr (WritesUtf16<Encoder>)
        return encoder.Ready(out);
    else
        return true;
}

// Whether an ASCII character starts at p, so that a block of them may.
template <class Decoder> bool AsciiAt(const unsigned char *p, const unsigned char *end) {
    if constexpr (ReadsUtf16<Decoder>)
        return end - p >= 2 && (p[0] | p[1]) < 0x80;
    else
        return *p < 0x80;
}

// Whether a word of ASCII starts at p: worth leaving the fast loop for, as
// the blocks may take it, where a line end or a space between kanji is not.
// UTF-16 is taken in either order: a wrong yes costs one turn of the loop.
template <class Decoder> bool AsciiWordAt(const unsigned char *p, const unsigned char *end) {
    if (end - p < WordSize)
        return false;
    const std::uint64_t word = LoadWord(p);
    if constexpr (ReadsUtf16<Decoder>)
        return (word & 0xFF80FF80FF80FF80u) == 0 || (word & 0x80FF80FF80FF80FFu) == 0;
    else
        return (word & EveryByte(0x80)) == 0;
}

// The ASCII at p taken in blocks, where decoder and encoder both pass it as
// it is (or as UTF-16 units), up to the room for `room` output bytes: the
// input bytes taken, o moved along.
template <class Decoder, class Encoder>
int TakeAscii(const Decoder &decoder, const Encoder &encoder, unsigned char inMode,
              EncoderState out, const unsigned char *p, int n, unsigned char *&o, int room) {
    if (!DecoderInAscii(decoder, inMode) && !ReadsUtf16<Decoder>)
        return 0;
    constexpr bool shifts = ShiftsMatter<Decoder, Encoder>;
    if constexpr (ReadsUtf16<Decoder> && WritesUtf16<Encoder>) {
        return 0;
    } else if constexpr (ReadsUtf16<Decoder>) {
        if (!Encoder::AsciiIsItself(out))
            return 0;
        const bool big = static_cast<Utf16Order>(inMode) == Utf16Order::BigEndian;
        if (static_cast<Utf16Order>(inMode) == Utf16Order::ByMark)
            return 0;
        const int units = TakeUtf16Blocks<NarrowAscii>(p, std::min(n / 2, room), o, big, shifts);
        o += units;
        return 2 * units;
    } else if constexpr (WritesUtf16<Encoder>) {
        if (!encoder.Ready(out))
            return 0;
        const int taken =
            TakeUtf16Blocks<WidenAscii>(p, std::min(n, room / 2), o, encoder.BigEndian(), shifts);
        o += 2 * taken;
        return taken;
    } else {
        if (!Encoder::AsciiIsItself(out))
            return 0;
        const int limit = std::min(n, room);
        if (limit < BlockSize || (LoadWord(p) & EveryByte(0x80)) != 0)
            return 0;
        const int taken = shifts ? TakeBlocks<AsciiWithoutShifts>(p, limit, o)
                                 : TakeBlocks<AllAscii>(p, limit, o);
        o += taken;
        return taken;
    }
}

// Flattened: a decoder's unit passes to the encoder in registers, where a
// call would send it through memory, at several times the cost.
template <class Decoder, class Encoder>
[[gnu::flatten]] Converted Run(const Decoder &decoder, const Encoder &encoder, Fields f,
                               const unsigned char *src, int srcLen, unsigned char *dst,
                               int dstSize, bool heldOnly) {
    unsigned char *o = dst;
    // A unit starts only where the reserve lies wholly ahead.
    unsigned char *const last = dst + dstSize - OutputReserve;
    const unsigned char *p = src;
    const unsigned char *const end = src + (srcLen > 0 ? srcLen : 0);
    const long long base = f.offset;
    const bool stop = (f.options & NelkaStopAtProblem) != 0;
    const char32_t unmapped = (f.options & NelkaUnmappableQuestion) != 0 ? U'?' : Encoder::Mark;
    // The modes in locals, which the output's stores cannot alias.
    unsigned char inMode = f.inMode, outMode = f.out.mode;
    unsigned int heldKana = f.out.heldKana;
    const EncoderState out{outMode, heldKana};
    bool stopped = false;

    // A character without a form, or a malformed unit, at input offset `at`:
    // false to stop before it.
    const auto problem = [&](const Unit &unit, long long at) {
        if (unit.kind == UnitKind::Character)
            CountUnmappable(f.problems, at);
        else
            CountMalformed(f.problems, at);
        if (stop)
            return false;
        o += encoder.Write(unit.kind == UnitKind::Character ? unmapped : Encoder::Mark, o, out)
                 .written;
        return true;
    };
    const auto write = [&](const Unit &unit, long long at) {
        if (unit.kind == UnitKind::Character) {
            const Put put = encoder.Write(unit.cp, o, out);
            o += put.written;
            return put.mapped || problem(unit, at);
        }
        return unit.kind != UnitKind::Malformed || problem(unit, at);
    };

    long long heldAt = base - f.heldCount;
    while (f.heldCount != 0 && p < end && o <= last) {
        unsigned char joined[2 * LongestUnit];
        const int held = f.heldCount;
        const int more = static_cast<int>(std::min<std::ptrdiff_t>(end - p, LongestUnit));
        std::memcpy(joined, f.held, held);
        std::memcpy(joined + held, p, more);
        const Unit unit = decoder.Next(joined, joined + held + more, inMode);
        if (unit.kind == UnitKind::Short) {
            // All the input there is, and still a unit's start.
            std::memcpy(f.held + held, p, more);
            f.heldCount = static_cast<unsigned char>(held + more);
            p += more;
            break;
        }
        if (!write(unit, heldAt)) {
            stopped = true;
            break;
        }
        if (unit.length < held) {
            std::memmove(f.held, f.held + unit.length, held - unit.length);
            f.heldCount = static_cast<unsigned char>(held - unit.length);
            heldAt += unit.length;
        } else {
            p += unit.length - held;
            f.heldCount = 0;
        }
    }

    // Where a unit cannot reach past the input's end.
    const unsigned char *const fastEnd = end - std::min<std::ptrdiff_t>(end - p, LongestUnit);
    while (!heldOnly && !stopped && p < end && o <= last) {
        if constexpr (PairBlocks<Decoder, Encoder>::Has) {
            const BlocksTaken taken = PairBlocks<Decoder, Encoder>::Take(
                decoder, encoder, inMode, out, p, static_cast<int>(end - p), o,
                static_cast<int>(last - o) + OutputReserve - 1);
            if (taken.consumed != 0) {
                p += taken.consumed;
                o += taken.written;
                continue;
            }
        }
        if (AsciiAt<Decoder>(p, end)) {
            const int room = static_cast<int>(last - o) + 1;
            const int taken =
                TakeAscii(decoder, encoder, inMode, out, p, static_cast<int>(end - p), o, room);
            if (taken != 0) {
                p += taken;
                continue;
            }
        }
        if (p < fastEnd && FastReady(encoder, out)) {
            // The common characters one after another, until one is not, or
            // ASCII comes that blocks may take.
            // Where the pair has block code, back to it after a few units.
            const unsigned char *const from = p;
            const unsigned char *const fastStop =
                PairBlocks<Decoder, Encoder>::Has ? std::min(fastEnd, p + BlocksRetry) : fastEnd;
            while (p < fastStop && o <= last) {
                const Unit unit = decoder.Fast(p, inMode);
                if (unit.length == 0)
                    break;
                const int n = encoder.Fast(unit.cp, o, out);
                if (n == 0)
                    break;
                p += unit.length;
                o += n;
                if (unit.cp < 0x80 && AsciiWordAt<Decoder>(p, end))
                    break;
            }
            if (p != from)
                continue;
        }
        const Unit unit = decoder.Next(p, end, inMode);
        if (unit.kind == UnitKind::Short) {
            f.heldCount = static_cast<unsigned char>(end - p);
            std::memcpy(f.held, p, f.heldCount);
            p = end;
            break;
        }
        if (!write(unit, base + (p - src))) {
            stopped = true;
            break;
        }
        p += unit.length;
    }

    f.inMode = inMode;
    f.out.mode = outMode;
    f.out.heldKana = heldKana;
    if (stopped)
        f.flags |= FlagStopped;
    f.offset = base + (p - src);
    *o = 0;
    return {static_cast<int>(p - src), static_cast<int>(o - dst)};
}

// Code page 932 to and from UTF-8 have block code of their own, the UTF-8
// converters', under this mapping and these rules for what is malformed. A
// piece they take without a replacement is taken so; one with a replacement
// goes again unit by unit, which counts and places each problem. False when
// it goes unit by unit.
constexpr bool HasCleanPieces(int from, int to) {
    return (from == EncodingShiftJis && to == EncodingUtf8) ||
           (from == EncodingUtf8 && to == EncodingShiftJis);
}

bool TakeCleanPiece(int from, Fields f, const unsigned char *src, int srcLen, unsigned char *dst,
                    int dstSize, Converted &done) {
    const bool out = from == EncodingShiftJis;
    StreamState state = {};
    unsigned int replacements = 0;
    done = out ? Sjis2Utf8(state, replacements, src, srcLen, dst, dstSize)
               : Utf82Sjis(state, replacements, src, srcLen, dst, dstSize);
    if (replacements != 0)
        return false;
    if (out) {
        f.held[0] = state[PendingByte];
        f.heldCount = state[PendingByte] != 0 ? 1 : 0;
    } else {
        f.heldCount = state[HeldCountByte];
        std::memcpy(f.held, state + HeldBytes, f.heldCount);
    }
    f.offset += done.consumed;
    return true;
}

// The end of a text: its held bytes as one malformed unit, then what the
// encoder writes last.
template <class Encoder> int RunEnd(const Encoder &encoder, Fields f, unsigned char *dst) {
    unsigned char *o = dst;
    if (f.heldCount != 0 && (f.flags & FlagStopped) == 0) {
        CountMalformed(f.problems, f.offset - f.heldCount);
        if ((f.options & NelkaStopAtProblem) == 0)
            o += encoder.Write(Encoder::Mark, o, f.out).written;
    }
    o += encoder.End(o, f.out);
    *o = 0;
    return static_cast<int>(o - dst);
}

JisMapping MappingOf(int encoding) {
    return encoding >= EncodingShiftJisJis && encoding <= EncodingIso2022jp1
               ? JisMapping::Jis
               : JisMapping::Microsoft;
}

template <class F> auto WithDecoder(int from, int options, F f) {
    const JisMapping mapping = MappingOf(from);
    switch (from) {
    case EncodingShiftJis:
    case EncodingShiftJisJis:
        return f(ShiftJisDecoder(mapping));
    case EncodingEucJp:
    case EncodingEucJpJis:
        return f(EucJpDecoder(mapping));
    case EncodingIso2022jp:
    case EncodingIso2022jpJis:
    case EncodingIso2022jp1:
        return f(Iso2022JpDecoder(mapping,
                                  from == EncodingIso2022jp1 || (options & NelkaJisX0212) != 0,
                                  (options & NelkaHankakuKana) != 0));
    case EncodingUtf8:
        return f(Utf8Decoder());
    default:
        return f(Utf16Decoder());
    }
}

template <class F> auto WithEncoder(int to, int options, F f) {
    const JisMapping mapping = MappingOf(to);
    switch (to) {
    case EncodingShiftJis:
    case EncodingShiftJisJis:
        return f(ShiftJisEncoder(mapping));
    case EncodingEucJp:
    case EncodingEucJpJis:
        return f(EucJpEncoder(mapping));
    case EncodingIso2022jp:
    case EncodingIso2022jpJis:
    case EncodingIso2022jp1:
        return f(Iso2022JpEncoder(mapping,
                                  to == EncodingIso2022jp1 || (options & NelkaJisX0212) != 0,
                                  (options & NelkaHankakuKana) != 0));
    case EncodingUtf8:
        return f(Utf8Encoder());
    default:
        return f(Utf16Encoder(to == EncodingUtf16BE, to == EncodingUtf16));
    }
}

// The mode each text starts in: ASCII in ISO-2022-JP, UTF-16's order, and no
// byte order mark written yet.
unsigned char FirstInMode(int from) {
    return static_cast<unsigned char>(from == EncodingUtf16BE ? Utf16Order::BigEndian
                                      : from == EncodingUtf16 ? Utf16Order::ByMark
                                                              : Utf16Order::LittleEndian);
}

} // namespace
} // namespace nelkaconv

using namespace nelkaconv;

CharsetTranscoder::CharsetTranscoder(NelkaEncoding from, NelkaEncoding to, int options)
    : offset_(0), problems_{0, 0, -1, -1}, from_(0), to_(0), options_(0), flags_(0), held_{},
      heldCount_(0), inMode_(0), outMode_(0), reserved_(0), heldKana_(0) {
    static_assert(offsetof(CharsetTranscoder, problems_) == 8 &&
                      offsetof(CharsetTranscoder, from_) == 32 &&
                      offsetof(CharsetTranscoder, heldKana_) == 52,
                  "the layout must not depend on how a compiler aligns 64-bit members");
    const bool known = from >= 0 && from < EncodingCount && to >= 0 && to < EncodingCount &&
                       (options & ~KnownOptions) == 0;
    if (!known) {
        flags_ = FlagInvalid | FlagStopped;
        return;
    }
    from_ = static_cast<unsigned char>(from);
    to_ = static_cast<unsigned char>(to);
    options_ = static_cast<unsigned char>(options);
    inMode_ = FirstInMode(from);
}

bool CharsetTranscoder::IsValid() const {
    return (flags_ & FlagInvalid) == 0;
}

bool CharsetTranscoder::Stopped() const {
    return (flags_ & FlagStopped) != 0;
}

int CharsetTranscoder::PendingInputBytes() const {
    return heldCount_;
}

void CharsetTranscoder::GetProblems(NelkaProblems *problems) const {
    *problems = problems_;
}

int CharsetTranscoder::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                               int dstSize, int *written) {
    if (BelowReserve(dstSize))
        return Consumed({0, 0}, written);
    if (Stopped() || srcLen <= 0) {
        dst[0] = 0;
        return Consumed({0, 0}, written);
    }
    const Fields fields{
        offset_, problems_, flags_, held_, heldCount_, inMode_, {outMode_, heldKana_}, options_};
    const auto units = [&](const unsigned char *from, int n, unsigned char *to, int size,
                           bool heldOnly) {
        return WithDecoder(from_, options_, [&](const auto &decoder) {
            return WithEncoder(to_, options_, [&](const auto &encoder) {
                return Run(decoder, encoder, fields, from, n, to, size, heldOnly);
            });
        });
    };
    if (!HasCleanPieces(from_, to_))
        return Consumed(units(src, srcLen, dst, dstSize, false), written);
    // The character held from the last piece first, unit by unit; then the
    // rest through the block code where it is clean.
    Converted done = heldCount_ != 0 ? units(src, srcLen, dst, dstSize, true) : Converted{0, 0};
    if (heldCount_ != 0 || Stopped() || done.consumed == srcLen ||
        BelowReserve(dstSize - done.written))
        return Consumed(done, written);
    Converted rest;
    if (!TakeCleanPiece(from_, fields, src + done.consumed, srcLen - done.consumed,
                        dst + done.written, dstSize - done.written, rest))
        rest = units(src + done.consumed, srcLen - done.consumed, dst + done.written,
                     dstSize - done.written, false);
    return Consumed({done.consumed + rest.consumed, done.written + rest.written}, written);
}

bool CharsetTranscoder::Finish(unsigned char *dst, int dstSize, int *written) {
    if (BelowReserve(dstSize)) {
        Consumed({0, 0}, written);
        return false;
    }
    int n = 0;
    if (IsValid()) {
        const Fields fields{
            offset_, problems_, flags_, held_, heldCount_, inMode_, {outMode_, heldKana_},
            options_};
        n = WithEncoder(to_, options_,
                        [&](const auto &encoder) { return RunEnd(encoder, fields, dst); });
        flags_ = 0;
        heldCount_ = 0;
        inMode_ = FirstInMode(from_);
        outMode_ = 0;
        heldKana_ = 0;
    } else {
        dst[0] = 0;
    }
    Consumed({0, n}, written);
    return true;
}
