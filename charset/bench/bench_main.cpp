// nelkaconv against its peers, in one run on the same texts: the six
// conversions against glibc iconv and ICU, detection against uchardet, and
// memcpy of the same bytes as the limit; then CharsetTranscoder's rows
// (transcoder_rows.h), in a table of their own. Input MB/s, medians of
// interleaved rounds, and ratios as medians of each round's ratio; the tables
// and the performance targets go to stdout and, as Markdown with bar charts
// (when gnuplot is installed), into the output folder.
//
//   nelkaconv_bench [--out FOLDER] [--only TEXT] [--rows32 COMMAND] [CATALOG_FOLDER]
//       (defaults: the current folder, every row,
//       /usr/share/locale/ja/LC_MESSAGES); --only measures just the rows whose
//       "conversion, text" contains TEXT; --rows32 measures each row again,
//       right after it, with the 32-bit build: COMMAND runs
//       nelkaconv_bench_rows.exe under Wine, and gets the folder of the row's
//       input appended.
#include "charts.h"
#include "harness.h"
#include "host_loop.h"
#include "iconv_converter.h"
#include "icu_converter.h"
#include "machine.h"
#include "message_catalogs.h"
#include "nelkaconv.h"
#include "texts.h"
#include "transcoder_rows.h"
#include "uchardet_detector.h"
#include "unicode_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::Candidate;
using bench::Impl;
using bench::Row;
using enum bench::Impl;
using bench::ImplNames;
using bench::Percent;
using bench::Times;

// The candidates of the Shift_JIS converters' rows, in their table and
// chart: all but the UTF-8 stream, which stands beside CharsetTranscoder.
const std::vector<Impl> CharsetImpls = {OneCall,  Pieces, Iconv,    Icu,
                                        Uchardet, Memcpy, Win32One, Win32Pieces};
// The same of CharsetTranscoder's rows, in their chart.
const std::vector<Impl> TranscoderChart = {
    OneCall,    Pieces,           Iconv,  Icu,      EncodingRs,
    StreamUtf8, StreamUtf8Pieces, Memcpy, Win32One, Win32Pieces};

constexpr std::size_t TextSize = 4 << 20;
using bench::PieceSize;

struct Conversion {
    const char *name;
    bool output; // Shift_JIS to the charset, else back
    NelkaCharset charset;
};

struct PeerNames {
    const char *iconv, *icu;
};

// The UTF-8 converters map by code page 932, which the peers name apart.
PeerNames shiftJisNames(NelkaCharset charset) {
    if (charset == CharsetUtf8)
        return {"CP932", "windows-31j"};
    return {"SHIFT_JIS", "Shift_JIS"};
}

// Plain ISO-2022-JP has no half-width katakana. For the kana-heavy text each
// peer takes the variant of it that has them: glibc writes them after
// ESC ( I, as nelkaconv does with its flag set (ISO-2022-JP-3), ICU between SO
// and SI (its JIS7).
PeerNames foreignNames(NelkaCharset charset, bool kana) {
    if (charset == CharsetUtf8)
        return {"UTF-8", "UTF-8"};
    if (charset == CharsetEucJp)
        return {"EUC-JP", "EUC-JP"};
    if (kana)
        return {"ISO-2022-JP-3", "ISO_2022,locale=ja,version=3"};
    return {"ISO-2022-JP", "ISO-2022-JP"};
}

std::string decodeIso(const std::string &iso) {
    std::string sjis(iso.size() + 16, '\0');
    sjis.resize(bench::Convert<CharsetStreamIn>(iso, sjis, CharsetIso2022jp, false, iso.size()));
    return sjis;
}

// How a peer's output compares with nelkaconv's: the same bytes ("="), the
// same text in other ISO-2022-JP escapes ("~", the two decode alike), other
// text ("!"), or no output because the peer refused the input ("-").
std::string agreement(const std::string &ours, const std::optional<std::string> &theirs, bool iso) {
    if (!theirs)
        return "-";
    if (*theirs == ours)
        return "=";
    return iso && decodeIso(*theirs) == decodeIso(ours) ? "~" : "!";
}

// What a candidate writes; none when it refused the input.
std::optional<std::string> outputOf(const Candidate &candidate, const std::string &buffer) {
    const std::size_t size = candidate.run();
    if (size == 0)
        return std::nullopt;
    return buffer.substr(0, size);
}

