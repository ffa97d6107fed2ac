// Shift_JIS to UTF-8.
#include "converters.h"
#include "encodings/cp932.h"
#include "encodings/utf8.h"
#include "encodings/utf8_forms.h"
#include "kernels/utf8_blocks.h"
#include "nelkaconv.h"
#include "output_space.h"
#include "runs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nelkaconv {

namespace {

// The most a step writes: a character of code page 932, or U+FFFD, in UTF-8.
constexpr int MostPerStep = 3;

// A form's three bytes: a shorter one leaves a zero after it, which the next
// write or the terminating zero covers, as the form is of U+0080 on.
inline unsigned char *putForm(int at, unsigned char *o) {
    std::memcpy(o, Utf8Forms[at].bytes.data(), Utf8Forms[at].bytes.size());
    return o + Utf8Forms[at].length;
}

// All four bytes at once, for the blocks, ASCII included.
inline unsigned char *stageForm(int at, unsigned char *o) {
    std::memcpy(o, &Utf8Forms[at], sizeof(Utf8Form));
    return o + Utf8Forms[at].length;
}

// The characters that start in the block at src[i]'s first Utf8BlockStarts
// bytes, up to the first pair that forms none; returns where the character
// after them starts (i, nothing written, when the first forms none). A
// character starts at i. Each form goes out with one four-byte store, which
// writes up to three bytes past the block's output; the steps after it write
// over them: the input holds more than a block's worth of bytes after it,
// with room for them, and a pair that forms none writes U+FFFD, three bytes.
template <class Blocks> int takeBlock(const unsigned char *src, int i, unsigned char *&o) {
    const unsigned char *block = src + i;
    const BlockMask pairs = PairStarts(Blocks::LeadBytesOf(block)) & StartsMask;
    std::uint16_t indices[Utf8BlockStarts];
    Blocks::FormIndicesOf(block, pairs, indices);
    unsigned char *w = o;
    for (BlockMask starts = ~(pairs << 1) & StartsMask; starts != 0; starts &= starts - 1) {
        const int k = std::countr_zero(starts);
        const Utf8Form &form = Utf8Forms[indices[k]];
        if (form.length == 0) {
            o = w;
            return i + k;
        }
        w = stageForm(indices[k], w);
    }
    o = w;
    return i + Utf8BlockStarts + static_cast<int>(pairs >> (Utf8BlockStarts - 1));
}

// Sjis2Utf8's steps from src[i] on while they start before their end, with
// nothing pending, none of them tested: the caller chose the ends so that
// every test would pass. Mixed text goes a block at a time; a long stretch
// of ASCII is copied whole, and what no block takes (a pair that forms none,
// the input's last bytes) goes a step at a time up to the block's end.
// Returns where the steps stopped.
template <class Blocks>
NELKACONV_RUN int sjis2Utf8Run(const unsigned char *src, int i, int srcLen, Output::RunEnd end,
                               Output &out, unsigned int &replaced) {
    unsigned char *o = out.Cursor();
    while (i < end.steps) {
        if (src[i] < 0x80 && end.steps - i >= BlockSize &&
            (LoadWord(src + i) & EveryByte(0x80)) == 0) {
            i = CopyAscii(src, i, end.steps, o);
            continue;
        }
        if (i + Utf8BlockStarts <= end.steps && i + Utf8BlockSize <= srcLen) {
            if (const int next = takeBlock<Blocks>(src, i, o); next != i) {
                i = next;
                continue;
            }
        }
        for (const int until = std::min(end.steps, i + Utf8BlockStarts); i < until;) {
            const unsigned char c = src[i];
            if (c < 0x80) {
                *o++ = c;
                ++i;
            } else if (!IsLeadByte(c)) {
                o = putForm(c, o);
                ++i;
            } else if (i >= end.pairs) {
                out.MoveTo(o);
                return i;
            } else if (const int at = Utf8PairForm(c, src[i + 1]); Utf8Forms[at].length != 0) {
                o = putForm(at, o);
                i += 2;
            } else {
                o += PutUtf8(ReplacementCharacter, o);
                ++replaced;
                ++i; // the byte after it starts the next step
            }
        }
    }
    out.MoveTo(o);
    return i;
}

} // namespace

