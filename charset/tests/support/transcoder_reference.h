// What a CharsetTranscoder must do, composed from the step-by-step codecs:
// the reference decoder of its `from` encoding takes the input a byte at a
// time, and each scalar value it gives goes to the reference encoder of its
// `to` encoding. A malformed unit of the decoder is counted once, as
// malformed, and becomes the encoder's replacement (U+FFFD in a Unicode form,
// the geta mark in a Japanese charset); an unmappable code point is counted
// at the input offset where its unit starts. NelkaStopAtProblem stops before
// the first of either, counting it: the call consumes the bytes before that
// unit and nothing after. Finish is the codecs' `last`; the next text starts afresh,
// its offsets and counts going on. EncodingUtf16 reads a byte order mark to
// choose the order (dropping it) and writes FF FE before its text's first
// output (at Finish for a text with none).
#ifndef NELKACONV_TESTS_SUPPORT_TRANSCODER_REFERENCE_H
#define NELKACONV_TESTS_SUPPORT_TRANSCODER_REFERENCE_H

#include "nelkaconv.h"
#include "reference/unicode_reference.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace transcoding {

namespace ref = nelkaconv::reference;

// A scalar value of the input, or a malformed unit's U+FFFD, with the offset
// of its unit's first byte in the text.
struct Unit {
    char32_t cp;
    long long at;
    bool malformed;
};

// A reference decoder whose bookkeeping the composition reads: which bytes it
// holds and where they start, so that each scalar value gets the offset of
// its unit.
template <class Decoder> class Traced : public Decoder {
  public:
    using Decoder::Decoder;

    void Take(unsigned char b, std::vector<Unit> &units) {
        for (;;) {
            const int held = this->held_;
            const long long heldAt = this->heldAt_, at = this->offset_;
            const unsigned before = this->problems_.malformed;
            std::u32string out;
            const bool taken = Decoder::Take(b, out);
            // A decoder writes a malformed unit's U+FFFD before anything else
            // of the same step.
            unsigned malformed = this->problems_.malformed - before;
            for (const char32_t cp : out) {
                const bool bad = malformed != 0 && cp == nelkaconv::ReplacementCharacter;
                malformed -= bad ? 1 : 0;
                units.push_back(
                    {cp, bad ? (held ? heldAt : at) : (held ? this->heldAt_ : at), bad});
            }
            if (taken) {
                ++this->offset_;
                return;
            }
        }
    }

    void End(std::vector<Unit> &units) {
        if (this->held_ != 0) {
            units.push_back({nelkaconv::ReplacementCharacter, this->heldAt_, true});
            this->held_ = 0;
        }
    }

    int Held() const { return this->held_; }
};

class ReferenceTranscoder {
  public:
    ReferenceTranscoder(NelkaEncoding from, NelkaEncoding to, int options)
        : from_(from), to_(to), options_(options), decoder_(MakeDecoder()),
          encoder_(MakeEncoder()) {}

    // The bytes consumed of srcLen, and the output appended to out.
    int Convert(const unsigned char *src, int srcLen, std::string &out) {
        if (stopped_ || srcLen <= 0)
            return 0;
        const long long start = offset_;
        for (int i = 0; i < srcLen; ++i) {
            std::vector<Unit> units;
            Decode(src[i], units);
            ++offset_;
            if (!Encode(units, out)) {
                // Offsets count the bytes consumed: those after the stop never came.
                offset_ = std::max(stoppedAt_, start);
                return static_cast<int>(offset_ - start);
            }
        }
        return srcLen;
    }

    // Under NelkaStopAtProblem a unit cut by the end is counted and not
    // written; a stopped text gets its end all the same (a katakana held for
    // a sound mark, the return to ASCII), and the next text is not stopped.
    void Finish(std::string &out) {
        std::vector<Unit> units;
        if (!stopped_ && bomHeld_ != 0)
            units.push_back({nelkaconv::ReplacementCharacter, 0, true});
        else if (!stopped_)
            std::visit([&](auto &d) { d.End(units); }, decoder_);
        for (Unit &unit : units)
            unit.at += textStart_ + bomSkipped_;
        if ((options_ & NelkaStopAtProblem) != 0)
            for (const Unit &unit : units)
                problems_.Malformed(unit.at);
        else
            Encode(units, out);
        std::string tail;
        std::visit([&](auto &e) { e.Encode(nullptr, 0, true, tail); }, encoder_);
        Write(tail, out);
        if (to_ == EncodingUtf16 && !bomWritten_)
            out += "\xFF\xFE";
        textStart_ = offset_;
        bomHeld_ = bomSkipped_ = 0;
        bomDecided_ = bomWritten_ = stopped_ = false;
        decoder_ = MakeDecoder();
        encoder_ = MakeEncoder();
    }

    int Pending() const {
        return bomHeld_ + std::visit([](const auto &d) { return d.Held(); }, decoder_);
    }
    bool Stopped() const { return stopped_; }
    const ref::Problems &Problems() const { return problems_; }

  private:
    using AnyDecoder = std::variant<Traced<ref::ShiftJisDecoder>, Traced<ref::EucJpDecoder>,
                                    Traced<ref::Iso2022JpDecoder>, Traced<ref::Utf8Decoder>,
                                    Traced<ref::Utf16Decoder>>;
    using AnyEncoder = std::variant<ref::ShiftJisEncoder, ref::EucJpEncoder, ref::Iso2022JpEncoder,
                                    ref::Utf8Encoder, ref::Utf16Encoder>;

    ref::Iso2022JpOptions IsoOptions(bool jisX0212) const {
        return {jisX0212 || (options_ & NelkaJisX0212) != 0, (options_ & NelkaHankakuKana) != 0};
    }

