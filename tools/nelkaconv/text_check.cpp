/*
 * Runs a byte-at-a-time state machine over Shift_JIS, EUC-JP or ISO-2022-JP text and counts the
 * characters that the conversion would lose or garble. Check passes over stretches without
 * problems in cleanRun and hands the other bytes to step, which picks the function for the input
 * charset; that one gathers bytes in unit_ until accept, reject or kana ends the character. The
 * unit in progress, the ISO-2022-JP mode and the last katakana stay in the object between calls,
 * so pieces must come in input order but may split a character anywhere. LastCut runs the same
 * machine on a copy.
 */
#include "text_check.h"

#include "encodings/sjis.h"

#include <algorithm>

namespace tool {

namespace {

constexpr unsigned char Esc = 0x1B, So = 0x0E, Si = 0x0F;
constexpr unsigned char Ss2 = 0x8E, Ss3 = 0x8F;

constexpr bool isEucByte(unsigned char c) {
    return c >= 0xA1 && c <= 0xFE;
}
constexpr bool isJisByte(unsigned char c) {
    return c >= 0x21 && c <= 0x7E;
}
// The 7-bit form of a half-width katakana: setting the high bit gives its Shift_JIS byte, 0x21 to
// 0xA1 and 0x5F to 0xDF.
constexpr bool isKanaByte(unsigned char c) {
    return c >= 0x21 && c <= 0x5F;
}

constexpr unsigned char VoicedMark = 0xDE, SemiVoicedMark = 0xDF; // as Shift_JIS bytes
constexpr bool isSoundMark(unsigned char kana) {
    return kana == VoicedMark || kana == SemiVoicedMark;
}
// Whether the widening joins `mark` with the half-width katakana before it
// into one full-width character: KA to TO and HA to HO take the voiced mark,
// HA to HO the semi-voiced one. With any other katakana, or after another
// mark, the mark is used up and lost.
constexpr bool joins(unsigned char kana, unsigned char mark) {
    // 0xB6 (KA) with 0xDE joins, but 0xB6 with 0xDF does not; 0xCA (HA) joins with either; 0xB3
    // (U) joins with neither.
    const bool haToHo = kana >= 0xCA && kana <= 0xCE;
    return mark == VoicedMark ? (kana >= 0xB6 && kana <= 0xC4) || haToHo : haToHo;
}

} // namespace

bool IsDesignation(unsigned char a, unsigned char b) {
    return (a == '$' && (b == '@' || b == 'B')) || (a == '(' && (b == 'B' || b == 'J' || b == 'I'));
}

// toIso2022jp_ stays false for ISO-2022-JP input, where ESC, SO and SI are structure and not text.
// Output widening is tested first, so it wins when both ends would widen.
TextCheck::TextCheck(NelkaCharset from, NelkaCharset to, HalfWidthKana kana, std::uint64_t start)
    : from_(from), toJis_(to == CharsetEucJp || to == CharsetIso2022jp),
      toIso2022jp_(to == CharsetIso2022jp && from != CharsetIso2022jp),
      widening_(to == CharsetIso2022jp && !kana.keptOnOutput      ? Widening::Output
                : from == CharsetIso2022jp && kana.widenedOnInput ? Widening::Input
                                                                  : Widening::None),
      offset_(start) {}

bool TextCheck::isControlForIso2022jp(unsigned char c) const {
    return toIso2022jp_ && (c == Esc || c == So || c == Si);
}

void TextCheck::Check(std::span<const unsigned char> piece) {
    const unsigned char *at = piece.data();
    const unsigned char *const end = at + piece.size();
    while (at < end) {
        // cleanRun looks at neither a unit in progress nor a waiting katakana, so it may run only
        // when there is none. It may return 0; the step below then takes one byte, so the loop
        // still advances.
        if (unitLength_ == 0 && lastKana_ == 0) {
            const std::size_t clean = cleanRun(at, end);
            offset_ += clean;
            at += clean;
            if (at == end)
                break;
        }
        step(*at++);
        // Advanced only after step, so that begin records the offset of the byte itself.
        ++offset_;
    }
}

// How many bytes from `at` on, between characters, are whole characters
// with nothing to report and leave the state as it is: what step would
// accept, taken without it.
std::size_t TextCheck::cleanRun(const unsigned char *at, const unsigned char *end) const {
    const unsigned char *p = at;
    const bool widening = widening_ != Widening::None;
    switch (from_) {
    case CharsetEucJp:
        while (p < end) {
            if (*p < 0x80) {
                if (isControlForIso2022jp(*p))
                    break;
                // A pair cut off by the end of the piece stops the run as well; step then keeps
                // its first byte in unit_ for the next piece. With widening on, a katakana stops
                // it too, because lastKana_ must be set.
                ++p;
            } else if (end - p >= 2 &&
                       ((isEucByte(p[0]) && isEucByte(p[1])) ||
                        (!widening && p[0] == Ss2 && p[1] >= 0xA1 && p[1] <= 0xDF))) {
                p += 2;
            } else {
                break;
            }
        }
        break;
    case CharsetIso2022jp:
        // In katakana mode neither branch runs and the result is 0, so step sees each byte there.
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
                if (end - p < 2 || !IsTrailByte(p[1]) || (toJis_ && c >= 0xF0))
                    break;
                p += 2;
            } else if ((toJis_ && (c == 0x80 || c == 0xA0 || c >= 0xFD)) ||
                       isControlForIso2022jp(c) || (widening && nelkaconv::IsHalfWidthKana(c))) {
                break;
            } else {
                ++p;
            }
        }
        break;
    }
    return static_cast<std::size_t>(p - at);
}