Row measureConversion(const Conversion &conversion, const bench::Text &text) {
    const bool kana = text.name == "kana-heavy";
    const PeerNames foreign = foreignNames(conversion.charset, kana);
    const PeerNames sjis = shiftJisNames(conversion.charset);
    const PeerNames from = conversion.output ? sjis : foreign;
    const PeerNames to = conversion.output ? foreign : sjis;
    // The texts are Shift_JIS; glibc makes the other encodings of them.
    const std::string input = conversion.output
                                  ? text.sjis
                                  : bench::IconvAll(sjis.iconv, foreign.iconv, text.sjis).value();
    // Half-width katakana stay half-width both ways, as in both peers.
    const bool hankakuKana = conversion.output;
    const auto nelka = [&](std::string &out, std::size_t pieceSize) {
        return bench::ConvertText(conversion.output, conversion.charset, hankakuKana, input, out,
                                  pieceSize);
    };

    const std::size_t room = bench::OutputRoom(input.size());
    // One call and pieces write the same buffer, so that where it lies in
    // memory, which moves their speed from run to run, is the same for both.
    std::string ours(room, '\0'), viaIconv(room, '\0'), viaIcu(room, '\0'),
        copy(input.size(), '\0');
    bench::IconvConverter iconv(from.iconv, to.iconv);
    bench::IcuConverter icu(from.icu, to.icu);
    const std::vector<Candidate> candidates = {
        {ImplNames[OneCall], [&] { return nelka(ours, input.size()); }},
        {ImplNames[Pieces], [&] { return nelka(ours, PieceSize); }},
        {ImplNames[Iconv], [&] { return iconv.Convert(input, viaIconv).value_or(0); }},
        {ImplNames[Icu], [&] { return icu.Convert(input, viaIcu).value_or(0); }},
        {ImplNames[Memcpy],
         [&] {
             std::memcpy(copy.data(), input.data(), input.size());
             return input.size();
         }},
    };
    const Impl impls[] = {OneCall, Pieces, Iconv, Icu, Memcpy};

    const std::optional<std::string> outputs[] = {
        outputOf(candidates[0], ours), outputOf(candidates[1], ours),
        outputOf(candidates[2], viaIconv), outputOf(candidates[3], viaIcu)};
    const std::string &whole = outputs[0].value();
    const bool iso = conversion.output && conversion.charset == CharsetIso2022jp;
    const std::string agree = "pieces " + agreement(whole, outputs[1], iso) + " iconv " +
                              agreement(whole, outputs[2], iso) + " ICU " +
                              agreement(whole, outputs[3], iso);

    // A peer that refuses the input is shown, not timed.
    std::vector<Candidate> timed;
    std::vector<Impl> timedImpls;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i >= std::size(outputs) || outputs[i]) {
            timed.push_back(candidates[i]);
            timedImpls.push_back(impls[i]);
        }
    }
    const std::vector<bench::Rounds> mbps =
        bench::MeasureMBps(timed, input.size(), bench::Timing{});
    Row row{conversion.name,
            text.name,
            input.size(),
            {},
            agree,
            {std::string(conversion.output ? "out " : "in ") + std::to_string(conversion.charset) +
                 (hankakuKana ? " 1" : " 0"),
             input}};
    for (std::size_t i = 0; i < timed.size(); ++i)
        row.mbps[timedImpls[i]] = mbps[i];
    return row;
}

const char *nameOf(NelkaCharset charset) {
    switch (charset) {
    case CharsetShiftJis:
        return "Shift_JIS";
    case CharsetEucJp:
        return "EUC-JP";
    case CharsetIso2022jp:
        return "ISO-2022-JP";
    case CharsetUndetermined:
        return "undetermined";
    default:
        return "?";
    }
}

const char *const DetectShiftJis = "DetectCharset, Shift_JIS";
const char *const DetectEucJp = "DetectCharset, EUC-JP";

Row measureDetection(const char *name, const std::string &input, const std::string &textName) {
    bench::UchardetDetector uchardet;
    std::string copy(input.size(), '\0');
    const std::vector<Candidate> candidates = {
        {ImplNames[OneCall],
         [&] {
             return static_cast<std::size_t>(
                 DetectCharset(bench::BytesOf(input), static_cast<int>(input.size())));
         }},
        {ImplNames[Uchardet], [&] { return uchardet.Detect(input).size(); }},
        {ImplNames[Memcpy],
         [&] {
             std::memcpy(copy.data(), input.data(), input.size());
             return input.size();
         }},
    };
    const std::vector<bench::Rounds> mbps =
        bench::MeasureMBps(candidates, input.size(), bench::Timing{});
    Row row{name, textName, input.size(), {}, {}, {"detect 0 0", input}};
    row.mbps[OneCall] = mbps[0];
    row.mbps[Uchardet] = mbps[1];
    row.mbps[Memcpy] = mbps[2];
    const std::string theirs = uchardet.Detect(input);
    row.agreement =
        std::string(nameOf(DetectCharset(bench::BytesOf(input), static_cast<int>(input.size())))) +
        ", uchardet " + (theirs.empty() ? "none" : theirs);
    return row;
}

