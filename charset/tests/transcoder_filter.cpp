// CharsetTranscoder on standard input, through the shared library, for the
// test that holds it to Python's codecs, glibc iconv and Node as it holds the
// reference (unicode_codecs_test.py); the command line is the reference
// filter's (unicode_filter.cpp):
//
//   nelkaconv_transcoder_filter decode|encode CHARSET units|stream PIECE
//
// Decoding converts CHARSET to UTF-16LE and writes the scalar values as
// UTF-32LE; encoding reads UTF-32LE, writes it as UTF-16LE and converts that
// to CHARSET. `stream` converts all of the input, PIECE input bytes a call
// (cutting characters anywhere), each into a buffer of its TranscoderGrowth
// (calling again with the rest where bytes held before took room);
// `units` reads units each led by its length (one byte; four for a code
// point), converts each alone as a whole text and writes each result led by
// its length (two bytes, little end first). Standard error gets the problem
// counts of the last conversion.
#include "nelkaconv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct Charset {
    const char *name;
    NelkaEncoding encoding;
    int options;
};

// The reference filter's names, for the encodings and options they stand for.
const Charset Charsets[] = {
    {"cp932", EncodingShiftJis, 0},
    {"shift_jis", EncodingShiftJisJis, 0},
    {"euc-jp-ms", EncodingEucJp, 0},
    {"euc_jp", EncodingEucJpJis, 0},
    {"iso-2022-jp-ms", EncodingIso2022jp, 0},
    {"iso-2022-jp-ms-0212", EncodingIso2022jp, NelkaJisX0212},
    {"iso-2022-jp-ms-kana", EncodingIso2022jp, NelkaHankakuKana},
    {"iso2022_jp", EncodingIso2022jpJis, 0},
    {"iso2022_jp_1", EncodingIso2022jp1, 0},
    {"iso2022_jp_ext", EncodingIso2022jpJis, NelkaJisX0212 | NelkaHankakuKana},
    {"utf-8", EncodingUtf8, 0},
    {"utf-16le", EncodingUtf16LE, 0},
    {"utf-16be", EncodingUtf16BE, 0},
};

unsigned char byteAt(const std::string &s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

std::string utf16ToUtf32(const std::string &in) {
    std::string out;
    for (std::size_t i = 0; i + 1 < in.size(); i += 2) {
        char32_t cp = char32_t(byteAt(in, i)) | char32_t(byteAt(in, i + 1)) << 8;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < in.size()) {
            const char32_t low = char32_t(byteAt(in, i + 2)) | char32_t(byteAt(in, i + 3)) << 8;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        for (int k = 0; k < 4; ++k)
            out += static_cast<char>(cp >> 8 * k);
    }
    return out;
}

std::string utf32ToUtf16(const std::string &in) {
    std::string out;
    const auto unit = [&](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
        const char32_t cp = char32_t(byteAt(in, i)) | char32_t(byteAt(in, i + 1)) << 8 |
                            char32_t(byteAt(in, i + 2)) << 16 | char32_t(byteAt(in, i + 3)) << 24;
        if (cp < 0x10000) {
            unit(cp);
        } else {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// Converts all of in, `piece` bytes a call, and ends the text; the problems
// go to report. False when a call broke its promise.
bool convert(NelkaEncoding from, NelkaEncoding to, int options, const std::string &in, int piece,
             std::string &out, NelkaProblems &report) {
    CharsetTranscoder t(from, to, options);
    const NelkaGrowth growth = TranscoderGrowth(from, to, options);
    std::vector<unsigned char> dst;
    const auto *src = reinterpret_cast<const unsigned char *>(in.data());
    const int size = static_cast<int>(in.size());
    int written = 0;
    for (int at = 0; at < size;) {
        // Bytes held from the piece before may take room of their own: the
        // rest of a piece goes in the next call.
        const int n = std::min(piece, size - at);
        dst.resize(static_cast<std::size_t>(OutputBufferSize(growth, n)));
        const int consumed =
            t.Convert(src + at, n, dst.data(), static_cast<int>(dst.size()), &written);
        if (consumed == 0 && written == 0) {
            std::fprintf(stderr, "no progress at %d\n", at);
            return false;
        }
        out.append(dst.begin(), dst.begin() + written);
        at += consumed;
    }
    dst.resize(CharsetTranscoder::OutputReserve);
    if (!t.Finish(dst.data(), static_cast<int>(dst.size()), &written))
        return false;
    out.append(dst.begin(), dst.begin() + written);
    t.GetProblems(&report);
    return true;
}

bool filter(const Charset &charset, bool decode, const std::string &in, int piece, std::string &out,
            NelkaProblems &report) {
    std::string converted;
    if (decode) {
        if (!convert(charset.encoding, EncodingUtf16LE, charset.options, in, piece, converted,
                     report))
            return false;
        out += utf16ToUtf32(converted);
        return true;
    }
    return convert(EncodingUtf16LE, charset.encoding, charset.options, utf32ToUtf16(in), piece, out,
                   report);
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
    const int piece = std::atoi(argv[4]);
    if (charset == nullptr || piece <= 0)
        return 2;
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#else
    std::freopen(nullptr, "rb", stdin);
    std::freopen(nullptr, "wb", stdout);
#endif
    const std::string in{std::istreambuf_iterator<char>(std::cin), {}};
    NelkaProblems report{0, 0, -1, -1};
    std::string out;
    if (std::strcmp(argv[3], "units") == 0) {
        const std::size_t width = decode ? 1 : 4;
        for (std::size_t at = 0; at < in.size();) {
            const std::size_t length = byteAt(in, at) * width;
            std::string result;
            if (!filter(*charset, decode, in.substr(at + 1, length), piece, result, report))
                return 1;
            out += static_cast<char>(result.size() & 0xFF);
            out += static_cast<char>(result.size() >> 8);
            out += result;
            at += 1 + length;
        }
    } else if (!filter(*charset, decode, in, piece, out, report)) {
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fprintf(stderr, "malformed %u at %lld unmappable %u at %lld\n", report.malformed,
                 report.firstMalformed, report.unmappable, report.firstUnmappable);
    return 0;
}
