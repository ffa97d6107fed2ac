// UTF-8 and UTF-16 to and from Unicode scalar values.
#include "encodings/utf8.h"
#include "reference/unicode_reference.h"

namespace nelkaconv::reference {
namespace {

// Converts between bytes and scalar values for UTF-8 and UTF-16. Each decoder's Take gets one
// byte, keeps an unfinished sequence in the held bytes and appends a value once it is complete;
// returning false makes Decode offer the same byte again. The encoders carry nothing from one code
// point to the next and test no range, relying on Encode to replace surrogates and values above
// U+10FFFF first.
bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

bool Utf8Decoder::Take(unsigned char b, std::u32string &out) {
    if (held_ != 0) {
        if (!Continues(bytes_[0], held_, b)) {
            // Empties the held bytes, so the byte offered again starts a new unit: E3 41 gives
            // U+FFFD, then A.
            Malformed(out);
            return false;
        }
        Hold(b);
        if (held_ == SequenceLength(bytes_[0])) {
            out += DecodeSequence(bytes_, held_);
            held_ = 0;
        }
        return true;
    }
    switch (SequenceLength(b)) {
    case 0:
        Malformed(out);
        break;
    case 1:
        out += b;
        break;
    default:
        Hold(b);
    }
    return true;
}

char32_t Utf16Decoder::Unit(int at) const {
    const unsigned char first = bytes_[at], second = bytes_[at + 1];
    return bigEndian_ ? char32_t(first) << 8 | second : char32_t(second) << 8 | first;
}

bool Utf16Decoder::Take(unsigned char b, std::u32string &out) {
    Hold(b);
    if (held_ == 4) {
        if (IsLowSurrogate(Unit(2))) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            out += 0x10000 + ((Unit(0) - 0xD800) << 10) + (Unit(2) - 0xDC00);
            held_ = 0;
            return true;
        }
        // The high surrogate alone is the unit; the unit after it starts anew.
        MalformedFirst(out, 2);
    }
    // One or three bytes end in half a unit and wait. Two may also be what MalformedFirst left,
    // judged here as a fresh unit.
    if (held_ != 2)
        return true;
    const char32_t unit = Unit(0);
    // Stays held until the next unit is whole, or until Decode ends the text and reports it
    // malformed.
    if (IsHighSurrogate(unit))
        return true;
    if (IsLowSurrogate(unit))
        Malformed(out);
    else
        out += unit;
    held_ = 0;
    return true;
}

bool Utf8Encoder::Put(char32_t cp, std::string &out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3042 becomes E3 81 82.
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return true;
}

bool Utf16Encoder::Put(char32_t cp, std::string &out) {
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian_ ? high : low;
        out += bigEndian_ ? low : high;
    };
    if (cp < 0x10000) {
        unit(cp);
    } else {
        // The subtraction leaves 20 bits, ten for each half: U+10FFFF gives DBFF DFFF.
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    return true;
}

} // namespace nelkaconv::reference
