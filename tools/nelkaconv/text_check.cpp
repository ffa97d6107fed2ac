#include "text_check.h"

#include "encodings/sjis.h"

namespace tool {

namespace {

constexpr unsigned char Esc = 0x1B, So = 0x0E, Si = 0x0F;
constexpr unsigned char Ss2 = 0x8E, Ss3 = 0x8F;

constexpr bool isTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}
constexpr bool isEucByte(unsigned char c) {
    return c >= 0xA1 && c <= 0xFE;
}
constexpr bool isJisByte(unsigned char c) {
    return c >= 0x21 && c <= 0x7E;
}
constexpr bool isKanaByte(unsigned char c) {
    return c >= 0x21 && c <= 0x5F;
}

} // namespace

bool IsDesignation(unsigned char a, unsigned char b) {
    return (a == '$' && (b == '@' || b == 'B')) || (a == '(' && (b == 'B' || b == 'J' || b == 'I'));
}

TextCheck::TextCheck(NelkaCharset from, NelkaCharset to, std::uint64_t start)
    : from_(from), toJis_(to == CharsetEucJp || to == CharsetIso2022jp), toUtf8_(to == CharsetUtf8),
      offset_(start) {}

void TextCheck::Check(std::span<const unsigned char> piece) {
    const unsigned char *at = piece.data();
    const unsigned char *const end = at + piece.size();
    while (at < end) {
        if (unitLength_ == 0) {
            const std::size_t clean = cleanRun(at, end);
            offset_ += clean;
            at += clean;
            if (at == end)
                break;
        }
        step(*at++);
        ++offset_;
    }
}

// How many bytes from `at` on, between characters, are whole characters
// with nothing to report and leave the state as it is: what step would
// accept, taken without it.
std::size_t TextCheck::cleanRun(const unsigned char *at, const unsigned char *end) const {
    const unsigned char *p = at;
    switch (from_) {
    case CharsetUtf8:
        return static_cast<std::size_t>(end - at);
    case CharsetEucJp:
        while (p < end) {
            if (*p < 0x80) {
                ++p;
            } else if (end - p >= 2 && ((isEucByte(p[0]) && isEucByte(p[1])) ||
                                        (p[0] == Ss2 && p[1] >= 0xA1 && p[1] <= 0xDF))) {
                p += 2;
            } else {
                break;
            }
        }
        break;
    case CharsetIso2022jp:
        if (mode_ == Mode::Ascii) {
            while (p < end && *p < 0x80 && *p != Esc && *p != So && *p != Si)
                ++p;
        } else if (mode_ == Mode::Kanji) {
            while (end - p >= 2 && isJisByte(p[0]) && isJisByte(p[1]))
                p += 2;
        }
        break;
    default:
        while (p < end) {
            const unsigned char c = *p;
            if (nelkaconv::IsLeadByte(c)) {
                if (end - p < 2 || !isTrailByte(p[1]) || (toJis_ && c >= 0xF0))
                    break;
                p += 2;
            } else if (toJis_ && (c == 0x80 || c == 0xA0 || c >= 0xFD)) {
                break;
            } else {
                ++p;
            }
        }
        break;
    }
    return static_cast<std::size_t>(p - at);
}

std::size_t TextCheck::LastAsciiEnd(std::span<const unsigned char> text) const {
    TextCheck scout = *this;
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (scout.step(text[i]) == Step::AsciiCharacter)
            end = i + 1;
    return end;
}

TextCheck::Step TextCheck::step(unsigned char c) {
    switch (from_) {
    case CharsetEucJp:
        return stepEucJp(c);
    case CharsetIso2022jp:
        return stepIso2022jp(c);
    case CharsetUtf8: // every byte of a multi-byte character is 0x80 or more
        return c < 0x80 ? Step::AsciiCharacter : Step::Other;
    default:
        return stepShiftJis(c);
    }
}

void TextCheck::begin(unsigned char c) {
    unit_[0] = c;
    unitLength_ = 1;
    unitStart_ = offset_;
}

void TextCheck::reject(Problem::Kind kind, int length) {
    if (malformed_ + unconvertible_ == 0) {
        first_.kind = kind;
        first_.offset = unitStart_;
        first_.length = length;
        for (int i = 0; i < length; ++i)
            first_.bytes[i] = unit_[i];
    }
    ++(kind == Problem::Kind::Malformed ? malformed_ : unconvertible_);
    unitLength_ = 0;
}

