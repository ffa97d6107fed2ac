// 32-bit words as the stand-ins' journal shows them: four bytes of a record,
// low byte first, or a hex number of eight digits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quordakit_tests {

// Bytes as the journal shows them.
using Bytes = std::vector<unsigned char>;

inline void addWord(Bytes &bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(word >> shift));
}

// "0x0000000a": also how the tests set the stand-ins' numeric options.
inline std::string hexWord(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", word);
    return text;
}

} // namespace quordakit_tests
