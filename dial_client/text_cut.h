// fitItemText: an item text cut to what the list-view server's 32-byte item
// field holds, without splitting a character of the system's ANSI code page:
// a double-byte character, or a UTF-8 sequence under code page 65001.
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

// Under UTF-8 (code page 65001): how many of the first kFittedTextLimit bytes
// of a text longer than that to keep. A sequence that the limit would split
// is left out whole, so the kept bytes never end inside one; bytes that form
// no sequence count one by one.
std::size_t utf8FittedLength(const char *text) noexcept;

// Writes text (null counts as empty) into field, cut to at most
// kFittedTextLimit bytes by the code page chosen when the module loaded, and
// zero-fills the rest. Texts of 31 bytes or fewer are copied whole. Under a
// double-byte code page, a double-byte character at offsets 30 and 31 would
// be split by the cut: its lead byte becomes a space. The walk that finds
// character boundaries starts at offset 0, so a byte's value alone never
// decides. Under UTF-8 the cut is utf8FittedLength's, with nothing of a split
// sequence kept.
void fitItemText(const char *text, char (&field)[kFittedTextLimit + 1]) noexcept;

} // namespace quordakit
