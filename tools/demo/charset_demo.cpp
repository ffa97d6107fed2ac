// Shows what nelkaconv makes of a few charset names and texts, then takes the
// project's sample text through every pair of encodings and back.
#include "nelkaconv.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Prints a table of charset names and a table of detected sample texts, then, given a file, tests
// round trips between three Japanese encodings. The file's UTF-8 text becomes Shift_JIS through
// iconv, and from there encode and decode carry it from encoding to encoding, with Shift_JIS as
// the hub between them. Both rest on one template, convert, which feeds a library stream piece by
// piece. The verdict on the round trips becomes the program's exit code.
const char *charsetName(NelkaCharset charset) {
    switch (charset) {
    case CharsetUsAscii:
        return "CharsetUsAscii";
    case CharsetIso8859:
        return "CharsetIso8859";
    case CharsetShiftJis:
        return "CharsetShiftJis";
    case CharsetEucJp:
        return "CharsetEucJp";
    case CharsetIso2022jp:
        return "CharsetIso2022jp";
    case CharsetUndetermined:
        return "CharsetUndetermined";
    case CharsetUtf8:
        return "CharsetUtf8";
    }
    // With no default label, a compiler can warn about an enumerator that has no case; a value
    // outside them all ends here.
    return "?";
}

NelkaCharset detect(const std::string &text) {
    return DetectCharset(reinterpret_cast<const unsigned char *>(text.data()),
                         static_cast<int>(text.size()));
}

void showNamesAndDetection() {
    std::puts("GetCharset");
    const char *names[] = {"Shift_JIS", "EUC-JP", "iso-2022-jp", "ISO-8859-15",
                           "us-ascii",  "utf-8",  "shift-jis",   nullptr};
    // GetCharset receives the null entry as it is, but printf needs a substitute, since %s with a
    // null pointer is undefined.
    for (const char *name : names)
        std::printf("  %-14s -> %s\n", name ? name : "(null)", charsetName(GetCharset(name)));

    std::puts("DetectCharset");
    // The half-width sample is ambiguous by its bytes: B1 B2 B3 are three katakana in Shift_JIS,
    // while B1 B2 also has the form of an EUC-JP pair.
    struct {
        const char *what;
        const char *bytes;
    } const texts[] = {
        {"\"Nihongo\" in Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA"},
        {"\"Nihongo\" in EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC"},
        {"\"Nihongo\" in ISO-2022-JP", "\x1B$BF|K\\8l\x1B(B"},
        {"half-width katakana \"aiu\"", "\xB1\xB2\xB3"},
        {"plain ASCII", "Hello, world\r\n"},
    };
    // Each sample turns into a std::string that ends at its first zero byte, so a sample must not
    // contain one.
    for (const auto &text : texts)
        std::printf("  %-28s -> %s\n", text.what, charsetName(detect(text.bytes)));
}

// glibc iconv, only to show the text to a person: the library knows no UTF-8.
std::string iconvAll(const char *from, const char *to, const std::string &in) {
    // iconv_open takes the target first, the reverse of this function's parameters.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "(iconv cannot convert " + std::string(from) + " to " + to + ")";
    // Four bytes for each input byte cover the growth to UTF-8, where a one-byte half-width
    // katakana takes three: 100 of them need 300 of the 416 bytes.
    std::string out(in.size() * 4 + 16, '\0');
    // iconv's signature wants a non-const pointer, though it only reads the input.
    char *src = const_cast<char *>(in.data());
    char *dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // dstLeft is the room not used. For 10 input bytes the buffer has 56, and with 41 left the
    // result is cut to 15.
    out.resize(out.size() - dstLeft);
    return out;
}

// Converts the text in 7-byte pieces, as a host reading a stream would, so
// that characters and escape sequences are cut and carried over.
constexpr std::size_t Piece = 7;

// Works for both stream classes because their Convert calls take the same arguments. The caller
// makes the stream, so state carried between pieces lives there and not here.
template <class Stream>
std::string convert(Stream &stream, const std::string &text, NelkaCharset charset,
                    std::size_t pieceSize = Piece) {
    std::string out;
    // For 7-byte pieces this is 7 * 5 + 16 = 51 bytes.
    std::string dst(pieceSize * 5 + 16, '\0'); // room for the worst case
    for (std::size_t at = 0; at < text.size();) {
        const std::string piece = text.substr(at, pieceSize);
        int written = 0;
        const int consumed = stream.Convert(reinterpret_cast<const unsigned char *>(piece.data()),
                                            static_cast<int>(piece.size()),
                                            reinterpret_cast<unsigned char *>(dst.data()),
                                            static_cast<int>(dst.size()), charset, &written);
        out.append(dst.data(), static_cast<std::size_t>(written));
        // Advances by what the stream consumed, not by the piece's size, so bytes it left are
        // offered again: if it takes 5 of the first 7, the next piece starts at offset 5. The loop
        // relies on each call making progress.
        at += static_cast<std::size_t>(consumed);
    }
    return out;
}

