// Bytes as hex text and back, for test input and failure messages: "93 FA 41".
#ifndef NELKACONV_TESTS_HEX_H
#define NELKACONV_TESTS_HEX_H

#include <cstddef>
#include <cstdio>
#include <string>

namespace harness {

using Bytes = std::string;

// "93 FA 41" -> the three bytes; anything but a hex digit separates them.
inline Bytes fromHex(const char *text) {
    Bytes bytes;
    unsigned value = 0;
    int digits = 0;
    for (const char *p = text;; ++p) {
        const char c = *p;
        const bool hexDigit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (hexDigit) {
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            ++digits;
        } else {
            if (digits != 0)
                bytes += static_cast<char>(value);
            value = 0;
            digits = 0;
            if (c == '\0')
                return bytes;
        }
    }
}

// The first `most` of n bytes, "..." after them if there are more.
inline std::string hex(const unsigned char *bytes, std::size_t n,
                       std::size_t most = static_cast<std::size_t>(-1)) {
    std::string text;
    for (std::size_t i = 0; i < n && i < most; ++i) {
        char cell[4];
        std::snprintf(cell, sizeof cell, text.empty() ? "%02X" : " %02X", bytes[i]);
        text += cell;
    }
    return n > most ? text + " ..." : text;
}

inline std::string hex(const Bytes &bytes, std::size_t most = static_cast<std::size_t>(-1)) {
    return hex(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), most);
}

// A pair, or any other array of bytes.
template <std::size_t N> std::string hex(const unsigned char (&bytes)[N]) {
    return hex(bytes, N);
}

} // namespace harness

#endif
