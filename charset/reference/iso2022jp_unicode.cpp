// ISO-2022-JP (RFC 1468, with JIS X 0212 from RFC 2237 and JIS X 0201
// katakana, and the escapes Python's codecs accept) to and from Unicode
// scalar values: each pair mapped as the same pair in EUC-JP with the high
// bits set, under either mapping.
#include "encodings/cp932.h"
#include "encodings/eucjp_ms.h"
#include "encodings/hankaku.h"
#include "encodings/jis_convention.h"
#include "reference/unicode_reference.h"

#include <string_view>

namespace nelkaconv::reference {
namespace {

// Decodes ISO-2022-JP one byte at a time and encodes it one code point at a time, with the current
// character set carried between calls in mode_. On input, a held ESC or first byte of a pair
// decides how the next byte is read, and a false result means that byte was not taken and has to
// be offered again. On output, Put may hold back a half-width katakana to see whether a sound mark
// follows, PutNow picks the character set, and Switch writes an escape when the set changes.
// Finish must come last, since it writes the held katakana and returns to ASCII.
constexpr unsigned char Esc = 0x1B;

struct Escape {
    std::string_view bytes; // after ESC
    Iso2022JpMode mode;
};

// No entry is a prefix of another, so the first full match is final and the order does not matter.
constexpr Escape Escapes[] = {
    {"(B", Iso2022JpMode::Ascii},
    {"(J", Iso2022JpMode::Roman},
    {"(I", Iso2022JpMode::Kana},
    {"$@", Iso2022JpMode::X0208},
    {"$B", Iso2022JpMode::X0208},
    {"$(@", Iso2022JpMode::X0208},
    {"$(B", Iso2022JpMode::X0208},
    {"$(D", Iso2022JpMode::X0212},
    // JIS X 0208-1990 announced before its designation.
    {"&@\x1b$B", Iso2022JpMode::X0208},
};

// Right after ESC, these announce a sequence, so a bad one is malformed; before any other byte,
// ESC stands as a plain control character.
constexpr std::string_view IsoIntermediates = "$&().";

bool IsJisByte(unsigned char b) {
    return b >= 0x21 && b <= 0x7E;
}

char32_t DecodeCell(Mapping mapping, Iso2022JpMode mode, unsigned char first,
                    unsigned char second) {
    const int row = first - JisOffset, cell = second - JisOffset;
    if (mapping == Mapping::Microsoft)
        return mode == Iso2022JpMode::X0208 ? EucJpMsDecodeX0208(row, cell)
                                            : EucJpMsDecodeX0212(row, cell);
    return mode == Iso2022JpMode::X0208 ? JisDecodeX0208(row, cell) : JisDecodeX0212(row, cell);
}

} // namespace

// Matches the bytes after ESC plus b against the table. The last entry contains a second ESC,
// which arrives here as b and matches as a prefix, so up to five bytes are held before the final
// B.
bool Iso2022JpDecoder::TakeEscape(unsigned char b, std::u32string &out) {
    std::string held(reinterpret_cast<const char *>(bytes_ + 1), held_ - 1);
    held += static_cast<char>(b);
    const bool jis = mapping_ == Mapping::Jis;
    for (const Escape &escape : Escapes) {
        if ((escape.mode == Iso2022JpMode::Kana && jis && !options_.hankakuKana) ||
            (escape.mode == Iso2022JpMode::X0212 && jis && !options_.jisX0212))
            continue;
        if (escape.bytes == held) {
            mode_ = escape.mode;
            held_ = 0;
            return true;
        }
        if (escape.bytes.substr(0, held.size()) == held) {
            Hold(b);
            return true;
        }
    }
    if (held_ == 1 && IsoIntermediates.find(static_cast<char>(b)) == std::string_view::npos) {
        out += Esc;
        held_ = 0;
    } else {
        Malformed(out);
    }
    return false;
}

bool Iso2022JpDecoder::Take(unsigned char b, std::u32string &out) {
    if (held_ != 0 && bytes_[0] == Esc)
        return TakeEscape(b, out);
    if (held_ != 0) {
        // A byte that cannot end a pair is left untaken, so an ESC or a line feed after a lone
        // first byte keeps its own meaning.
        if (!IsJisByte(b)) {
            Malformed(out);
            return false;
        }
        // Both bytes are in range here, so an unmapped pair is used up whole, unlike in EUC-JP,
        // where the second byte is read again.
        const char32_t cp = DecodeCell(mapping_, mode_, bytes_[0], b);
        if (cp == 0)
            Malformed(out);
        else
            out += cp;
        held_ = 0;
        return true;
    }
    if (b == Esc) {
        Hold(b);
    } else if (b >= 0x80) {
        Malformed(out);
    } else if (b < 0x20 || mode_ == Iso2022JpMode::Ascii) {
        // Control characters pass in every mode and leave mode_ alone, so a line feed does not
        // return to ASCII.
        out += b;
    } else if (mode_ == Iso2022JpMode::Roman) {
        const bool jis = mapping_ == Mapping::Jis;
        out += jis && b == 0x5C ? U'\u00A5' : jis && b == 0x7E ? U'\u203E' : char32_t(b);
    } else if (mode_ == Iso2022JpMode::Kana) {
        // 0x31, for example, is 0x10 past the first katakana and gives U+FF71.
        if (b >= 0x21 && b <= 0x5F)
            out += HalfWidthKanaFirst + (b - 0x21);
        else
            Malformed(out);
    } else if (IsJisByte(b)) {
        // Only the two double-byte modes get this far, which is why DecodeCell can take any mode
        // but X0208 as X0212.
        Hold(b);
    } else {
        Malformed(out);
    }
    return true;
}

namespace {

constexpr char32_t VoicedMarkCodePoint = 0xFF9E;
constexpr char32_t SemiVoicedMarkCodePoint = 0xFF9F;

// The full-width form of a half-width katakana, joined with the sound mark
// `mark` when JIS X 0208 has the joined form, else 0 when a mark was given.
char32_t Widened(char32_t kana, char32_t mark) {
    const unsigned char b = static_cast<unsigned char>(kana - HalfWidthKanaFirst + 0xA1);
    const SjisCode &plain = ZenkakuPlainTable[b - FirstHalfWidthKana];
    const char32_t wide = DecodePair(plain[0], plain[1]);
    const bool voicedRows = (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE);
    if (mark == 0)
        return wide;
    if (mark == VoicedMarkCodePoint && b == 0xB3)
        return U'\u30F4'; // ウ with a voiced mark is ヴ
    // Unicode puts the voiced form right after the plain one, and for the five kana from ハ the
    // semi-voiced form after that: U+FF76 is byte 0xB6, widens to U+30AB, and with a voiced mark
    // gives U+30AC.
    if (mark == VoicedMarkCodePoint && voicedRows)
        return wide + 1;
    if (mark == SemiVoicedMarkCodePoint && b >= 0xCA && b <= 0xCE)
        return wide + 2;
    return 0;
}

} // namespace

void Iso2022JpEncoder::Switch(Iso2022JpMode mode, std::string &out) {
    // Indexed by the mode's numeric value, so the order must follow the enumerators of
    // Iso2022JpMode.
    static constexpr const char *Designations[] = {"\x1b(B", "\x1b(J", "\x1b$B", "\x1b$(D",
                                                   "\x1b(I"};
    if (mode_ != mode)
        out += Designations[static_cast<int>(mode)];
    mode_ = mode;
}

bool Iso2022JpEncoder::Put(char32_t cp, std::string &out) {
    if (heldKana_ != 0) {
        const char32_t kana = heldKana_;
        heldKana_ = 0;
        const bool mark = cp == VoicedMarkCodePoint || cp == SemiVoicedMarkCodePoint;
        // A mark that cannot join gives 0: after U+FF71, a U+FF9E lets the katakana go out alone
        // and is then held itself, to be widened in its turn.
        if (const char32_t joined = mark ? Widened(kana, cp) : 0; joined != 0)
            return PutNow(joined, out);
        PutNow(Widened(kana, 0), out);
    }
    if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast && !options_.hankakuKana &&
        mapping_ == Mapping::Microsoft) {
        // True here means accepted, not written: the output appears with the next Put or with
        // Finish.
        heldKana_ = cp;
        return true;
    }
    return PutNow(cp, out);
}