// Shift_JIS to `to`. For ISO-2022-JP, the flag keeps half-width katakana as
// they are (ESC ( I); without it they are widened.
std::string encode(const std::string &sjis, NelkaCharset to, bool keepHalfWidth = true,
                   std::size_t pieceSize = Piece) {
    CharsetStreamOut out;
    // Set before the first piece goes in, so that one setting holds for the whole text.
    out.EnableHankakuKana(keepHalfWidth);
    return convert(out, sjis, to, pieceSize);
}

// Gives Shift_JIS, the form that encode takes as its input. A new stream for each call keeps shift
// state from leaking between texts.
std::string decode(const std::string &text, NelkaCharset from) {
    CharsetStreamIn in; // delivers ISO-2022-JP katakana half-width
    return convert(in, text, from);
}

// Returns whether each pair gave back its starting bytes; a difference is printed, and the
// remaining pairs still run.
bool showRoundTrips(const std::string &utf8) {
    const std::string sjis = iconvAll("UTF-8", "SHIFT_JIS", utf8);
    struct {
        const char *name;
        NelkaCharset charset;
    } const encodings[] = {{"Shift_JIS", CharsetShiftJis},
                           {"EUC-JP", CharsetEucJp},
                           {"ISO-2022-JP", CharsetIso2022jp}};

    std::puts("The sample text, and what DetectCharset says of each encoding");
    for (const auto &e : encodings) {
        const std::string text = encode(sjis, e.charset);
        std::printf("  %-12s %5zu bytes -> %s\n", e.name, text.size(), charsetName(detect(text)));
    }

    std::puts("Every pair and back, through Shift_JIS, in 7-byte pieces");
    bool lossless = true;
    for (const auto &a : encodings) {
        for (const auto &b : encodings) {
            if (a.charset == b.charset)
                continue;
            // The yardstick is the text already encoded in a, not sjis, so that both sides of the
            // comparison are in the same encoding. For EUC-JP and ISO-2022-JP the path is EUC-JP,
            // Shift_JIS, ISO-2022-JP, Shift_JIS, EUC-JP. Skipping equal charsets leaves 6 of the 9
            // combinations.
            const std::string original = encode(sjis, a.charset);
            const std::string there = encode(decode(original, a.charset), b.charset);
            const std::string back = encode(decode(there, b.charset), a.charset);
            const bool same = back == original;
            lossless = lossless && same;
            std::printf("  %-12s -> %-12s -> %-12s %s\n", a.name, b.name, a.name,
                        same ? "lossless" : "DIFFERS");
        }
    }

    std::puts("The text, decoded from ISO-2022-JP and shown as UTF-8 by iconv");
    std::fputs(
        iconvAll("SHIFT_JIS", "UTF-8", decode(encode(sjis, CharsetIso2022jp), CharsetIso2022jp))
            .c_str(),
        stdout);
    // In one call: a widened katakana cannot join a sound mark that opens the
    // next piece.
    std::puts("Its third line with ISO-2022-JP widening the half-width katakana (one call)");
    // A piece size equal to the text's length makes encode offer everything at once; decode still
    // works in 7-byte pieces.
    const std::string widened =
        decode(encode(sjis, CharsetIso2022jp, false, sjis.size()), CharsetIso2022jp);
    std::size_t line = 0, begin = 0;
    // line counts the newlines seen, so the third line runs from after the second newline through
    // the third. In "a\nb\nc\n" the second is at 3, so begin is 4, and the third at 5 gives a
    // length of 5 + 1 - 4 = 2, "c\n". With fewer than three newlines nothing is printed. Searching
    // bytes works because 0x0A is never a Shift_JIS trail byte.
    for (std::size_t i = 0; i < widened.size() && line < 3; ++i) {
        if (widened[i] == '\n' && ++line == 2)
            begin = i + 1;
        if (line == 3)
            std::fputs(iconvAll("SHIFT_JIS", "UTF-8", widened.substr(begin, i + 1 - begin)).c_str(),
                       stdout);
    }
    std::puts(lossless ? "Every round trip is lossless." : "A round trip lost something.");
    return lossless;
}

} // namespace

int main(int argc, char **argv) {
    showNamesAndDetection();
    // Without a file the two tables are the whole demo, and that counts as success.
    if (argc < 2)
        return 0;
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "charset_demo: cannot read %s\n", argv[1]);
        return 1;
    }
    // The braces matter: with parentheses this line would declare a function instead of a string.
    const std::string utf8{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return showRoundTrips(utf8) ? 0 : 1;
}
