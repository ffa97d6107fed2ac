// The reference decoders and encoders on standard input, for the tests that
// hold them to Python's codecs, glibc iconv and Node:
//
//   nelkaconv_unicode_filter decode|encode CHARSET units|stream PIECE
//
// CHARSET is one of the names below. Decoding reads bytes and writes the
// scalar values as UTF-32LE; encoding the reverse. `stream` converts all of
// the input, PIECE bytes or scalar values a call; `units` reads units each
// led by its length (one byte; four for a code point), converts each alone
// as a whole text and writes each result led by its length (two bytes, little
// end first). Standard error gets the problem counts of the last conversion.
#include "reference/unicode_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <variant>

using namespace nelkaconv::reference;

namespace {

using AnyDecoder =
    std::variant<ShiftJisDecoder, EucJpDecoder, Iso2022JpDecoder, Utf8Decoder, Utf16Decoder>;
using AnyEncoder =
    std::variant<ShiftJisEncoder, EucJpEncoder, Iso2022JpEncoder, Utf8Encoder, Utf16Encoder>;

// Each row holds two functions instead of a ready decoder and encoder, so every conversion starts
// from a new object. In `units` mode no shift state, held bytes or problem counts can then pass
// from one unit to the next.
struct Charset {
    const char *name;
    AnyDecoder (*decoder)();
    AnyEncoder (*encoder)();
};

// The first flag is for JIS X 0212 and the second for half-width katakana. With both off, an
// ISO-2022-JP encoder widens half-width katakana instead of writing them in their own mode.
constexpr Iso2022JpOptions Plain{}, WithX0212{true, false}, WithKana{false, true},
    WithBoth{true, true};
// Convert does not look at what Encode returns, so the table's encoders have to write a substitute
// and go on. One made to stop at an unmappable character would lose the rest of its piece
// unnoticed.
constexpr Unmappable Mark = Unmappable::Mark;

// The names have to stay the same as those of transcoder_filter.cpp, which takes the same command
// line. The lambdas capture nothing, which is what lets them convert to the plain function
// pointers of Charset.
const Charset Charsets[] = {
    {"cp932", [] { return AnyDecoder(ShiftJisDecoder(Mapping::Microsoft)); },
     [] { return AnyEncoder(ShiftJisEncoder(Mapping::Microsoft, Mark)); }},
    {"shift_jis", [] { return AnyDecoder(ShiftJisDecoder(Mapping::Jis)); },
     [] { return AnyEncoder(ShiftJisEncoder(Mapping::Jis, Mark)); }},
    {"euc-jp-ms", [] { return AnyDecoder(EucJpDecoder(Mapping::Microsoft)); },
     [] { return AnyEncoder(EucJpEncoder(Mapping::Microsoft, Mark)); }},
    {"euc_jp", [] { return AnyDecoder(EucJpDecoder(Mapping::Jis)); },
     [] { return AnyEncoder(EucJpEncoder(Mapping::Jis, Mark)); }},
    {"iso-2022-jp-ms", [] { return AnyDecoder(Iso2022JpDecoder(Mapping::Microsoft, Plain)); },
     [] { return AnyEncoder(Iso2022JpEncoder(Mapping::Microsoft, Plain, Mark)); }},
    {"iso-2022-jp-ms-0212",
     [] { return AnyDecoder(Iso2022JpDecoder(Mapping::Microsoft, WithX0212)); },
     [] { return AnyEncoder(Iso2022JpEncoder(Mapping::Microsoft, WithX0212, Mark)); }},
    {"iso-2022-jp-ms-kana",
     [] { return AnyDecoder(Iso2022JpDecoder(Mapping::Microsoft, WithKana)); },
     [] { return AnyEncoder(Iso2022JpEncoder(Mapping::Microsoft, WithKana, Mark)); }},
    {"iso2022_jp", [] { return AnyDecoder(Iso2022JpDecoder(Mapping::Jis, Plain)); },
     [] { return AnyEncoder(Iso2022JpEncoder(Mapping::Jis, Plain, Mark)); }},
    {"iso2022_jp_1", [] { return AnyDecoder(Iso2022JpDecoder(Mapping::Jis, WithX0212)); },
     [] { return AnyEncoder(Iso2022JpEncoder(Mapping::Jis, WithX0212, Mark)); }},
    {"iso2022_jp_ext", [] { return AnyDecoder(Iso2022JpDecoder(Mapping::Jis, WithBoth)); },
     [] { return AnyEncoder(Iso2022JpEncoder(Mapping::Jis, WithBoth, Mark)); }},
    {"utf-8", [] { return AnyDecoder(Utf8Decoder()); }, [] { return AnyEncoder(Utf8Encoder()); }},
    {"utf-16le", [] { return AnyDecoder(Utf16Decoder(false)); },
     [] { return AnyEncoder(Utf16Encoder(false)); }},
    {"utf-16be", [] { return AnyDecoder(Utf16Decoder(true)); },
     [] { return AnyEncoder(Utf16Encoder(true)); }},
};

// Writes the low byte first whatever the machine's own order: U+1F600 becomes 00 F6 01 00.
std::string Utf32(const std::u32string &text) {
    std::string out;
    for (char32_t c : text)
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(c >> 8 * i);
    return out;
}

// The reverse of Utf32. One to three bytes left over at the end are dropped, and surrogates or
// values past U+10FFFF go through as they are, for the encoder to judge.
std::u32string Scalars(const std::string &bytes) {
    std::u32string out;
    // Written as i + 3 < size because size - 3 would wrap round for input shorter than three
    // bytes. The bytes are made unsigned before they are widened, or one from 0x80 up could spread
    // its sign over the higher bits.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        out += char32_t(static_cast<unsigned char>(bytes[i])) |
               char32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
               char32_t(static_cast<unsigned char>(bytes[i + 2])) << 16 |
               char32_t(static_cast<unsigned char>(bytes[i + 3])) << 24;
    return out;
}

// Converts all of in, `piece` at a time; the problems go to report.
std::string Convert(const Charset &charset, bool decode, const std::string &in, int piece,
                    Problems &report) {
    if (decode) {
        AnyDecoder decoder = charset.decoder();
        // The lambda is compiled once for each decoder type, and std::visit needs the same return
        // type from all of them; hence the UTF-32LE bytes are made inside it.
        return std::visit(
            [&](auto &d) {
                std::u32string out;
                const auto *src = reinterpret_cast<const unsigned char *>(in.data());
                const int size = static_cast<int>(in.size());
                // The test for at == 0 gives empty input one call too, so that the decoder still
                // sees the end of the text. Five bytes in pieces of 2 go as 2, 2 and 1, the last
                // flag being true only for the third.
                for (int at = 0; at < size || at == 0; at += piece) {
                    const int n = std::min(piece, size - at);
                    d.Decode(src + at, n, at + n >= size, out);
                    if (size == 0)
                        break;
                }
                // Read after the last piece, since a sequence cut short by the end of the text is
                // counted only then.
                report = d.problems();
                return Utf32(out);
            },
            decoder);
    }
    AnyEncoder encoder = charset.encoder();
    // Made into code points before it is cut, so `piece` counts characters here and bytes when
    // decoding.
    const std::u32string scalars = Scalars(in);
    return std::visit(
        [&](auto &e) {
            std::string out;
            const int size = static_cast<int>(scalars.size());
            for (int at = 0; at < size || at == 0; at += piece) {
                const int n = std::min(piece, size - at);
                // The last flag lets the encoder write what it still holds, such as a half-width
                // katakana waiting for a voiced mark, and return to ASCII.
                e.Encode(scalars.data() + at, n, at + n >= size, out);
                if (size == 0)
                    break;
            }
            report = e.problems();
            return out;
        },
        encoder);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 5)
        return 2;
    const bool decode = std::strcmp(argv[1], "decode") == 0;
    const Charset *charset = nullptr;
    for (const Charset &c : Charsets)
        if (std::strcmp(c.name, argv[2]) == 0)
            charset = &c;
    // atoi gives 0 for text that is no number, which the check below refuses together with 0
    // itself: a piece of 0 would keep Convert's loops at the start for ever.
    const int piece = std::atoi(argv[4]);
    if (charset == nullptr || piece <= 0)
        return 2;
    std::freopen(nullptr, "rb", stdin);
    std::freopen(nullptr, "wb", stdout);
    const std::string in{std::istreambuf_iterator<char>(std::cin), {}};
    Problems report;
    std::string out;
    if (std::strcmp(argv[3], "units") == 0) {
        const std::size_t width = decode ? 1 : 4;
        for (std::size_t at = 0; at < in.size();) {
            // The length byte counts code points when encoding, so a 2 there stands for 8 bytes.
            // substr shortens a last unit that runs past the input, and `at` then lands beyond the
            // end and stops the loop.
            const std::size_t length = static_cast<unsigned char>(in[at]) * width;
            const std::string result =
                Convert(*charset, decode, in.substr(at + 1, length), piece, report);
            // A result of 300 bytes, 0x12C, is led by 2C 01.
            out += static_cast<char>(result.size() & 0xFF);
            out += static_cast<char>(result.size() >> 8);
            out += result;
            at += 1 + length;
        }
    } else {
        out = Convert(*charset, decode, in, piece, report);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fprintf(stderr, "malformed %u at %lld unmappable %u at %lld\n", report.malformed,
                 report.firstMalformed, report.unmappable, report.firstUnmappable);
    return 0;
}
