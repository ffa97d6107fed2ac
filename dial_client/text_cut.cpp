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

bool isUtf8Continuation(unsigned char byte) noexcept {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that a UTF-8 lead byte starts; 1 for any other
// byte (C0, C1 and F5 to FF lead no sequence).
std::size_t utf8SequenceLength(unsigned char lead) noexcept {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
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

// UTF-8 synchronizes itself: the cut splits a sequence only when the byte at
// the limit continues one, whose lead then stands at most three bytes before.
std::size_t utf8FittedLength(const char *text) noexcept {
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    if (!isUtf8Continuation(bytes[kFittedTextLimit]))
        return kFittedTextLimit;
    for (std::size_t start = kFittedTextLimit; start-- > kFittedTextLimit - 3;) {
        if (isUtf8Continuation(bytes[start]))
            continue;
        const bool split = start + utf8SequenceLength(bytes[start]) > kFittedTextLimit;
        return split ? start : kFittedTextLimit;
    }
    return kFittedTextLimit;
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
    // Bytes 0 to 31 all lie within the text, since it is longer than 31.
    if (moduleCodePage == CP_UTF8) {
        std::memcpy(field, text, utf8FittedLength(text));
        return;
    }
    std::memcpy(field, text, kFittedTextLimit);
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    std::size_t p = 0;
    while (p < kFittedTextLimit)
        p += isDoubleByteChar(moduleCodePage, bytes[p], bytes[p + 1]) ? 2 : 1;
    if (p > kFittedTextLimit)
        field[kFittedTextLimit - 1] = ' ';
}

} // namespace quordakit