void TextCheck::Check(std::span<const unsigned char> piece, std::vector<ByteRange> &leaveOut) {
    // The pointer is held only for this call. pieceStart_ must be taken before offset_ moves, as
    // reject turns input offsets into positions in the piece with it.
    leaveOut_ = &leaveOut;
    pieceStart_ = offset_;
    Check(piece);
    leaveOut_ = nullptr;
}

std::size_t TextCheck::LastCut(std::span<const unsigned char> text) const {
    // The copy carries over the mode, the unit in progress and the last katakana. Its offset_
    // stands still, which does no harm, since only the step results and unitLength_ are read.
    TextCheck scout = *this;
    scout.leaveOut_ = nullptr;
    std::size_t asciiEnd = 0, between = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (scout.step(text[i]) == Step::AsciiCharacter)
            asciiEnd = i + 1;
        else if (asciiEnd == 0 && scout.unitLength_ == 0 &&
                 !scout.startsSoundMark(text.subspan(i + 1)))
            between = i + 1;
    }
    return asciiEnd != 0 ? asciiEnd : between;
}

// Whether the bytes after a character's end may start a sound mark: do,
// or are too few to tell. In ISO-2022-JP an escape sequence or a shift
// may lead to one.
bool TextCheck::startsSoundMark(std::span<const unsigned char> rest) const {
    static constexpr unsigned char eucMark[] = {Ss2, VoicedMark};
    const auto startsLike = [&](std::span<const unsigned char> mark) {
        const std::size_t n = std::min(rest.size(), mark.size() - 1);
        // Setting the low bit on both sides makes one pattern match both marks: 0xDE and 0xDF both
        // become 0xDF. A lone SS2 at the end counts as a match, since its second byte is still
        // unknown.
        return std::equal(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n),
                          mark.begin()) &&
               (rest.size() < mark.size() || (rest[n] | 1) == (mark[n] | 1));
    };
    if (rest.empty())
        return true;
    switch (from_) {
    case CharsetEucJp:
        return startsLike(eucMark);
    case CharsetIso2022jp:
        // 0x5E and 0x5F are the marks without their high bit. The mode is not looked at, so a
        // kanji pair that starts with one of them also rules out a cut here.
        return rest[0] == 0x5E || rest[0] == 0x5F || rest[0] == Esc || rest[0] == So ||
               rest[0] == Si;
    default:
        return isSoundMark(rest[0]);
    }
}

// A half-width katakana, as its Shift_JIS byte, the last `length` bytes of
// the input so far, and the unit in progress.
void TextCheck::kana(unsigned char kana, int length) {
    // lastKana_ stays 0 without widening, so katakana do not keep Check from using cleanRun.
    if (widening_ == Widening::None) {
        accept();
        return;
    }
    if (lastKana_ != 0 && isSoundMark(kana)) {
        const bool lost = !joins(lastKana_, kana);
        // Cleared whether the mark joins or not, so a katakana takes one mark at most. After 0xB6
        // 0xDE, another 0xDE is stored as a character of its own, and a further one after that is
        // dropped.
        lastKana_ = 0;
        if (lost) {
            reject(Problem::Kind::DroppedSoundMark, length);
            return;
        }
    } else {
        lastKana_ = kana;
    }
    accept();
}

TextCheck::Step TextCheck::step(unsigned char c) {
    switch (from_) {
    case CharsetEucJp:
        return stepEucJp(c);
    case CharsetIso2022jp:
        return stepIso2022jp(c);
    default:
        return stepShiftJis(c);
    }
}

void TextCheck::begin(unsigned char c) {
    unit_[0] = c;
    unitLength_ = 1;
    unitStart_ = offset_;
}