// Tested before every character. A lead byte waits in state for the byte
// after it, which completes the pair without a test. When the two form no
// character, the lead byte alone becomes U+FFFD, written after the test of
// the byte after it, which starts the next character.
Converted Sjis2Utf8(StreamState &state, unsigned int &replacements, const unsigned char *src,
                    int srcLen, unsigned char *dst, int dstSize) {
    if (BelowReserve(dstSize))
        return {0, 0};
    Output out(dst, dstSize);
    const auto put = [&](char32_t cp) { out.MoveTo(out.Cursor() + PutUtf8(cp, out.Cursor())); };
    unsigned int replaced = 0;
    int i = state[PendingByte] == 0 ? TakePlainStart<AllAscii>(src, srcLen, out, MostPerStep) : 0;
    while (i < srcLen) {
        if (const Output::RunEnd end = out.UntestedEnds(i, srcLen, MostPerStep);
            state[PendingByte] == 0 && (IsLeadByte(src[i]) ? end.pairs > i : end.steps > i)) {
            i = WithActiveBlocks([&](auto blocks) { // takes src[i] at least
                return sjis2Utf8Run<decltype(blocks)>(src, i, srcLen, end, out, replaced);
            });
            continue;
        }
        const unsigned char c = src[i];
        const unsigned char lead = state[PendingByte];
        if (const char32_t cp = lead != 0 ? DecodePair(lead, c) : 0; cp != 0) {
            state[PendingByte] = 0;
            put(cp);
            ++i;
            continue;
        }
        if (out.Full())
            break;
        if (lead != 0) {
            state[PendingByte] = 0;
            put(ReplacementCharacter);
            ++replaced;
        }
        if (IsLeadByte(c))
            state[PendingByte] = c;
        else
            put(DecodeSingle(c));
        ++i;
    }
    AddReplacements(replacements, replaced);
    return {i, out.Finish()};
}

} // namespace nelkaconv

// The exported members of the two UTF-8 classes mirror each other on purpose,
// member for member, as CharsetStreamOut's and CharsetStreamIn's do.
CharsetStreamUtf8Out::CharsetStreamUtf8Out() : replacements(0) {
    // The count follows the base class's fields; hosts allocate the objects.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t pointer = sizeof(void *);
    static_assert(offsetof(CharsetStreamUtf8Out, replacements) == pointer + 8);
    static_assert(sizeof(CharsetStreamUtf8Out) == (pointer == 4 ? 16 : 24));
#pragma GCC diagnostic pop
}

CharsetStreamUtf8Out::CharsetStreamUtf8Out(const CharsetStreamUtf8Out &other) = default;
CharsetStreamUtf8Out &CharsetStreamUtf8Out::operator=(const CharsetStreamUtf8Out &other) = default;

int CharsetStreamUtf8Out::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                  int dstSize, NelkaCharset charset) {
    return Convert(src, srcLen, dst, dstSize, charset, nullptr);
}

int CharsetStreamUtf8Out::Convert(const unsigned char *src, int srcLen, unsigned char *dst,
                                  int dstSize, NelkaCharset charset, int *written) {
    const nelkaconv::Converted done =
        charset == CharsetUtf8
            ? nelkaconv::Sjis2Utf8(state, replacements, src, srcLen, dst, dstSize)
            : nelkaconv::ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
    return nelkaconv::Consumed(done, written);
}

int CharsetStreamUtf8Out::PendingInputBytes() const {
    return state[nelkaconv::PendingByte] != 0 ? 1 : 0;
}

unsigned int CharsetStreamUtf8Out::ReplacementCount() const {
    return replacements;
}

// A member of the exported class; Convert reaches the same conversion directly.
int CharsetStreamUtf8Out::Sjis2Utf8(const unsigned char *src, int srcLen, unsigned char *dst,
                                    int dstSize) {
    return nelkaconv::Sjis2Utf8(state, replacements, src, srcLen, dst, dstSize).consumed;
}
