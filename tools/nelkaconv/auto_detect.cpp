#include "auto_detect.h"

#include "encodings/utf8.h"
#include "text_check.h"

#include <algorithm>
#include <iterator>

namespace tool {

namespace {

constexpr unsigned char Esc = 0x1B;

bool isDesignation(std::span<const unsigned char> at) {
    return at.size() >= 3 && at[0] == Esc && IsDesignation(at[1], at[2]);
}

// Well-formed UTF-8 with a character of two bytes or more; a character cut
// by the end of a piece that is not the input's last may be completed.
bool isMultiByteUtf8(std::span<const unsigned char> piece, bool last) {
    bool multiByte = false;
    for (std::size_t i = 0; i < piece.size();) {
        const unsigned char lead = piece[i];
        const int length = nelkaconv::SequenceLength(lead);
        if (length == 0)
            return false;
        int held = 1;
        while (held < length && i + static_cast<std::size_t>(held) < piece.size() &&
               nelkaconv::Continues(lead, held, piece[i + static_cast<std::size_t>(held)]))
            ++held;
        if (held < length && (last || i + static_cast<std::size_t>(held) < piece.size()))
            return false;
        multiByte = multiByte || length > 1;
        i += static_cast<std::size_t>(held);
    }
    return multiByte;
}

std::uint64_t malformedAs(NelkaCharset charset, std::span<const unsigned char> piece) {
    TextCheck check(charset, CharsetShiftJis, {});
    check.Check(piece);
    return check.Malformed();
}

// Whether a piece that is well-formed both ways reads better as Shift_JIS
// half-width katakana: every 8-bit byte is one (0xA1-0xDF), and read as
// EUC-JP pairs, fewer than one in eight lie in the rows of hiragana and
// katakana (0xA4, 0xA5), which make up far more of any Japanese text. An
// even-length run of half-width katakana is also such pairs, mostly kanji.
bool readsAsHalfWidthKana(std::span<const unsigned char> piece) {
    const auto isKana = [](unsigned char c) { return c >= 0xA1 && c <= 0xDF; };
    std::size_t pairs = 0, kanaRows = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] < 0x80)
            continue;
        if (!isKana(piece[i]) || (i + 1 < piece.size() && !isKana(piece[i + 1])))
            return false;
        ++pairs;
        kanaRows += piece[i] == 0xA4 || piece[i] == 0xA5;
        ++i;
    }
    return pairs != 0 && kanaRows * 8 < pairs;
}

} // namespace

bool StartsWithByteOrderMark(std::span<const unsigned char> text) {
    return text.size() >= sizeof ByteOrderMark &&
           std::equal(std::begin(ByteOrderMark), std::end(ByteOrderMark), text.begin());
}

NelkaCharset DetectText(std::span<const unsigned char> piece, bool last) {
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (isDesignation(piece.subspan(i)))
            return CharsetIso2022jp;
    if (isMultiByteUtf8(piece, last))
        return CharsetUtf8;
    // The library's 8-bit test, on each stretch between escapes, which it
    // would otherwise take for ISO-2022-JP.
    NelkaCharset found = CharsetUndetermined;
    for (auto rest = piece; !rest.empty();) {
        const auto esc = std::find(rest.begin(), rest.end(), Esc);
        const auto stretch = rest.first(static_cast<std::size_t>(esc - rest.begin()));
        const NelkaCharset charset =
            DetectCharset(stretch.data(), static_cast<int>(stretch.size()));
        if (charset == CharsetShiftJis)
            return CharsetShiftJis;
        if (charset == CharsetEucJp)
            found = CharsetEucJp;
        rest = rest.subspan(std::min(rest.size(), stretch.size() + 1));
    }
    if (found != CharsetEucJp)
        return found;
    const std::uint64_t asShiftJis = malformedAs(CharsetShiftJis, piece);
    const std::uint64_t asEucJp = malformedAs(CharsetEucJp, piece);
    if (asShiftJis < asEucJp || (asShiftJis == asEucJp && readsAsHalfWidthKana(piece)))
        return CharsetShiftJis;
    return CharsetEucJp;
}

bool Detection::Look(std::span<const unsigned char> piece, bool last) {
    if (decided_)
        return false;
    const bool atStart = atStart_;
    atStart_ = false;
    charset_ = atStart && StartsWithByteOrderMark(piece) ? CharsetUtf8 : DetectText(piece, last);
    decided_ = charset_ != CharsetUndetermined;
    return decided_;
}

std::size_t EndBeforeOpenEscape(std::span<const unsigned char> piece) {
    const std::size_t size = piece.size();
    for (std::size_t back = 1; back <= 2 && back <= size; ++back)
        if (piece[size - back] == Esc)
            return size - back;
    return size;
}

} // namespace tool
