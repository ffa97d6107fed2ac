#include "text_cut.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace quordakit {

namespace {

// The system's ANSI code page, chosen once when the module loads: a host that
// changes its locale later does not change how texts are cut.
const unsigned moduleCodePage = GetACP();

struct ByteRange {
    unsigned char low, high;
};

bool inRanges(std::initializer_list<ByteRange> ranges, unsigned char byte) noexcept {
    for (const ByteRange &range : ranges)
        if (byte >= range.low && byte <= range.high)
            return true;
    return false;
}

// A double-byte code page without a table here: lead bytes as the platform
// reports them, in pairs of range ends closed by a pair of zeros.
bool platformLeadByte(unsigned codePage, unsigned char byte) noexcept {
    CPINFO info;
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
        return false;
    for (std::size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
        if (byte >= info.LeadByte[i] && byte <= info.LeadByte[i + 1])
            return true;
    return false;
}

} // namespace

bool isDoubleByteChar(unsigned codePage, unsigned char first, unsigned char second) noexcept {
    switch (codePage) {
    case 932: // Shift_JIS
        return inRanges({{0x81, 0x9F}, {0xE0, 0xFC}}, first) &&
               inRanges({{0x40, 0x7E}, {0x80, 0xFC}}, second);
    case 936: // GBK
        return inRanges({{0x81, 0xFE}}, first) && inRanges({{0x40, 0xFE}}, second);
    case 949: // Unified Hangul Code
        return inRanges({{0x81, 0xFE}}, first) && inRanges({{0x41, 0xFE}}, second);
    case 950: // Big5
        return inRanges({{0x81, 0xFE}}, first) && inRanges({{0x40, 0x7E}, {0xA1, 0xFE}}, second);
    case 1361: // Johab
        return inRanges({{0x81, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, first) &&
               inRanges({{0x31, 0x7E}, {0x81, 0xFE}}, second);
    default:
        return platformLeadByte(codePage, first) && inRanges({{0x01, 0xFE}}, second);
    }
}

void fitItemText(const char *text, char (&field)[kFittedTextLimit + 1]) noexcept {
    std::memset(field, 0, sizeof field);
    if (text == nullptr)
        return;
    // Only whether the text reaches past the limit matters: a byte beyond
    // offset 31 is never read.
    const std::size_t length = strnlen(text, sizeof field);
    if (length <= kFittedTextLimit) {
        std::memcpy(field, text, length);
        return;
    }
    std::memcpy(field, text, kFittedTextLimit);
    // Bytes 0 to 31 all lie within the text, since it is longer than 31.
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    std::size_t p = 0;
    while (p < kFittedTextLimit)
        p += isDoubleByteChar(moduleCodePage, bytes[p], bytes[p + 1]) ? 2 : 1;
    if (p > kFittedTextLimit)
        field[kFittedTextLimit - 1] = ' ';
}

} // namespace quordakit