bool Iso2022JpEncoder::PutNow(char32_t cp, std::string &out) {
    // ESC, SO and SI would be read as switching codes in the output. Like every refusal in this
    // method, this one comes before Switch, so neither the text nor the mode changes.
    if (cp == 0x1B || cp == 0x0E || cp == 0x0F)
        return false;
    if (cp < 0x80) {
        Switch(Iso2022JpMode::Ascii, out);
        out += static_cast<char>(cp);
        return true;
    }
    if (cp >= HalfWidthKanaFirst && cp <= HalfWidthKanaLast) {
        if (!options_.hankakuKana)
            return false;
        Switch(Iso2022JpMode::Kana, out);
        out += static_cast<char>(cp - HalfWidthKanaFirst + 0x21);
        return true;
    }
    const EucCode code = mapping_ == Mapping::Microsoft ? EucJpMsEncode(cp) : JisEncode(cp);
    if (code == 0 || (code >= 0x80 && code < 0x100))
        return false; // a C1 control
    if (code < 0x80) {
        // Only the JIS convention's U+00A5 and U+203E; EUC-JP-MS's are ASCII.
        Switch(mapping_ == Mapping::Jis ? Iso2022JpMode::Roman : Iso2022JpMode::Ascii, out);
        out += static_cast<char>(code);
        return true;
    }
    if (code > 0xFFFF && !options_.jisX0212)
        return false;
    Switch(code > 0xFFFF ? Iso2022JpMode::X0212 : Iso2022JpMode::X0208, out);
    // The mask strips the high bits, and SS3 is dropped since only the low two bytes are used:
    // 0xA4A2 goes out as 0x24 0x22, 0x8FB0A1 as 0x30 0x21.
    out += static_cast<char>(code >> 8 & 0x7F);
    out += static_cast<char>(code & 0x7F);
    return true;
}

void Iso2022JpEncoder::Finish(std::string &out) {
    // The katakana goes first because writing it may itself switch to JIS X 0208, which the return
    // to ASCII must follow.
    if (heldKana_ != 0)
        PutNow(Widened(heldKana_, 0), out);
    heldKana_ = 0;
    Switch(Iso2022JpMode::Ascii, out);
}

} // namespace nelkaconv::reference
