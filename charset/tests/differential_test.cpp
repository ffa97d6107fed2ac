// The library's converters and detector against the step-by-step reference,
// on random byte streams that lean toward the bytes that steer them (lead
// bytes, escape sequences, SO and SI, SS2, katakana and sound marks, NUL, CR
// and LF, UTF-8 sequences whole, cut and broken) and toward the long runs the
// fast paths take whole. One object per stream takes random pieces with
// random output sizes from the reserve up, its flag and its charset switched
// at random between calls; the first call where the two differ in result,
// count written, output bytes, state or replacement count fails the test.
#include "hex.h"
#include "kernels/dispatch.h"
#include "tests/support/differential.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

namespace {

using harness::Bytes;
using Rng = std::mt19937;

int pick(Rng &rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

void put(Bytes &text, int b) {
    text += static_cast<char>(b);
}

// Single bytes with a meaning of their own somewhere in the converters.
const unsigned char Steering[] = {0x00, 0x0A, 0x0D, 0x0E, 0x0F, 0x1B, 0x24, 0x28, 0x40, 0x42, 0x49,
                                  0x4A, 0x5E, 0x5F, 0x7E, 0x7F, 0x80, 0x81, 0x8E, 0x8F, 0x9F, 0xA0,
                                  0xA1, 0xDE, 0xDF, 0xE0, 0xEF, 0xF0, 0xFC, 0xFD, 0xFE, 0xFF};

int shiftJisLead(Rng &rng) {
    const int lead = pick(rng, 0x81, 0x9F + 29);
    return lead > 0x9F ? lead + 0xE0 - 0xA0 : lead;
}

// One stretch of text of a kind the converters treat alike.
void appendStretch(Rng &rng, Bytes &text) {
    const int length = pick(rng, 0, 9) == 0 ? pick(rng, 32, 300) : pick(rng, 1, 24);
    switch (pick(rng, 0, 14)) {
    case 0: // ASCII, with line ends
        for (int i = 0; i < length; ++i)
            put(text,
                pick(rng, 0, 15) == 0 ? (pick(rng, 0, 1) ? 0x0A : 0x0D) : pick(rng, 0x20, 0x7E));
        break;
    case 1: // Shift_JIS double-byte characters, valid second bytes
        for (int i = 0; i < length; ++i) {
            put(text, shiftJisLead(rng));
            const int second = pick(rng, 0x40, 0xFB);
            put(text, second >= 0x7F ? second + 1 : second);
        }
        break;
    case 2: // Shift_JIS half-width katakana, now and then a sound mark
        for (int i = 0; i < length; ++i)
            put(text, pick(rng, 0, 3) == 0 ? pick(rng, 0xDE, 0xDF) : pick(rng, 0xA0, 0xDF));
        break;
    case 3: // EUC-JP: pairs, SS2 katakana, SS3
        for (int i = 0; i < length; ++i) {
            const int kind = pick(rng, 0, 7);
            if (kind == 0) {
                put(text, 0x8E);
                put(text, pick(rng, 0xA1, 0xDF));
            } else if (kind == 1) {
                put(text, 0x8F);
            } else {
                put(text, pick(rng, 0xA1, 0xFE));
                put(text, pick(rng, 0xA1, 0xFE));
            }
        }
        break;
    case 4: { // ISO-2022-JP: escape sequences, known and not, sometimes cut
        static const char *const sequences[] = {"\x1B$B", "\x1B$@",  "\x1B(B",    "\x1B(J",
                                                "\x1B(I", "\x1B$(D", "\x1B$A",    "\x1B(H",
                                                "\x1B$",  "\x1B",    "\x1B\x1B$B"};
        text += sequences[pick(rng, 0, 10)];
        break;
    }
    case 5: // ISO-2022-JP 7-bit pairs (kanji mode) or katakana (kana mode)
        for (int i = 0; i < length; ++i)
            put(text, pick(rng, 0, 5) == 0 ? pick(rng, 0x5E, 0x5F) : pick(rng, 0x21, 0x7E));
        break;
    case 6: // SO and SI, alone or doubled
        put(text, pick(rng, 0x0E, 0x0F));
        if (pick(rng, 0, 2) == 0)
            put(text, pick(rng, 0x0E, 0x0F));
        break;
    case 7: // the steering bytes
        for (int i = 0; i < length; ++i)
            put(text, Steering[pick(rng, 0, sizeof Steering - 1)]);
        break;
    case 8: // a lead byte before a byte no second byte should be
        put(text, shiftJisLead(rng));
        put(text, Steering[pick(rng, 0, sizeof Steering - 1)]);
        break;
    case 9: // UTF-8 sequences of every length, now and then cut short or broken
        for (int i = 0; i < length; ++i) {
            const int kind = pick(rng, 0, 3);
            const long cp = kind == 0   ? pick(rng, 0x80, 0x7FF)
                            : kind == 1 ? pick(rng, 0x3000, 0x9FFF)
                            : kind == 2 ? pick(rng, 0x800, 0xFFFF)
                                        : pick(rng, 0x10000, 0x10FFFF);
            Bytes sequence;
            if (cp < 0x800) {
                put(sequence, 0xC0 | int(cp >> 6));
            } else if (cp < 0x10000) {
                put(sequence, 0xE0 | int(cp >> 12));
                put(sequence, 0x80 | int(cp >> 6 & 0x3F));
            } else {
                put(sequence, 0xF0 | int(cp >> 18));
                put(sequence, 0x80 | int(cp >> 12 & 0x3F));
                put(sequence, 0x80 | int(cp >> 6 & 0x3F));
            }
            put(sequence, 0x80 | int(cp & 0x3F));
            const int damage = pick(rng, 0, 11);
            if (damage == 0)
                sequence.pop_back();
            else if (damage == 1)
                sequence[static_cast<std::size_t>(pick(rng, 1, int(sequence.size()) - 1))] =
                    static_cast<char>(Steering[pick(rng, 0, sizeof Steering - 1)]);
            text += sequence;
        }
        break;
    case 10: // UTF-8 as Japanese text has it, in the long runs the blocks take: kana,
             // kanji, half-width katakana and the user-defined area between short
             // ASCII; now and then a surrogate, an overlong form, a two-byte
             // sequence or a stray continuation byte
        for (int i = 0; i < 8 * length; ++i) {
            const int kind = pick(rng, 0, 99);
            if (kind < 30) {
                put(text, pick(rng, 0, 1) ? 0x20 : pick(rng, 0x00, 0x7F));
                continue;
            }
            const long cp = kind < 60   ? pick(rng, 0x3000, 0x30FF)
                            : kind < 85 ? pick(rng, 0x4E00, 0x9FFF)
                            : kind < 90 ? pick(rng, 0xFF00, 0xFFFF)
                            : kind < 93 ? pick(rng, 0xE000, 0xF8FF)
                            : kind < 95 ? pick(rng, 0xD000, 0xDFFF)
                                        : pick(rng, 0x800, 0xFFFF);
            if (kind == 99) {
                put(text, 0xE0);
                put(text, pick(rng, 0x80, 0x9F)); // overlong
            } else if (kind == 98) {
                put(text, 0xC0 | pick(rng, 2, 0x1F));
            } else if (kind == 97) {
                put(text, pick(rng, 0x80, 0xBF));
                continue;
            } else {
                put(text, 0xE0 | int(cp >> 12));
                put(text, 0x80 | int(cp >> 6 & 0x3F));
            }
            put(text, 0x80 | int(cp & 0x3F));
        }
        break;
    case 11: // Shift_JIS as Japanese text has it, for the same blocks: kana and kanji
             // pairs between short ASCII and half-width katakana; now and then a
             // pair that forms none (a second byte out of range, a row with gaps)
        for (int i = 0; i < 8 * length; ++i) {
            const int kind = pick(rng, 0, 99);
            if (kind < 30) {
                put(text, pick(rng, 0, 1) ? 0x20 : pick(rng, 0x00, 0x7F));
            } else if (kind < 38) {
                put(text, pick(rng, 0xA1, 0xDF));
            } else if (kind < 97) {
                put(text, kind < 60 ? pick(rng, 0x81, 0x83) : pick(rng, 0x88, 0x9F));
                const int second = pick(rng, 0x40, 0xFB);
                put(text, second >= 0x7F ? second + 1 : second);
            } else {
                put(text, kind == 97 ? 0x85 : shiftJisLead(rng));
                put(text, kind == 99 ? pick(rng, 0x00, 0x3F) : pick(rng, 0x40, 0xFC));
            }
        }
        break;
    default: // anything
        for (int i = 0; i < length; ++i)
            put(text, pick(rng, 0, 255));
        break;
    }
}

Bytes randomText(Rng &rng) {
    Bytes text;
    const int size = pick(rng, 0, 3) == 0 ? pick(rng, 0, 64) : pick(rng, 64, 4000);
    while (static_cast<int>(text.size()) < size)
        appendStretch(rng, text);
    return text;
}

const NelkaCharset Charsets[] = {CharsetEucJp,        CharsetIso2022jp,
                                 CharsetUtf8,         CharsetShiftJis,
                                 CharsetUndetermined, static_cast<NelkaCharset>(9)};

// The charsets the stream converts, most of the time.
template <class Stream> NelkaCharset randomCharset(Rng &rng) {
    const int i = pick(rng, 0, 9);
    if constexpr (differential::CountsReplacements<Stream>)
        return i < 8 ? CharsetUtf8 : Charsets[pick(rng, 0, 5)];
    else
        return Charsets[i < 4 ? 0 : i < 8 ? 1 : pick(rng, 2, 5)];
}

// One object through the whole text; the result is the first difference,
// with what it takes to see it again.
template <class Stream> std::string runStream(Rng &rng, const Bytes &text) {
    differential::Pair<Stream> pair;
    bool hankakuKana = pick(rng, 0, 1) != 0;
    pair.EnableHankakuKana(hankakuKana);
    NelkaCharset charset = randomCharset<Stream>(rng);
    int calls = 0;
    for (std::size_t at = 0; at <= text.size(); ++calls) {
        if (pick(rng, 0, 15) == 0) {
            hankakuKana = !hankakuKana;
            pair.EnableHankakuKana(hankakuKana);
        }
        if (pick(rng, 0, 15) == 0)
            charset = randomCharset<Stream>(rng);
        const int left = static_cast<int>(text.size() - at);
        const int kind = pick(rng, 0, 9);
        const int length = std::min(left, kind == 0  ? 0
                                          : kind < 5 ? pick(rng, 1, 16)
                                          : kind < 9 ? pick(rng, 17, 600)
                                                     : left);
        const int room = pick(rng, 0, 9);
        constexpr int least = CharsetStream::OutputReserve;
        const int dstSize = room < 5   ? pick(rng, least, 60)
                            : room < 8 ? pick(rng, least, 2 * length + 40)
                                       : 5 * length + 64;
        const Bytes piece = text.substr(at, static_cast<std::size_t>(length));
        const std::unique_ptr<unsigned char[]> src(length ? new unsigned char[piece.size()]
                                                          : nullptr);
        std::copy(piece.begin(), piece.end(), src.get());
        const differential::Call call = pair.Convert(src.get(), length, dstSize, charset);
        if (call.difference.empty() && length > 0 && call.consumed <= 0)
            return "no progress";
        if (!call.difference.empty())
            return call.difference + "; call " + std::to_string(calls) + ", charset " +
                   std::to_string(charset) + ", flag " + std::to_string(hankakuKana) +
                   ", dstSize " + std::to_string(dstSize) + ", input at " + std::to_string(at) +
                   ": " + harness::hex(piece, 48);
        at += static_cast<std::size_t>(call.consumed);
        if (length == 0 && at == text.size())
            break; // after one empty call at the end
    }
    return {};
}

constexpr int StreamsPerSeed = 400;

// Each seed on every path of the block code the build has.
class Differential : public testing::TestWithParam<std::tuple<unsigned, nelkaconv::VectorPath>> {
  protected:
    void SetUp() override {
        if (!nelkaconv::SwitchPath(std::get<1>(GetParam())))
            GTEST_SKIP() << "this processor cannot run this path";
    }
    void TearDown() override { nelkaconv::SwitchPath(nelkaconv::FastestPath); }
    static unsigned Seed() { return std::get<0>(GetParam()); }
};

TEST_P(Differential, OutputConvertersMatchTheReference) {
    Rng rng(Seed());
    for (int stream = 0; stream < StreamsPerSeed; ++stream) {
        const Bytes text = randomText(rng);
        const std::string difference = runStream<CharsetStreamOut>(rng, text);
        ASSERT_EQ(difference, "") << "seed " << Seed() << ", stream " << stream;
    }
}

TEST_P(Differential, InputConvertersMatchTheReference) {
    Rng rng(Seed() + 1000);
    for (int stream = 0; stream < StreamsPerSeed; ++stream) {
        const Bytes text = randomText(rng);
        const std::string difference = runStream<CharsetStreamIn>(rng, text);
        ASSERT_EQ(difference, "") << "seed " << Seed() + 1000 << ", stream " << stream;
    }
}

TEST_P(Differential, Utf8OutputMatchesTheReference) {
    Rng rng(Seed() + 4000);
    for (int stream = 0; stream < StreamsPerSeed; ++stream) {
        const Bytes text = randomText(rng);
        const std::string difference = runStream<CharsetStreamUtf8Out>(rng, text);
        ASSERT_EQ(difference, "") << "seed " << Seed() + 4000 << ", stream " << stream;
    }
}

TEST_P(Differential, Utf8InputMatchesTheReference) {
    Rng rng(Seed() + 5000);
    for (int stream = 0; stream < StreamsPerSeed; ++stream) {
        const Bytes text = randomText(rng);
        const std::string difference = runStream<CharsetStreamUtf8In>(rng, text);
        ASSERT_EQ(difference, "") << "seed " << Seed() + 5000 << ", stream " << stream;
    }
}

// Every window of a text, at every offset and many lengths, so that the ends
// of the detector's blocks fall everywhere.
TEST_P(Differential, DetectionMatchesTheReference) {
    Rng rng(Seed() + 2000);
    for (int text = 0; text < StreamsPerSeed / 4; ++text) {
        const Bytes bytes = randomText(rng);
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
        const int size = static_cast<int>(bytes.size());
        for (int trial = 0; trial < 64; ++trial) {
            const int offset = size ? pick(rng, 0, size - 1) : 0;
            const int length = pick(rng, 0, 1) ? pick(rng, 0, std::min(80, size - offset))
                                               : pick(rng, 0, size - offset);
            ASSERT_EQ(DetectCharset(data + offset, length),
                      nelkaconv::reference::DetectCharset(data + offset, length))
                << "seed " << Seed() + 2000 << ", text " << text << ", bytes "
                << harness::hex(bytes.substr(static_cast<std::size_t>(offset),
                                             static_cast<std::size_t>(length)),
                                200);
        }
    }
}

// Text that the detector takes a block at a time: ASCII and bytes from 0xA1
// up in runs of every length, so that pairs are cut by block ends at either
// parity, and only now and then a byte that forces the byte-by-byte way.
Bytes eucLikeText(Rng &rng) {
    Bytes text;
    const int size = pick(rng, 1, 600);
    while (static_cast<int>(text.size()) < size) {
        const int run = pick(rng, 0, 3) == 0 ? pick(rng, 1, 70) : pick(rng, 1, 5);
        const int kind = pick(rng, 0, 40);
        for (int i = 0; i < run; ++i) {
            if (kind < 20)
                put(text, pick(rng, 0xA1, 0xFF));
            else if (kind < 30)
                put(text, pick(rng, 0x40, 0x7E));
            else if (kind < 39)
                put(text, pick(rng, 0x00, 0x3F) | 0x20);
            else
                put(text, Steering[pick(rng, 0, sizeof Steering - 1)]);
        }
    }
    return text;
}

TEST_P(Differential, DetectionMatchesTheReferenceOnBlocksOfPairs) {
    Rng rng(Seed() + 3000);
    for (int text = 0; text < StreamsPerSeed; ++text) {
        const Bytes bytes = eucLikeText(rng);
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
        const int size = static_cast<int>(bytes.size());
        for (int offset = 0; offset < 3 && offset < size; ++offset) {
            ASSERT_EQ(DetectCharset(data + offset, size - offset),
                      nelkaconv::reference::DetectCharset(data + offset, size - offset))
                << "seed " << Seed() + 3000 << ", text " << text << ", bytes "
                << harness::hex(bytes.substr(static_cast<std::size_t>(offset)), 600);
        }
    }
}

std::string seedAndPath(const testing::TestParamInfo<Differential::ParamType> &param) {
    static const char *const paths[] = {"_portable", "_sse2", "_avx2", "_avx512"};
    return std::to_string(std::get<0>(param.param)) +
           paths[static_cast<int>(std::get<1>(param.param))];
}

// Separate seeds so that CTest runs them in parallel.
INSTANTIATE_TEST_SUITE_P(Seeds, Differential,
                         testing::Combine(testing::Range(1u, 9u),
                                          testing::ValuesIn(nelkaconv::BuiltPaths)),
                         seedAndPath);

} // namespace