// Ends the unit as a problem. unit_ must already hold `length` bytes, counted from unitStart_.
void TextCheck::reject(Problem::Kind kind, int length) {
    // Must come before the count goes up, because a total of 0 is what marks this problem as the
    // first.
    if (malformed_ + unconvertible_ == 0) {
        first_.kind = kind;
        first_.offset = unitStart_;
        first_.length = length;
        for (int i = 0; i < length; ++i)
            first_.bytes[i] = unit_[i];
    }
    ++(kind == Problem::Kind::Malformed ? malformed_ : unconvertible_);
    lastKana_ = 0;
    if (leaveOut_ != nullptr && kind != Problem::Kind::DroppedSoundMark) {
        // A 7-bit second byte survives as text: for 0x82 0x0A only the 0x82 is left out. An ESC,
        // SO or SI bound for ISO-2022-JP goes with its lead byte, since it would act as a control
        // there.
        const bool keepsSecond = length == 2 && kind == Problem::Kind::Malformed &&
                                 (from_ == CharsetShiftJis || from_ == CharsetEucJp) &&
                                 unit_[1] < 0x80 && !isControlForIso2022jp(unit_[1]);
        std::uint64_t start = unitStart_, end = unitStart_ + (keepsSecond ? 1 : length);
        // Cuts off what lies in an earlier piece. With the piece at 100 and a unit at 99, two
        // bytes give the range 0, length 1; if the second byte is kept, start and end are both 100
        // and nothing is added.
        start = std::max(start, pieceStart_);
        if (start < end)
            leaveOut_->push_back({static_cast<std::size_t>(start - pieceStart_),
                                  static_cast<std::size_t>(end - start)});
    }
    unitLength_ = 0;
}

TextCheck::Step TextCheck::stepShiftJis(unsigned char c) {
    // Only between characters: after a lead byte the same values are second bytes, as 0xB6 is in
    // 0x83 0xB6.
    if (unitLength_ == 0 && c > 0xA0 && c <= 0xDF) {
        begin(c);
        kana(c, 1);
        return Step::Other;
    }
    lastKana_ = 0;
    if (unitLength_ == 1) {
        add(c);
        // The second byte is tested first, so 0xF0 0x20 counts as malformed and not as
        // unconvertible.
        if (!IsTrailByte(c))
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
    if ((toJis_ && (c == 0x80 || c == 0xA0 || c >= 0xFD)) || isControlForIso2022jp(c)) {
        begin(c);
        reject(Problem::Kind::Unconvertible, 1);
        return Step::Other;
    }
    return c < 0x80 ? Step::AsciiCharacter : Step::Other;
}

TextCheck::Step TextCheck::stepEucJp(unsigned char c) {
    if (unitLength_ == 0) {
        // An SS2 may be the first half of a sound mark (0x8E 0xDE), so the katakana before it must
        // be remembered until the second byte tells.
        if (c != Ss2)
            lastKana_ = 0;
        if (isControlForIso2022jp(c)) {
            begin(c);
            reject(Problem::Kind::Unconvertible, 1);
            return Step::Other;
        }
        if (c < 0x80)
            return Step::AsciiCharacter;
        begin(c);
        // 0xA0 and 0xFF pass this test and wait for a second byte; the pair is then rejected as a
        // whole, which is why the first byte is tested again at the end.
        if (c != Ss2 && c != Ss3 && c < 0xA0)
            reject(Problem::Kind::Malformed, 1);
        return Step::Other;
    }
    const unsigned char first = unit_[0];
    if (first == Ss2) {
        add(c);
        if (c >= 0xA1 && c <= 0xDF)
            kana(c, 2);
        else
            reject(Problem::Kind::Malformed, 2);
        return Step::Other;
    }
    if (first == Ss3) {
        if (!isEucByte(c)) {
            // Rejects what was gathered without c, then takes c as the start of something new:
            // 0x8F 0xA1 0x0A is a malformed unit of two bytes and an ASCII line end. unitLength_
            // is 0 by then, so the call nests only once.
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
    // Input widening joins adjacent bytes only, so an escape or shift in between parts a katakana
    // from its mark. Output widening sees characters, and there lastKana_ outlives them.
    if (widening_ == Widening::Input && (inEscape || c == Esc || c == So || c == Si))
        lastKana_ = 0;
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
        // Set even for a broken sequence, whose designation overrides the shift inside it. An
        // unknown sequence leaves the mode as it is.
        if (known)
            mode_ = a == '$' ? Mode::Kanji : b == 'I' ? Mode::Kana : Mode::Ascii;
        if (known && !unitBroken_)
            accept();
        else
            reject(Problem::Kind::Malformed, 3);
        return Step::Other;
    }
    if (mode_ != Mode::Kana)
        lastKana_ = 0;
    switch (mode_) {
    case Mode::Ascii:
        if (c < 0x80)
            return Step::AsciiCharacter;
        begin(c);
        reject(Problem::Kind::Malformed, 1);
        return Step::Other;
    case Mode::Kana:
        begin(c);
        if (isKanaByte(c))
            kana(static_cast<unsigned char>(c | 0x80), 1);
        else
            reject(Problem::Kind::Malformed, 1);
        return Step::Other;
    case Mode::Kanji:
        if (unitLength_ == 0) {
            begin(c);
            // A NUL is rejected alone, while another invalid first byte, such as a line end, waits
            // and takes the next byte with it.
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