bench::Table tableOf(const std::vector<Row> &rows) {
    bench::Table table{{"conversion", "text", "MB", "nelkaconv", "4 KiB pieces", "iconv", "ICU",
                        "uchardet", "memcpy", "32-bit", "32-bit 4 KiB", "vs peer", "vs memcpy",
                        "4 KiB vs peer", "4 KiB vs memcpy", "4 KiB cost", "32-bit vs x86-64",
                        "32-bit 4 KiB vs x86-64", "agreement"},
                       {}};
    for (const Row &r : rows) {
        std::vector<std::string> cells = {r.conversion, r.text,
                                          bench::Fixed(static_cast<double>(r.bytes) / 1e6, 1)};
        for (const Impl impl : CharsetImpls)
            cells.push_back(bench::Figure(r.Figure(impl)));
        cells.push_back(Times(r.RatioToBestPeer(OneCall)));
        cells.push_back(Percent(r.Ratio(OneCall, Memcpy)));
        cells.push_back(Times(r.RatioToBestPeer(Pieces)));
        cells.push_back(Percent(r.Ratio(Pieces, Memcpy)));
        cells.push_back(r.Has(Pieces) ? Percent(1 - r.Ratio(Pieces, OneCall)) : "-");
        cells.push_back(Percent(r.RatioOfMedians(Win32One, OneCall)));
        cells.push_back(Percent(r.RatioOfMedians(Win32Pieces, Pieces)));
        cells.push_back(r.agreement);
        table.rows.push_back(cells);
    }
    return table;
}

// The performance targets, each with its figure from this run.
std::vector<std::string> targetsOf(const std::vector<Row> &rows) {
    std::vector<std::string> lines;
    const auto check = [&](const std::string &what, double value, double bound,
                           const std::string &shown, bool atMost = false) {
        const bool met = atMost ? value <= bound : value >= bound;
        lines.push_back((met ? "met      " : "NOT MET  ") + what + ": " + shown);
    };
    // The least of a ratio over the rows, with the row it comes from.
    struct Worst {
        double value = 1e300;
        std::string row = "-";
        void Take(double v, const Row &r, const std::string &which) {
            if (v < value) {
                value = v;
                row = r.conversion + ", " + r.text + which;
            }
        }
    };
    Worst pieces, bits32;
    for (const Row &r : rows) {
        const bool detection = r.conversion.rfind("DetectCharset", 0) == 0;
        const double vsPeer = r.RatioToBestPeer(OneCall);
        if (detection && r.text == "Japanese")
            check(r.conversion + ", Japanese, >= 3x uchardet", vsPeer, 3, Times(vsPeer));
        // UTF-8 has a bound on Japanese text only.
        const bool utf8 = r.conversion.find("UTF-8") != std::string::npos;
        const double least = utf8 ? 5 : r.text == "Japanese" ? 8 : r.text == "kanji-dense" ? 12 : 4;
        if (!detection && r.text != "ASCII" && (!utf8 || r.text == "Japanese"))
            check(r.conversion + ", " + r.text + ", >= " + bench::Fixed(least, 0) +
                      "x the fastest of iconv and ICU",
                  vsPeer, least, Times(vsPeer));
        if (r.text == "ASCII") {
            const double vsMemcpy = r.Ratio(OneCall, Memcpy);
            check(r.conversion + ", ASCII, >= 80% of memcpy", vsMemcpy, 0.8, Percent(vsMemcpy));
            if (r.Has(Pieces)) {
                const double piecesVsMemcpy = r.Ratio(Pieces, Memcpy);
                check(r.conversion + ", ASCII in 4 KiB pieces, >= 80% of memcpy", piecesVsMemcpy,
                      0.8, Percent(piecesVsMemcpy));
            }
        }
        if (r.Has(Pieces))
            pieces.Take(r.Ratio(Pieces, OneCall), r, "");
        if (r.Has(Win32One))
            bits32.Take(r.RatioOfMedians(Win32One, OneCall), r, "");
        if (r.Has(Win32Pieces))
            bits32.Take(r.RatioOfMedians(Win32Pieces, Pieces), r, ", 4 KiB pieces");
    }
    check("4 KiB pieces within 10% of one call (worst row)", 1 - pieces.value, 0.10,
          Percent(1 - pieces.value) + " slower (" + pieces.row + ")", true);
    if (bits32.row != "-")
        check("32-bit DLL under Wine, >= 70% of x86-64 (worst row)", bits32.value, 0.7,
              Percent(bits32.value) + " (" + bits32.row + ")");
    else
        lines.push_back("NOT RUN  32-bit DLL under Wine, >= 70% of x86-64 (no --rows32)");
    return lines;
}

