// UTF-8 to Shift_JIS.
#include "converters.h"
#include "encodings/cp932.h"
#include "encodings/sjis_forms.h"
#include "encodings/utf8.h"
#include "kernels/utf8_blocks.h"
#include "kernels/utf8_to_sjis_avx2.h"
#include "kernels/utf8_to_sjis_avx512.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "runs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

namespace {

// The most a step writes: a double-byte character or the geta mark.
constexpr int MostPerStep = 2;

// Writes the Shift_JIS code of a code point, or the geta mark and a count
// when it has none. Both bytes are written either way (the second of a
// single byte is left for the next step to overwrite), which spares a branch
// that kana and kanji would take at random; the step's room holds them.
inline unsigned char *putCode(std::uint16_t code, unsigned char *o, unsigned int &replaced) {
    if (code == 0) {
        code = GetaCode;
        ++replaced;
    }
    const bool pair = code > 0xFF;
    o[0] = static_cast<unsigned char>(pair ? code >> 8 : code);
    o[1] = static_cast<unsigned char>(code);
    return o + 1 + pair;
}

// The characters that start in the block at src[i]'s first half, when they
// are ASCII and well-formed three-byte sequences alone (all of kana and
// kanji): every continuation byte where a lead byte before it asks for one
// and nowhere else, no overlong form, no surrogate. Returns where the
// character after them starts, or i (nothing written) when the block is
// another kind of text. A character starts at i.
template <class Blocks>
int takeBlock(const unsigned char *src, int i, unsigned char *&o, unsigned int &replaced) {
    const unsigned char *block = src + i;
    const Utf8Kinds kinds = Blocks::KindsOf(block);
    const BlockMask leads = kinds.threeByte & StartsMask;
    const BlockMask continuations = leads << 1 | leads << 2;
    if (((kinds.continuation ^ continuations) & StartsMask) != 0 ||
        (continuations & ~kinds.continuation) != 0 ||
        ((kinds.ascii | kinds.threeByte | kinds.continuation) & StartsMask) != StartsMask ||
        (kinds.outOfRange & leads) != 0)
        return i;
    std::uint16_t cps[Utf8BlockStarts];
    Blocks::CodePointsOf(block, cps);
    // Counted here: through the reference, every character would wait on
    // the last one's store, which may have written to the count.
    unsigned int count = 0;
    for (BlockMask starts = (kinds.ascii | leads) & StartsMask; starts != 0; starts &= starts - 1) {
        const SjisForm &form = FormOf[cps[std::countr_zero(starts)]];
        std::memcpy(o, form.bytes.data(), 2);
        o += form.length;
        count += form.replaced;
    }
    replaced += count;
    const int last = static_cast<int>(leads >> (Utf8BlockStarts - 2));
    return i + Utf8BlockStarts + (last & 1) + (last >> 1) * 2;
}

// The SSE2 and portable blocks, taken through their masks. The one byte
// they may write past their output is where the next byte or the
// terminating zero goes, so their untested steps need reach no further.
template <class Blocks> struct MaskBlocks {
    static constexpr int Starts = Utf8BlockStarts;
    static constexpr int Size = Utf8BlockSize;
    static constexpr int Reach = Starts;
    static int Take(const unsigned char *src, int i, unsigned char *&o, unsigned int &replaced) {
        return takeBlock<Blocks>(src, i, o, replaced);
    }
    // Every form is written as its block is taken: nothing waits.
    static void Flush(unsigned int &) {}
};

// Utf82Sjis's steps from src[i] on while they start before end, with
// nothing held, none of them tested: the caller chose the end so that every
// test would pass. A step is a sequence, a maximal subpart of one, or a byte
// that starts none; a sequence that the input's end may cut is left to the
// caller. Mixed text goes a block at a time; a long stretch of ASCII is
// copied whole, and what no block takes goes a step at a time up to the
// block's end. Returns where the steps stopped. Always inlined, so that the
// AVX2 and AVX-512 runs below compile it, blocks and all, as their code.
template <class Blocks>
[[gnu::always_inline]] inline int utf82SjisSteps(const unsigned char *src, int i, int end,
                                                 int srcLen, Output &out, unsigned int &replaced) {
    Blocks blocks;
    unsigned char *o = out.Cursor();
    while (i < end) {
        if (src[i] < 0x80 && end - i >= BlockSize && (LoadWord(src + i) & EveryByte(0x80)) == 0) {
            i = CopyAscii(src, i, end, o);
            continue;
        }
        if (i + Blocks::Reach <= end && i + Blocks::Size <= srcLen) {
            if (const int next = blocks.Take(src, i, o, replaced); next != i) {
                i = next;
                continue;
            }
        }
        for (const int until = std::min(end, i + Blocks::Starts); i < until;) {
            const unsigned char c = src[i];
            if (c < 0x80) {
                *o++ = c;
                ++i;
                continue;
            }
            const int length = SequenceLength(c);
            if (i + length > srcLen) {
                blocks.Flush(replaced);
                out.MoveTo(o);
                return i;
            }
            int valid = 1; // the maximal subpart's length
            while (valid < length && Continues(c, valid, src[i + valid]))
                ++valid;
            o = putCode(valid == length ? EncodeCodePoint(DecodeSequence(src + i, length)) : 0, o,
                        replaced);
            i += valid;
        }
    }
    blocks.Flush(replaced);
    out.MoveTo(o);
    return i;
}

template <class Blocks>
NELKACONV_RUN int utf82SjisRun(const unsigned char *src, int i, int end, int srcLen, Output &out,
                               unsigned int &replaced) {
    return utf82SjisSteps<MaskBlocks<Blocks>>(src, i, end, srcLen, out, replaced);
}

#if defined(NELKACONV_AVX2)
NELKACONV_RUN NELKACONV_AVX2_CODE int utf82SjisRunAvx2(const unsigned char *src, int i, int end,
                                                       int srcLen, Output &out,
                                                       unsigned int &replaced) {
    return utf82SjisSteps<avx2::Utf8ToSjisBlocks>(src, i, end, srcLen, out, replaced);
}
#endif

#if defined(NELKACONV_AVX512)
NELKACONV_RUN NELKACONV_AVX512_CODE int utf82SjisRunAvx512(const unsigned char *src, int i, int end,
                                                           int srcLen, Output &out,
                                                           unsigned int &replaced) {
    return utf82SjisSteps<avx512::Utf8ToSjisBlocks>(src, i, end, srcLen, out, replaced);
}
#endif

// The run of the active path.
int utf82SjisActiveRun(const unsigned char *src, int i, int end, int srcLen, Output &out,
                       unsigned int &replaced) {
#if defined(NELKACONV_AVX512)
    if (OnAvx512())
        return utf82SjisRunAvx512(src, i, end, srcLen, out, replaced);
#endif
#if defined(NELKACONV_AVX2)
    if (OnAvx2())
        return utf82SjisRunAvx2(src, i, end, srcLen, out, replaced);
#endif
    return WithActiveBlocks([&](auto blocks) {
        return utf82SjisRun<decltype(blocks)>(src, i, end, srcLen, out, replaced);
    });
}

} // namespace

