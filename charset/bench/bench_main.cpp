// nelkaconv against glibc iconv: the four conversions on a Japanese text, a
// pure ASCII text and a kana-heavy text, in input MB/s.
//
//   nelkaconv_bench [CATALOG_FOLDER]   (default /usr/share/locale/ja/LC_MESSAGES)
#include "harness.h"
#include "iconv_converter.h"
#include "message_catalogs.h"
#include "nelkaconv.h"
#include "texts.h"

#include <cstdio>
#include <string>

namespace {

using bench::Candidate;

constexpr std::size_t TextSize = 4 << 20;

struct Conversion {
    const char *name;
    bool output; // Shift_JIS to the charset, else back
    NelkaCharset charset;
};

// The glibc name of a charset for a text: plain ISO-2022-JP has no
// half-width katakana; glibc writes them after ESC ( I, as the library does
// with its flag set, in ISO-2022-JP-3.
const char *iconvName(NelkaCharset charset, bool kana) {
    if (charset == CharsetEucJp)
        return "EUC-JP";
    return kana ? "ISO-2022-JP-3" : "ISO-2022-JP";
}

template <class Stream>
std::size_t convertOnce(const std::string &in, std::string &out, NelkaCharset charset,
                        bool hankakuKana) {
    Stream stream;
    stream.EnableHankakuKana(hankakuKana);
    int written = 0;
    stream.Convert(reinterpret_cast<const unsigned char *>(in.data()), static_cast<int>(in.size()),
                   reinterpret_cast<unsigned char *>(out.data()), static_cast<int>(out.size()),
                   charset, &written);
    return static_cast<std::size_t>(written);
}

} // namespace

int main(int argc, char **argv) {
    const std::string folder = argc > 1 ? argv[1] : "/usr/share/locale/ja/LC_MESSAGES";
    const auto messages = bench::ReadCatalogs(folder);
    if (messages.empty()) {
        std::fprintf(stderr, "nelkaconv_bench: no message catalogs (.mo) in %s\n", folder.c_str());
        return 1;
    }
    const auto texts = bench::MakeTexts(messages, TextSize);
    std::printf(
        "Texts from %zu messages of %s, each repeated to %zu MiB or more.\n"
        "Input MB/s (10^6 bytes), medians of interleaved rounds; ratio = nelkaconv / iconv.\n\n",
        messages.size(), folder.c_str(), TextSize >> 20);

    const Conversion conversions[] = {
        {"Shift_JIS -> EUC-JP", true, CharsetEucJp},
        {"Shift_JIS -> ISO-2022-JP", true, CharsetIso2022jp},
        {"EUC-JP -> Shift_JIS", false, CharsetEucJp},
        {"ISO-2022-JP -> Shift_JIS", false, CharsetIso2022jp},
    };
    bench::Table table{{"conversion", "text", "MB", "nelkaconv", "iconv", "ratio", "output"}, {}};
    for (const Conversion &conversion : conversions) {
        for (const bench::Text &text : texts) {
            const bool kana = text.name == "kana-heavy";
            const char *foreign = iconvName(conversion.charset, kana);
            const auto encoded = bench::IconvAll("SHIFT_JIS", foreign, text.sjis);
            if (!encoded) {
                std::fprintf(stderr, "nelkaconv_bench: iconv cannot make %s of the %s text\n",
                             foreign, text.name.c_str());
                return 1;
            }
            const std::string &input = conversion.output ? text.sjis : *encoded;
            const char *from = conversion.output ? "SHIFT_JIS" : foreign;
            const char *to = conversion.output ? foreign : "SHIFT_JIS";
            // Half-width katakana stay half-width both ways, as in glibc.
            const bool hankakuKana = conversion.output;

            std::string ours(input.size() * 5 + 16, '\0'), theirs(input.size() * 5 + 16, '\0');
            bench::IconvConverter iconv(from, to);
            const std::vector<Candidate> candidates = {
                {"nelkaconv",
                 [&] {
                     return conversion.output
                                ? convertOnce<CharsetStreamOut>(input, ours, conversion.charset,
                                                                hankakuKana)
                                : convertOnce<CharsetStreamIn>(input, ours, conversion.charset,
                                                               hankakuKana);
                 }},
                {"iconv", [&] { return iconv.Convert(input, theirs).value_or(0); }},
            };
            const std::size_t ourSize = candidates[0].run(), theirSize = candidates[1].run();
            const bool same =
                ourSize == theirSize && ours.compare(0, ourSize, theirs, 0, theirSize) == 0;
            const auto mbps = bench::MeasureMBps(candidates, input.size(), bench::Timing{});
            table.rows.push_back({conversion.name, text.name,
                                  bench::Fixed(static_cast<double>(input.size()) / 1e6, 1),
                                  bench::Fixed(mbps[0], 0), bench::Fixed(mbps[1], 0),
                                  bench::Fixed(mbps[0] / mbps[1], 2), same ? "same" : "differs"});
        }
    }
    table.Print();
}