// Runs the 32-bit rows program on a row right after the row's own rounds,
// so that both see the machine alike: the command, then the folder of the
// row's input as Wine sees it (drive Z: is /). Its figures join the row;
// the result is its compiler's description, empty when it failed.
std::string measure32Bit(Row &row, const std::string &command, const std::string &outFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute(fs::path(outFolder) / "rows32");
    std::error_code made;
    fs::create_directories(folder, made);
    std::ofstream(folder / "row.in", std::ios::binary) << row.job.input;
    std::ofstream(folder / "rows.txt") << "row.in " << row.job.fields << '\n';
    std::string windowsFolder = "Z:" + folder.string();
    std::replace(windowsFolder.begin(), windowsFolder.end(), '/', '\\');
    FILE *pipe = popen((command + " '" + windowsFolder + "'").c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string compiler;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text = line;
        if (text.rfind("compiler ", 0) == 0) {
            compiler = text.substr(9, text.find_last_not_of("\r\n") - 8);
            continue;
        }
        std::istringstream fields(text);
        std::string file, which;
        if (!(fields >> file >> which))
            continue;
        bench::Rounds &figures = row.mbps[which == "one" ? Win32One : Win32Pieces];
        for (double mbps = 0; fields >> mbps;)
            figures.push_back(mbps);
    }
    return pclose(pipe) == 0 ? compiler : std::string{};
}

// The bars of each row, one series for each candidate; the one call's
// series is named for the class it times.
bench::Chart writeChart(const std::string &base, const std::vector<Row> &rows,
                        const std::vector<Impl> &impls, const char *oneCall,
                        const std::string &yLabel) {
    std::vector<bench::Bars> bars;
    for (const Row &r : rows) {
        bench::Bars b{r.conversion + ", " + r.text, {}};
        for (const Impl impl : impls)
            b.values.push_back(r.Figure(impl));
        bars.push_back(b);
    }
    std::vector<std::string> series;
    for (const Impl impl : impls)
        series.push_back(impl == OneCall ? oneCall : ImplNames[impl]);
    return bench::WriteBarChart(base, series, bars, yLabel);
}

const char *const TranscoderCaption =
    "CharsetTranscoder, on the lines of each text that code page 932 and the JIS standard's "
    "mapping read alike, made into each input encoding by glibc iconv; UTF-8 stream: "
    "CharsetStreamUtf8Out or CharsetStreamUtf8In on the same input, in one call and in 4 KiB "
    "pieces, and vs UTF-8 stream CharsetTranscoder's ratio to it; vs peer: against the fastest "
    "of iconv, ICU and encoding_rs in the round.";

} // namespace

