/*
 * Times one conversion of one text by nelkaconv and its peers and lays the results out as a table.
 * MeasureTranscoding encodes the text into the source charset, builds a list of candidates over
 * that input, runs each checked one once to compare its output with the one-call result, and then
 * times those that gave output together. The candidates write into local buffers and hold
 * references to them, so the checks and the timing both have to finish inside that function.
 * TranscoderTable turns finished rows into cells under fixed headings.
 */
#include "transcoder_rows.h"

#include "encoding_rs_peer.h"
#include "host_loop.h"
#include "iconv_converter.h"
#include "icu_converter.h"

#include "kernels/dispatch.h"

#include <cstring>

namespace bench {

// The header's extern declaration gives this const vector external linkage; without it the
// definition would be local to this file. The name is printed in the row, while the two encodings
// drive the conversion.
const std::vector<Transcoding> Transcodings = {
    {"Shift_JIS -> UTF-8", EncodingShiftJis, EncodingUtf8},
    {"UTF-8 -> Shift_JIS", EncodingUtf8, EncodingShiftJis},
    {"Shift_JIS -> UTF-16LE", EncodingShiftJis, EncodingUtf16LE},
    {"UTF-16LE -> Shift_JIS", EncodingUtf16LE, EncodingShiftJis},
    {"EUC-JP -> UTF-8", EncodingEucJp, EncodingUtf8},
    {"UTF-8 -> EUC-JP", EncodingUtf8, EncodingEucJp},
    {"EUC-JP -> UTF-16LE", EncodingEucJp, EncodingUtf16LE},
    {"UTF-16LE -> EUC-JP", EncodingUtf16LE, EncodingEucJp},
    {"ISO-2022-JP -> UTF-8", EncodingIso2022jp, EncodingUtf8},
    {"UTF-8 -> ISO-2022-JP", EncodingUtf8, EncodingIso2022jp},
    {"ISO-2022-JP -> UTF-16LE", EncodingIso2022jp, EncodingUtf16LE},
    {"UTF-16LE -> ISO-2022-JP", EncodingUtf16LE, EncodingIso2022jp},
    {"UTF-8 -> UTF-16LE", EncodingUtf8, EncodingUtf16LE},
    {"UTF-16LE -> UTF-8", EncodingUtf16LE, EncodingUtf8},
    {"UTF-8 -> UTF-8", EncodingUtf8, EncodingUtf8},
};

namespace {

struct PeerNames {
    const char *iconv, *icu;
};

// Each peer's converter of the encoding as nelkaconv maps it. ICU has no
// EUC-JP-MS; its EUC-JP differs from it only outside the texts (the NEC and
// IBM rows, JIS X 0212). Plain ISO-2022-JP has no half-width katakana: for
// the kana-heavy text each peer takes its variant with them, glibc writing
// them after ESC ( I as nelkaconv does with NelkaHankakuKana, ICU between SO
// and SI.
PeerNames peerNames(NelkaEncoding encoding, bool kana) {
    switch (encoding) {
    case EncodingShiftJis:
        return {"CP932", "windows-31j"};
    case EncodingEucJp:
        return {"EUC-JP-MS", "EUC-JP"};
    case EncodingIso2022jp:
        return kana ? PeerNames{"ISO-2022-JP-3", "ISO_2022,locale=ja,version=3"}
                    : PeerNames{"ISO-2022-JP", "ISO-2022-JP"};
    case EncodingUtf16LE:
        return {"UTF-16LE", "UTF-16LE"};
    default:
        // Takes UTF-8, and would also take any encoding without a case above, so a new entry in
        // Transcodings with another encoding needs its own case.
        return {"UTF-8", "UTF-8"};
    }
}

// The same bytes ("="), the same text in other ISO-2022-JP escapes ("~",
// the two decode alike), other text ("!"), or no output because the peer
// refused the input ("-").
std::string agreement(const std::string &ours, const std::optional<std::string> &theirs,
                      NelkaEncoding to) {
    if (!theirs)
        return "-";
    if (*theirs == ours)
        return "=";
    if (to != EncodingIso2022jp)
        return "!";
    // ICU's JIS7 reads half-width katakana both after ESC ( I and between SO
    // and SI.
    const auto decode = [](const std::string &iso) {
        // Built anew for each decode, so no shift state carries over from one text to the other.
        IcuConverter icu("ISO_2022,locale=ja,version=3", "UTF-8");
        std::string utf8(OutputRoom(iso.size()), '\0');
        // Cuts the zero padding off the buffer; a text ICU refuses becomes an empty string.
        utf8.resize(icu.Convert(iso, utf8).value_or(0));
        return utf8;
    };
    return decode(*theirs) == decode(ours) ? "~" : "!";
}

// Runs the candidate once and copies what it wrote, since the buffer is larger than the output and
// several candidates share one. A size of 0 stands for a refusal, which is why the candidates turn
// a missing result into 0.
std::optional<std::string> outputOf(const Candidate &candidate, const std::string &buffer) {
    const std::size_t size = candidate.run();
    if (size == 0)
        return std::nullopt;
    return buffer.substr(0, size);
}

} // namespace

Row MeasureTranscoding(const Transcoding &transcoding, const UnicodeText &text) {
    const bool kana = text.name == "kana-heavy";
    const PeerNames from = peerNames(transcoding.from, kana);
    const PeerNames to = peerNames(transcoding.to, kana);
    // The option matters when half-width katakana are written as ISO-2022-JP; reading them from
    // it, or any other text, runs with 0.
    const int options =
        kana && transcoding.to == EncodingIso2022jp ? static_cast<int>(NelkaHankakuKana) : 0;
    // Each converter gets these same bytes, already in the source charset. If iconv cannot encode
    // the text, value() throws and no row is made.
    const std::string input = IconvAll("UTF-8", from.iconv, text.utf8).value();
    const auto nelka = [&](std::string &out, std::size_t pieceSize) {
        return Transcode(input, out, transcoding.from, transcoding.to, options, pieceSize);
    };
    // Today's converters between Shift_JIS and UTF-8, on the same input.
    const bool toUtf8 = transcoding.from == EncodingShiftJis && transcoding.to == EncodingUtf8;
    const bool fromUtf8 = transcoding.from == EncodingUtf8 && transcoding.to == EncodingShiftJis;

    const std::size_t room = OutputRoom(input.size());
    // One call and pieces write the same buffer, so that where it lies in
    // memory, which moves their speed from run to run, is the same for both.
    std::string ours(room, '\0'), viaIconv(room, '\0'), viaIcu(room, '\0'), viaRs(room, '\0'),
        viaStream(room, '\0'), copy(input.size(), '\0');
    // Both are opened once here, so the candidates' runs convert without the cost of opening a
    // converter.
    IconvConverter iconv(from.iconv, to.iconv);
    IcuConverter icu(from.icu, to.icu);
    // Each candidate with the buffer it writes (none: its output is not
    // checked).
    struct Entry {
        Impl impl;
        Candidate candidate;
        const std::string *output;
    };
    // OneCall has to stay first: its output, taken from entries[0], is the reference the others
    // are compared with.
    std::vector<Entry> entries = {
        {OneCall, {ImplNames[OneCall], [&] { return nelka(ours, input.size()); }}, &ours},
        {Pieces, {ImplNames[Pieces], [&] { return nelka(ours, PieceSize); }}, &ours},
        {Iconv,
         {ImplNames[Iconv], [&] { return iconv.Convert(input, viaIconv).value_or(0); }},
         &viaIconv},
        {Icu, {ImplNames[Icu], [&] { return icu.Convert(input, viaIcu).value_or(0); }}, &viaIcu},
        {EncodingRs,
         {ImplNames[EncodingRs],
          [&] {
              return encoding_rs_peer_convert(transcoding.from, transcoding.to, BytesOf(input),
                                              input.size(), BytesOf(viaRs), viaRs.size());
          }},
         &viaRs},
    };
    // Called for the two pairs tested below, so a false toUtf8 here means UTF-8 to Shift_JIS.
    const auto stream = [&](std::size_t pieceSize) {
        return ConvertText(toUtf8, CharsetUtf8, false, input, viaStream, pieceSize);
    };
    if (toUtf8 || fromUtf8) {
        entries.push_back({StreamUtf8,
                           {ImplNames[StreamUtf8], [&] { return stream(input.size()); }},
                           &viaStream});
        entries.push_back({StreamUtf8Pieces,
                           {ImplNames[StreamUtf8Pieces], [&] { return stream(PieceSize); }},
                           &viaStream});
    }
    // The slower paths this processor runs, each in the same rounds, so that
    // one run shows what a processor without the faster forms gets.
    const auto onPath = [&](nelkaconv::VectorPath path) {
        // The path is captured by value because onPath's parameter is gone by the time the
        // candidate runs; the rest outlives the timing and is held by reference.
        return [&, path] {
            nelkaconv::SwitchPath(path);
            const std::size_t size = nelka(ours, input.size());
            // The path is a process-wide setting, so it is put back before the next candidate of
            // the round runs.
            nelkaconv::SwitchPath(nelkaconv::FastestPath);
            return size;
        };
    };
    // Paths below the running one get an entry; the running path is what OneCall already measures.
    // With AVX2 running, for example, no Avx2Path entry is added.
    for (const auto &[impl, path] : {std::pair{Avx2Path, nelkaconv::VectorPath::Avx2},
                                     std::pair{Sse2Path, nelkaconv::VectorPath::Sse2}})
        if (path < nelkaconv::RunningPath() && nelkaconv::ProcessorRuns(path))
            entries.push_back({impl, {ImplNames[impl], onPath(path)}, &ours});
    entries.push_back({Memcpy,
                       {ImplNames[Memcpy],
                        [&] {
                            std::memcpy(copy.data(), input.data(), input.size());
                            return input.size();
                        }},
                       nullptr});

    // A copy, because Pieces and the slower paths overwrite the same buffer during the checks
    // below.
    const std::string whole = outputOf(entries[0].candidate, ours).value_or("");
    std::string agree;
    // A peer that refuses the input is shown, not timed.
    std::vector<Candidate> timed;
    std::vector<Impl> timedImpls;
    for (const Entry &entry : entries) {
        // Memcpy has no output to check and OneCall would be compared with itself; both go
        // straight to timing.
        if (entry.output != nullptr && entry.impl != OneCall) {
            const std::optional<std::string> output = outputOf(entry.candidate, *entry.output);
            agree += std::string(agree.empty() ? "" : " ") +
                     (entry.impl == Pieces             ? "pieces"
                      : entry.impl == StreamUtf8       ? "stream"
                      : entry.impl == StreamUtf8Pieces ? "stream-pieces"
                      : entry.impl == Avx2Path         ? "avx2"
                      : entry.impl == Sse2Path         ? "sse2"
                                                       : ImplNames[entry.impl]) +
                     " " + agreement(whole, output, transcoding.to);
            // Skips both lists, so that timed and timedImpls stay parallel; the refusal is already
            // noted in agree as "-".
            if (!output)
                continue;
        }
        timed.push_back(entry.candidate);
        timedImpls.push_back(entry.impl);
    }
    const std::vector<Rounds> mbps = MeasureMBps(timed, input.size(), Timing{});
    // The last member pairs a command line, holding the encodings and options as numbers, with the
    // input bytes it applies to.
    Row row{transcoding.name,
            text.name,
            input.size(),
            {},
            agree,
            {"transcode " + std::to_string(transcoding.from) + " " +
                 std::to_string(transcoding.to) + " " + std::to_string(options),
             input}};
    // Results come back in the order of timed; an implementation that was not timed keeps its
    // empty entry.
    for (std::size_t i = 0; i < timed.size(); ++i)
        row.mbps[timedImpls[i]] = mbps[i];
    return row;
}

Table TranscoderTable(const std::vector<Row> &rows) {
    // Headings and cells match by position alone, so a column added here needs its cell pushed at
    // the same place in the loop below.
    Table table{{"conversion",
                 "text",
                 "MB",
                 "CharsetTranscoder",
                 "4 KiB pieces",
                 "iconv",
                 "ICU",
                 "encoding_rs",
                 "UTF-8 stream",
                 "UTF-8 stream 4 KiB",
                 "memcpy",
                 "AVX2 path",
                 "SSE2 path",
                 "32-bit",
                 "32-bit 4 KiB",
                 "vs peer",
                 "4 KiB vs peer",
                 "AVX2 vs peer",
                 "SSE2 vs peer",
                 "vs UTF-8 stream",
                 "4 KiB vs UTF-8 stream 4 KiB",
                 "vs memcpy",
                 "4 KiB vs memcpy",
                 "4 KiB cost",
                 "32-bit vs x86-64",
                 "32-bit 4 KiB vs x86-64",
                 "agreement"},
                {}};
    for (const Row &r : rows) {
        std::vector<std::string> cells = {r.conversion, r.text,
                                          Fixed(static_cast<double>(r.bytes) / 1e6, 1)};
        for (const Impl impl :
             {OneCall, Pieces, Iconv, Icu, EncodingRs, StreamUtf8, StreamUtf8Pieces, Memcpy,
              Avx2Path, Sse2Path, Win32One, Win32Pieces})
            cells.push_back(Figure(r.Figure(impl)));
        cells.push_back(Times(r.RatioToBestPeer(OneCall)));
        cells.push_back(Times(r.RatioToBestPeer(Pieces)));
        cells.push_back(Times(r.RatioToBestPeer(Avx2Path)));
        cells.push_back(Times(r.RatioToBestPeer(Sse2Path)));
        cells.push_back(Times(r.Ratio(OneCall, StreamUtf8)));
        cells.push_back(Times(r.Ratio(Pieces, StreamUtf8Pieces)));
        cells.push_back(Percent(r.Ratio(OneCall, Memcpy)));
        cells.push_back(Percent(r.Ratio(Pieces, Memcpy)));
        // The share of speed lost by converting in pieces: 950 MB/s against 1000 in one call gives
        // 1 - 0.95, or 5%. The subtraction needs a real ratio, hence the test for a Pieces figure
        // first.
        cells.push_back(r.Has(Pieces) ? Percent(1 - r.Ratio(Pieces, OneCall)) : "-");
        // MeasureTranscoding does not time the 32-bit figures, so they share no rounds with the
        // x86-64 ones and the medians are compared instead.
        cells.push_back(Percent(r.RatioOfMedians(Win32One, OneCall)));
        cells.push_back(Percent(r.RatioOfMedians(Win32Pieces, Pieces)));
        cells.push_back(r.agreement);
        table.rows.push_back(cells);
    }
    return table;
}

} // namespace bench
