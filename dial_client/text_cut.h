// fitItemText: an item text cut to what the list-view server's 32-byte item
// field holds, without splitting a double-byte character of the system's
// ANSI code page.
#pragma once

#include <cstddef>

namespace quordakit {

// The longest fitted text; the field's byte 31 is always its terminating zero.
inline constexpr std::size_t kFittedTextLimit = 31;

// Whether first and second make one double-byte character of the code page:
// a lead byte followed by a trail byte. The five East Asian code pages use
// the ranges of their published tables (Wine's own table for 1361 starts
// its lead bytes at 0x84, not 0x81); any other double-byte code page uses the
// lead ranges the platform reports, with trail bytes 0x01 to 0xFE; a
// single-byte code page has no lead bytes.
bool isDoubleByteChar(unsigned codePage, unsigned char first, unsigned char second) noexcept;

// Writes text (null counts as empty) into field, cut to at most
// kFittedTextLimit bytes by the code page chosen when the module loaded, and
// zero-fills the rest. A double-byte character at offsets 30 and 31 would be
// split by the cut: its lead byte becomes a space. The walk that finds
// character boundaries starts at offset 0, so a byte's value alone never
// decides. Texts of 31 bytes or fewer are copied whole.
void fitItemText(const char *text, char (&field)[kFittedTextLimit + 1]) noexcept;

} // namespace quordakit