int main(int argc, char **argv) {
    std::string outFolder = ".", only, rows32, catalogs = "/usr/share/locale/ja/LC_MESSAGES";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            outFolder = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--rows32") == 0 && i + 1 < argc)
            rows32 = argv[++i];
        else
            catalogs = argv[i];
    }
    const auto messages = bench::ReadCatalogs(catalogs);
    if (messages.empty()) {
        std::fprintf(stderr, "nelkaconv_bench: no message catalogs (.mo) in %s\n",
                     catalogs.c_str());
        return 1;
    }
    const auto texts = bench::MakeTexts(messages, TextSize);
    const std::string machine = bench::DescribeMachine();
    const std::string caption =
        "Texts from " + std::to_string(messages.size()) + " messages of " + catalogs +
        ", each repeated to " + std::to_string(TextSize >> 20) +
        " MiB or more. Input MB/s (10^6 bytes), medians of " +
        std::to_string(bench::Timing{}.rounds) +
        " interleaved rounds; each ratio is the median of the rounds' ratios; vs peer: "
        "against the fastest of iconv, ICU and uchardet in the round. Machine: " +
        machine + ".";
    std::printf("%s\n\n", caption.c_str());
    std::fflush(stdout);

    const Conversion conversions[] = {
        {"Shift_JIS -> EUC-JP", true, CharsetEucJp},
        {"Shift_JIS -> ISO-2022-JP", true, CharsetIso2022jp},
        {"EUC-JP -> Shift_JIS", false, CharsetEucJp},
        {"ISO-2022-JP -> Shift_JIS", false, CharsetIso2022jp},
        {"Shift_JIS -> UTF-8", true, CharsetUtf8},
        {"UTF-8 -> Shift_JIS", false, CharsetUtf8},
    };
    const auto wanted = [&](const std::string &conversion, const std::string &text) {
        return (conversion + ", " + text).find(only) != std::string::npos;
    };
    std::vector<Row> rows, transcoderRows;
    std::string compiler32;
    bool failed32 = false;
    const auto addTo = [&](std::vector<Row> &into, Row row) {
        if (!rows32.empty() && !failed32) {
            compiler32 = measure32Bit(row, rows32, outFolder);
            failed32 = compiler32.empty();
        }
        into.push_back(std::move(row));
    };
    const auto add = [&](Row row) { addTo(rows, std::move(row)); };
    for (const Conversion &conversion : conversions)
        for (const bench::Text &text : texts)
            if (wanted(conversion.name, text.name))
                add(measureConversion(conversion, text));
    for (const bench::Text &text : texts)
        if (wanted(DetectShiftJis, text.name))
            add(measureDetection(DetectShiftJis, text.sjis, text.name));
    // ASCII is the same bytes in EUC-JP; an ISO-2022-JP text is decided at
    // its first ESC.
    for (const bench::Text &text : texts)
        if (text.name != "ASCII" && wanted(DetectEucJp, text.name))
            add(measureDetection(
                DetectEucJp, bench::IconvAll("SHIFT_JIS", "EUC-JP", text.sjis).value(), text.name));
    const auto unicodeTexts = bench::MakeUnicodeTexts(texts);
    for (const bench::Transcoding &transcoding : bench::Transcodings)
        for (const bench::UnicodeText &text : unicodeTexts)
            if (wanted(transcoding.name, text.name))
                addTo(transcoderRows, bench::MeasureTranscoding(transcoding, text));

    std::string caption32;
    if (failed32) {
        std::fprintf(stderr, "nelkaconv_bench: the 32-bit rows failed: %s\n", rows32.c_str());
        return 1;
    }
    if (!rows32.empty()) {
        caption32 = " 32-bit: each row again with nelkaconv.dll (" + compiler32 +
                    ", i686 with SSE2) under Wine on the same machine, right after the row; "
                    "its ratios are of the medians.";
        std::printf("%s\n\n", caption32.c_str());
    }
    const bench::Table table = tableOf(rows);
    table.Print();
    const std::vector<std::string> targets = targetsOf(rows);
    std::printf("\nTargets:\n");
    for (const std::string &line : targets)
        std::printf("  %s\n", line.c_str());

    const bench::Table transcoderTable = bench::TranscoderTable(transcoderRows);
    std::printf("\n%s\n\n", TranscoderCaption);
    transcoderTable.Print();

    std::string markdown = caption + caption32 + "\n\n" + table.Markdown() + "\nTargets:\n\n";
    for (const std::string &line : targets)
        markdown += "    " + line + "\n";
    markdown += std::string("\n") + TranscoderCaption + "\n\n" + transcoderTable.Markdown();
    std::error_code made;
    std::filesystem::create_directories(outFolder, made);
    const std::string mdPath = outFolder + "/bench.md";
    if (std::ofstream file(mdPath); !(file << markdown)) {
        std::fprintf(stderr, "nelkaconv_bench: cannot write %s\n", mdPath.c_str());
        return 1;
    }

    const std::string yLabel = "MB/s (log scale); " + machine;
    // A table that --only left empty has no chart.
    std::string written;
    bench::Chart chart = bench::Chart::Written;
    const auto draw = [&](const std::string &name, const std::vector<Row> &of,
                          const std::vector<Impl> &impls, const char *oneCall) {
        if (of.empty() || chart != bench::Chart::Written)
            return;
        chart = writeChart(outFolder + "/" + name, of, impls, oneCall, yLabel);
        if (chart == bench::Chart::Written)
            written += (written.empty() ? " and " : ", ") + outFolder + "/" + name + ".png";
    };
    draw("bench", rows, CharsetImpls, ImplNames[OneCall]);
    draw("bench-transcoder", transcoderRows, TranscoderChart, "CharsetTranscoder");
    std::printf("\nWrote %s%s.\n", mdPath.c_str(),
                chart == bench::Chart::Written     ? written.c_str()
                : chart == bench::Chart::NoGnuplot ? " (no charts: gnuplot is not installed)"
                                                   : " (no charts: gnuplot failed)");
    return chart == bench::Chart::Failed ? 1 : 0;
}
