// The engine version words that the version-gate tables walk: each major
// version up to the newest threshold with its smallest and largest minor
// part, and the newest engines. The major version is the word's high 16 bits
// read as an unsigned number, spelled here rather than computed.
#pragma once

#include <cstdint>

namespace quordakit_tests {

struct EngineVersion {
    uint32_t word;
    uint32_t major;
};

inline constexpr EngineVersion kEngineVersions[] = {
    {0x00000000, 0},      {0x0000FFFF, 0},      {0x00010000, 1},      {0x0001FFFF, 1},
    {0x00020000, 2},      {0x0002FFFF, 2},      {0x00030000, 3},      {0x0003FFFF, 3},
    {0x00040000, 4},      {0x0004FFFF, 4},      {0x00050000, 5},      {0x0005FFFF, 5},
    {0x7FFF0000, 0x7FFF}, {0x80000000, 0x8000}, {0xFFFFFFFF, 0xFFFF},
};

} // namespace quordakit_tests