// Tested before every sequence. Its first bytes wait in state for the rest,
// which complete it without a test. A byte that cannot continue them ends a
// maximal subpart, which becomes one geta mark, written after the test of
// that byte, which starts the next unit.
Converted Utf82Sjis(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    unsigned int replaced = 0;
    const auto put = [&](std::uint16_t code) {
        if (code == 0) {
            code = GetaCode;
            ++replaced;
        }
        out.MoveTo(out.Cursor() + PutSjis(code, out.Cursor()));
    };
    int i = state[HeldCountByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, MostPerStep) : 0;
    while (i < srcLen) {
        if (const int end = out.UntestedEnds(i, srcLen, MostPerStep).steps;
            state[HeldCountByte] == 0 && end > i && i + SequenceLength(src[i]) <= srcLen) {
            i = utf82SjisActiveRun(src, i, end, srcLen, out, replaced); // takes src[i] at least
            continue;
        }
        const unsigned char c = src[i];
        const int held = state[HeldCountByte];
        if (held != 0 && Continues(state[HeldBytes], held, c)) {
            ++i;
            if (held + 1 < SequenceLength(state[HeldBytes])) {
                state[HeldBytes + held] = c;
                state[HeldCountByte] = static_cast<unsigned char>(held + 1);
                continue;
            }
            unsigned char sequence[4] = {state[0], state[1], state[2], 0};
            sequence[held] = c;
            state[0] = state[1] = state[2] = state[3] = 0;
            put(EncodeCodePoint(DecodeSequence(sequence, held + 1)));
            continue;
        }
        if (out.Full())
            break;
        if (held != 0) {
            state[0] = state[1] = state[2] = state[3] = 0;
            put(0);
        }
        ++i;
        switch (SequenceLength(c)) {
        case 0:
            put(0);
            break;
        case 1:
            out.Put(c);
            break;
        default:
            state[HeldBytes] = c;
            state[HeldCountByte] = 1;
        }
    }
    AddReplacements(replacements, replaced);
    return {i, out.Finish()};
}

} // namespace nelkaconv

CharsetStreamUtf8In::CharsetStreamUtf8In() : replacements(0) {
    // The count follows the base class's fields; hosts allocate the objects.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t pointer = sizeof(void *);
    static_assert(offsetof(CharsetStreamUtf8In, replacements) == pointer + 8);
    static_assert(sizeof(CharsetStreamUtf8In) == (pointer == 4 ? 16 : 24));
#pragma GCC diagnostic pop
}

CharsetStreamUtf8In::CharsetStreamUtf8In(const CharsetStreamUtf8In &other) = default;
CharsetStreamUtf8In &CharsetStreamUtf8In::operator=(const CharsetStreamUtf8In &other) = default;

int CharsetStreamUtf8In::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                 int dstSize, NelkaCharset charset) {
    return Convert(src, srcLen, dst, dstSize, charset, nullptr);
}

int CharsetStreamUtf8In::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                 int dstSize, NelkaCharset charset, int *written) {
    const nelkaconv::Converted done =
        charset == CharsetUtf8
            ? nelkaconv::Utf82Sjis(state, replacements, src, srcLen, dst, dstSize)
            : nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    return nelkaconv::Consumed(done, written);
}

int CharsetStreamUtf8In::PendingInputBytes() const {
    return state[nelkaconv::HeldCountByte];
}

unsigned int CharsetStreamUtf8In::ReplacementCount() const {
    return replacements;
}

// A member of the exported class; Convert reaches the same conversion directly.
int CharsetStreamUtf8In::Utf82Sjis(const unsigned char *src, int srcLen, unsigned char *dst,
                                   int dstSize) {
    return nelkaconv::Utf82Sjis(state, replacements, src, srcLen, dst, dstSize).consumed;
}