TextCheck::Step TextCheck::stepShiftJis(unsigned char c) {
    if (unitLength_ == 1 && toUtf8_ && !isTrailByte(c)) {
        // The UTF-8 output replaces the lead byte, and c starts the next
        // character, as code page 932 has it.
        accept();
        return stepShiftJis(c);
    }
    if (unitLength_ == 1) {
        add(c);
        if (toUtf8_)
            accept();
        else if (!isTrailByte(c))
            reject(Problem::Kind::Malformed, 2);
        else if (toJis_ && unit_[0] >= 0xF0) // rows beyond 0x7E
            reject(Problem::Kind::Unconvertible, 2);
        else
            accept();
        return Step::Other;
    }
    if (nelkaconv::IsLeadByte(c)) {
        begin(c);
        return Step::Other;
    }
    if (toJis_ && (c == 0x80 || c == 0xA0 || c >= 0xFD)) {
        begin(c);
        reject(Problem::Kind::Unconvertible, 1);
        return Step::Other;
    }
    return c < 0x80 ? Step::AsciiCharacter : Step::Other;
}

TextCheck::Step TextCheck::stepEucJp(unsigned char c) {
    if (unitLength_ == 0) {
        if (c < 0x80)
            return Step::AsciiCharacter;
        begin(c);
        if (c != Ss2 && c != Ss3 && c < 0xA0)
            reject(Problem::Kind::Malformed, 1);
        return Step::Other;
    }
    const unsigned char first = unit_[0];
    if (first == Ss2) {
        add(c);
        if (c >= 0xA1 && c <= 0xDF)
            accept();
        else
            reject(Problem::Kind::Malformed, 2);
        return Step::Other;
    }
    if (first == Ss3) {
        if (!isEucByte(c)) {
            reject(Problem::Kind::Malformed, unitLength_);
            return stepEucJp(c);
        }
        add(c);
        if (unitLength_ == 3)
            reject(Problem::Kind::Unconvertible, 3);
        return Step::Other;
    }
    // The converter drops a first byte that SS2 follows.
    if (c == Ss2) {
        reject(Problem::Kind::Malformed, 1);
        return stepEucJp(c);
    }
    add(c);
    if (isEucByte(first) && isEucByte(c))
        accept();
    else
        reject(Problem::Kind::Malformed, 2);
    return Step::Other;
}

TextCheck::Step TextCheck::stepIso2022jp(unsigned char c) {
    const bool inEscape = unitLength_ > 0 && unit_[0] == Esc;
    if (c == So || c == Si) {
        // SO and SI act even inside an escape sequence; a kanji byte waiting
        // for its second byte is lost.
        if (inEscape)
            unitBroken_ = true;
        else if (unitLength_ > 0)
            reject(Problem::Kind::Malformed, unitLength_);
        mode_ = c == So ? Mode::Kana : Mode::Ascii;
        return Step::Other;
    }
    if (c == Esc) {
        if (unitLength_ > 0)
            reject(Problem::Kind::Malformed, unitLength_);
        begin(c);
        unitBroken_ = false;
        return Step::Other;
    }
    if (inEscape) {
        add(c);
        if (unitLength_ < 3)
            return Step::Other;
        // Every escape sequence is three bytes to the converter; these change
        // the mode, and every other one is dropped.
        const unsigned char a = unit_[1], b = unit_[2];
        const bool known = IsDesignation(a, b);
        if (known)
            mode_ = a == '$' ? Mode::Kanji : b == 'I' ? Mode::Kana : Mode::Ascii;
        if (known && !unitBroken_)
            accept();
        else
            reject(Problem::Kind::Malformed, 3);
        return Step::Other;
    }
    switch (mode_) {
    case Mode::Ascii:
        if (c < 0x80)
            return Step::AsciiCharacter;
        begin(c);
        reject(Problem::Kind::Malformed, 1);
        return Step::Other;
    case Mode::Kana:
        if (!isKanaByte(c)) {
            begin(c);
            reject(Problem::Kind::Malformed, 1);
        }
        return Step::Other;
    case Mode::Kanji:
        if (unitLength_ == 0) {
            begin(c);
            if (c == 0) // consumed without effect
                reject(Problem::Kind::Malformed, 1);
            return Step::Other;
        }
        add(c);
        if (isJisByte(unit_[0]) && isJisByte(c))
            accept();
        else
            reject(Problem::Kind::Malformed, 2);
        return Step::Other;
    }
    return Step::Other;
}

} // namespace tool