    AnyDecoder MakeDecoder() const {
        using ref::Mapping;
        switch (from_) {
        case EncodingShiftJis:
        case EncodingShiftJisJis:
            return AnyDecoder(std::in_place_type<Traced<ref::ShiftJisDecoder>>,
                              from_ == EncodingShiftJis ? Mapping::Microsoft : Mapping::Jis);
        case EncodingEucJp:
        case EncodingEucJpJis:
            return AnyDecoder(std::in_place_type<Traced<ref::EucJpDecoder>>,
                              from_ == EncodingEucJp ? Mapping::Microsoft : Mapping::Jis);
        case EncodingIso2022jp:
        case EncodingIso2022jpJis:
        case EncodingIso2022jp1:
            return AnyDecoder(std::in_place_type<Traced<ref::Iso2022JpDecoder>>,
                              from_ == EncodingIso2022jp ? Mapping::Microsoft : Mapping::Jis,
                              IsoOptions(from_ == EncodingIso2022jp1));
        case EncodingUtf16LE:
        case EncodingUtf16BE:
        case EncodingUtf16:
            return AnyDecoder(std::in_place_type<Traced<ref::Utf16Decoder>>,
                              from_ == EncodingUtf16BE);
        default:
            return AnyDecoder(std::in_place_type<Traced<ref::Utf8Decoder>>);
        }
    }

    AnyEncoder MakeEncoder() const {
        using ref::Mapping;
        const ref::Unmappable unmappable =
            (options_ & NelkaStopAtProblem) != 0        ? ref::Unmappable::Stop
            : (options_ & NelkaUnmappableQuestion) != 0 ? ref::Unmappable::Question
                                                        : ref::Unmappable::Mark;
        switch (to_) {
        case EncodingShiftJis:
        case EncodingShiftJisJis:
            return ref::ShiftJisEncoder(to_ == EncodingShiftJis ? Mapping::Microsoft : Mapping::Jis,
                                        unmappable);
        case EncodingEucJp:
        case EncodingEucJpJis:
            return ref::EucJpEncoder(to_ == EncodingEucJp ? Mapping::Microsoft : Mapping::Jis,
                                     unmappable);
        case EncodingIso2022jp:
        case EncodingIso2022jpJis:
        case EncodingIso2022jp1:
            return ref::Iso2022JpEncoder(to_ == EncodingIso2022jp ? Mapping::Microsoft
                                                                  : Mapping::Jis,
                                         IsoOptions(to_ == EncodingIso2022jp1), unmappable);
        case EncodingUtf16LE:
        case EncodingUtf16BE:
        case EncodingUtf16:
            return ref::Utf16Encoder(to_ == EncodingUtf16BE);
        default:
            return ref::Utf8Encoder();
        }
    }

    bool IsUnicode(NelkaEncoding e) const { return e >= EncodingUtf8 && e <= EncodingUtf16; }

    void Decode(unsigned char b, std::vector<Unit> &units) {
        if (from_ == EncodingUtf16 && !bomDecided_) {
            if (bomHeld_ == 0) {
                bomByte_ = b;
                bomHeld_ = 1;
                return;
            }
            bomHeld_ = 0;
            bomDecided_ = true;
            const bool little = bomByte_ == 0xFF && b == 0xFE, big = bomByte_ == 0xFE && b == 0xFF;
            if (little || big) {
                decoder_ = AnyDecoder(std::in_place_type<Traced<ref::Utf16Decoder>>, big);
                bomSkipped_ = 2;
                return;
            }
            std::visit([&](auto &d) { d.Take(bomByte_, units); }, decoder_);
        }
        std::visit([&](auto &d) { d.Take(b, units); }, decoder_);
        for (Unit &unit : units)
            unit.at += textStart_ + bomSkipped_;
    }

    // False when it stopped before a unit.
    bool Encode(const std::vector<Unit> &units, std::string &out) {
        const bool stop = (options_ & NelkaStopAtProblem) != 0;
        for (const Unit &unit : units) {
            std::string bytes;
            if (unit.malformed) {
                problems_.Malformed(unit.at);
                if (stop)
                    return Stop(unit.at);
                const char32_t mark =
                    IsUnicode(to_) ? nelkaconv::ReplacementCharacter : ref::GetaMarkCodePoint;
                std::visit([&](auto &e) { e.Encode(&mark, 1, false, bytes); }, encoder_);
            } else {
                const auto counted = [](const AnyEncoder &e) {
                    return std::visit([](const auto &x) { return x.problems().unmappable; }, e);
                };
                const unsigned before = counted(encoder_);
                const int taken = std::visit(
                    [&](auto &e) { return e.Encode(&unit.cp, 1, false, bytes); }, encoder_);
                if (counted(encoder_) != before) {
                    problems_.Unmapped(unit.at);
                    if (taken == 0) {
                        Write(bytes, out);
                        return Stop(unit.at);
                    }
                }
            }
            Write(bytes, out);
        }
        return true;
    }

    bool Stop(long long at) {
        stopped_ = true;
        stoppedAt_ = at;
        return false;
    }

    void Write(const std::string &bytes, std::string &out) {
        if (bytes.empty())
            return;
        if (to_ == EncodingUtf16 && !bomWritten_)
            out += "\xFF\xFE";
        bomWritten_ = true;
        out += bytes;
    }

    NelkaEncoding from_, to_;
    int options_;
    AnyDecoder decoder_;
    AnyEncoder encoder_;
    ref::Problems problems_;
    long long offset_ = 0, textStart_ = 0, stoppedAt_ = 0;
    int bomHeld_ = 0, bomSkipped_ = 0;
    unsigned char bomByte_ = 0;
    bool bomDecided_ = false, bomWritten_ = false, stopped_ = false;
};

} // namespace transcoding

#endif
