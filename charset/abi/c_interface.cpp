// The C interface: each function forwards to the C++ member it names, on a
// converter that lives in the host's storage.
#include "nelkaconv_c.h"

#include "nelkaconv.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace {

// The C header repeats constants that the C++ header defines, and a C host sees only the repeated
// ones. Checks like this one run at compile time, so a change made to one header alone stops the
// build instead of giving hosts a wrong number.
static_assert(NELKA_OUTPUT_RESERVE == CharsetStream::OutputReserve);

// The C header's growths are the C++ header's, conversion by conversion.
constexpr bool sameGrowth(NelkaGrowth growth, int numerator, int denominator) {
    // Compares the two terms, not the ratio: 4/2 does not pass for 2/1. It is constexpr so that
    // the static_assert below can call it.
    return growth.numerator == numerator && growth.denominator == denominator;
}
// Checks the fraction and also the size formula built on it, at one sample length. A growth of
// 3/2, for instance, would make 1501.5 of 1001, so macros and functions that round differently
// would disagree there.
#define NELKA_SAME_GROWTH(cpp, c)                                                                  \
    static_assert(                                                                                 \
        sameGrowth(Growth##cpp, NELKA_GROWTH_##c##_NUMERATOR, NELKA_GROWTH_##c##_DENOMINATOR) &&   \
        NELKA_OUTPUT_BUFFER_SIZE(c, 1001) == OutputBufferSize(Growth##cpp, 1001))
// The first argument completes the C++ name and the second the C names: this line compares
// GrowthSjis2Euc with NELKA_GROWTH_SJIS2EUC_NUMERATOR and NELKA_GROWTH_SJIS2EUC_DENOMINATOR. A new
// conversion needs its own line here, as nothing else in this list would notice it.
NELKA_SAME_GROWTH(Sjis2Euc, SJIS2EUC);
NELKA_SAME_GROWTH(Sjis2Iso2022jp, SJIS2ISO2022JP);
NELKA_SAME_GROWTH(Euc2Sjis, EUC2SJIS);
NELKA_SAME_GROWTH(Iso2022jp2Sjis, ISO2022JP2SJIS);
NELKA_SAME_GROWTH(Sjis2Utf8, SJIS2UTF8);
NELKA_SAME_GROWTH(Utf82Sjis, UTF82SJIS);
NELKA_SAME_GROWTH(ShiftJis2ShiftJis, SHIFTJIS2SHIFTJIS);
#undef NELKA_SAME_GROWTH
// charsetOf casts the host's number without a lookup table, so equal values are all that makes a C
// constant select the intended charset.
static_assert(NELKA_CHARSET_US_ASCII == CharsetUsAscii &&
              NELKA_CHARSET_ISO_8859 == CharsetIso8859 &&
              NELKA_CHARSET_SHIFT_JIS == CharsetShiftJis && NELKA_CHARSET_EUC_JP == CharsetEucJp &&
              NELKA_CHARSET_ISO_2022_JP == CharsetIso2022jp &&
              NELKA_CHARSET_UNDETERMINED == CharsetUndetermined &&
              NELKA_CHARSET_UTF8 == CharsetUtf8);

// The storage a header declares for each converter, and the converter.
template <class Storage, class Stream> struct Holds {
    // The host allocates a Storage and a Stream is constructed in it, so a Stream that outgrew it
    // would write past the host's memory. The check runs when Holds is instantiated for a pair,
    // which happens where a function below uses one of its members; the alias alone does not
    // trigger it.
    static_assert(sizeof(Storage) == sizeof(Stream) && alignof(Storage) == alignof(Stream),
                  "the C header's storage must fit the C++ object exactly");
    // The storage must already hold a Stream, put there by Make or Copy. std::launder is needed
    // because the pointer has the type of the storage, while the object living at that address is
    // a Stream.
    static Stream &Object(Storage *storage) {
        return *std::launder(reinterpret_cast<Stream *>(storage));
    }
    // Serves the query functions and the source of Copy, so that these reach const members only.
    static const Stream &Object(const Storage *storage) {
        return *std::launder(reinterpret_cast<const Stream *>(storage));
    }
    // Placement new builds the object in the host's bytes and allocates nothing. The cast to void
    // * and the leading :: select the standard placement form, even if the class had an operator
    // new of its own.
    static void Make(Storage *storage) { ::new (static_cast<void *>(storage)) Stream(); }
    // Constructs the target instead of assigning to it, so the target needs no Make beforehand;
    // only the source must hold an object.
    static void Copy(Storage *storage, const Storage *from) {
        // A copy of the source first: the two may be the same storage.
        const Stream source = Object(from);
        ::new (static_cast<void *>(storage)) Stream(source);
    }
};
using Out = Holds<nelka_stream_out, CharsetStreamOut>;
using In = Holds<nelka_stream_in, CharsetStreamIn>;
using Utf8Out = Holds<nelka_stream_utf8_out, CharsetStreamUtf8Out>;
using Utf8In = Holds<nelka_stream_utf8_in, CharsetStreamUtf8In>;

// Any int crosses as a NelkaCharset, whose underlying type is int.
NelkaCharset charsetOf(int charset) {
    // No range check happens here: a number without an enumerator, say 99, reaches the member as
    // 99, and the member decides what it means.
    return static_cast<NelkaCharset>(charset);
}

// These values cross in both directions: as arguments through encodingOf, and back to the host
// from nelka_find_encoding and in nelka_detection.
static_assert(NELKA_ENCODING_UNKNOWN == EncodingUnknown &&
              NELKA_ENCODING_SHIFT_JIS == EncodingShiftJis &&
              NELKA_ENCODING_EUC_JP == EncodingEucJp &&
              NELKA_ENCODING_ISO_2022_JP == EncodingIso2022jp &&
              NELKA_ENCODING_SHIFT_JIS_JIS == EncodingShiftJisJis &&
              NELKA_ENCODING_EUC_JP_JIS == EncodingEucJpJis &&
              NELKA_ENCODING_ISO_2022_JP_JIS == EncodingIso2022jpJis &&
              NELKA_ENCODING_ISO_2022_JP_1 == EncodingIso2022jp1 &&
              NELKA_ENCODING_UTF8 == EncodingUtf8 && NELKA_ENCODING_UTF16LE == EncodingUtf16LE &&
              NELKA_ENCODING_UTF16BE == EncodingUtf16BE && NELKA_ENCODING_UTF16 == EncodingUtf16);
// The options reach the CharsetTranscoder constructor as the int the host passed, with no
// translation on the way.
static_assert(NELKA_UNMAPPABLE_MARK == NelkaUnmappableMark &&
              NELKA_UNMAPPABLE_QUESTION == NelkaUnmappableQuestion &&
              NELKA_STOP_AT_PROBLEM == NelkaStopAtProblem && NELKA_JIS_X0212 == NelkaJisX0212 &&
              NELKA_HANKAKU_KANA == NelkaHankakuKana);
// nelka_detect_encoding hands line_ends to the host as found, so the host reads it by these
// constants.
static_assert(NELKA_LINE_END_LF == LineEndLf && NELKA_LINE_END_CRLF == LineEndCrLf &&
              NELKA_LINE_END_CR == LineEndCr);
// The same macro is held to CharsetStream's reserve above, so the one C constant serves both
// families and their C++ reserves must stay equal.
static_assert(NELKA_OUTPUT_RESERVE == CharsetTranscoder::OutputReserve);

// A C struct that stands for a C++ one member for member: the same size and
// alignment, and each member at the same offset.
template <class C, class Cpp> constexpr bool sameShape() {
    // Standard layout is required of both types because offsetof, used in the checks below, is
    // only sure to work on such types.
    return sizeof(C) == sizeof(Cpp) && alignof(C) == alignof(Cpp) && std::is_standard_layout_v<C> &&
           std::is_standard_layout_v<Cpp>;
}
#define NELKA_SAME_OFFSET(c, cpp, cMember, cppMember)                                              \
    static_assert(offsetof(c, cMember) == offsetof(cpp, cppMember) &&                              \
                  sizeof(c::cMember) == sizeof(cpp::cppMember))
// A member added to one struct alone usually changes its size and fails here. One added to both
// needs its own offset line, and a line in nelka_transcoder_problems, which copies member by
// member.
static_assert(sameShape<nelka_problems, NelkaProblems>());
NELKA_SAME_OFFSET(nelka_problems, NelkaProblems, malformed, malformed);
NELKA_SAME_OFFSET(nelka_problems, NelkaProblems, unmappable, unmappable);
NELKA_SAME_OFFSET(nelka_problems, NelkaProblems, first_malformed, firstMalformed);
NELKA_SAME_OFFSET(nelka_problems, NelkaProblems, first_unmappable, firstUnmappable);
// The same goes for this pair and the copying in nelka_detect_encoding.
static_assert(sameShape<nelka_detection, NelkaDetection>());
NELKA_SAME_OFFSET(nelka_detection, NelkaDetection, encoding, encoding);
NELKA_SAME_OFFSET(nelka_detection, NelkaDetection, ascii, ascii);
NELKA_SAME_OFFSET(nelka_detection, NelkaDetection, bom_length, bomLength);
NELKA_SAME_OFFSET(nelka_detection, NelkaDetection, line_ends, lineEnds);
#undef NELKA_SAME_OFFSET

// The transcoder's members are private, so its storage is held to the class
// by size and alignment, and to the layout the class states (the offset, the
// problems at 8, the 64-bit members at multiples of 8) by the storage's own
// offsets. Plain data: the struct copies as the class does.
static_assert(sameShape<nelka_transcoder, CharsetTranscoder>() && sizeof(nelka_transcoder) == 56);
static_assert(offsetof(nelka_transcoder, opaque_problems) == 8 &&
              offsetof(nelka_transcoder, opaque_bytes) == 32 &&
              offsetof(nelka_transcoder, opaque_word) == 52);
// This is why a host may copy a transcoder by plain struct assignment and may simply drop its
// storage: no copy or destroy function is offered for it here, unlike the streams, which have copy
// functions.
static_assert(std::is_trivially_copyable_v<CharsetTranscoder> &&
              std::is_trivially_destructible_v<CharsetTranscoder>);
using Transcoder = Holds<nelka_transcoder, CharsetTranscoder>;

// Like charsetOf, passes unknown numbers on unchanged.
NelkaEncoding encodingOf(int encoding) {
    return static_cast<NelkaEncoding>(encoding);
}

} // namespace

extern "C" {

int nelka_get_charset(const char *name) {
    return GetCharset(name);
}

int nelka_detect_charset(const unsigned char *src, int srcLen) {
    return DetectCharset(src, srcLen);
}

int nelka_shift_jis2shift_jis(const unsigned char *src, int srcLen, unsigned char *dst,
                              int dstSize) {
    // The member needs an object, but this one lives for a single call, so no state carries over
    // from one call to the next.
    CharsetStreamOut stream;
    return stream.ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
}

// This or nelka_stream_out_copy must come before any other call on the storage. The same order
// holds for the other three stream types.
void nelka_stream_out_init(nelka_stream_out *stream) {
    Out::Make(stream);
}

void nelka_stream_out_copy(nelka_stream_out *stream, const nelka_stream_out *from) {
    Out::Copy(stream, from);
}

void nelka_stream_out_enable_hankaku_kana(nelka_stream_out *stream, int enable) {
    Out::Object(stream).EnableHankakuKana(enable != 0);
}

// The result and written are the member's own; only the charset is converted on the way in.
int nelka_stream_out_convert(nelka_stream_out *stream, const unsigned char *src, int srcLen,
                             unsigned char *dst, int dstSize, int charset, int *written) {
    return Out::Object(stream).Convert(src, srcLen, dst, dstSize, charsetOf(charset), written);
}

int nelka_stream_out_pending_input_bytes(const nelka_stream_out *stream) {
    return Out::Object(stream).PendingInputBytes();
}

void nelka_stream_in_init(nelka_stream_in *stream) {
    In::Make(stream);
}

void nelka_stream_in_copy(nelka_stream_in *stream, const nelka_stream_in *from) {
    In::Copy(stream, from);
}

void nelka_stream_in_enable_hankaku_kana(nelka_stream_in *stream, int enable) {
    In::Object(stream).EnableHankakuKana(enable != 0);
}

int nelka_stream_in_convert(nelka_stream_in *stream, const unsigned char *src, int srcLen,
                            unsigned char *dst, int dstSize, int charset, int *written) {
    return In::Object(stream).Convert(src, srcLen, dst, dstSize, charsetOf(charset), written);
}

// Unlike its counterpart for the output stream, this query needs the charset, which the member
// takes as an argument.
int nelka_stream_in_pending_input_bytes(const nelka_stream_in *stream, int charset) {
    return In::Object(stream).PendingInputBytes(charsetOf(charset));
}

void nelka_stream_utf8_out_init(nelka_stream_utf8_out *stream) {
    Utf8Out::Make(stream);
}

void nelka_stream_utf8_out_copy(nelka_stream_utf8_out *stream, const nelka_stream_utf8_out *from) {
    Utf8Out::Copy(stream, from);
}

int nelka_stream_utf8_out_convert(nelka_stream_utf8_out *stream, const unsigned char *src,
                                  int srcLen, unsigned char *dst, int dstSize, int charset,
                                  int *written) {
    return Utf8Out::Object(stream).Convert(src, srcLen, dst, dstSize, charsetOf(charset), written);
}

int nelka_stream_utf8_out_pending_input_bytes(const nelka_stream_utf8_out *stream) {
    return Utf8Out::Object(stream).PendingInputBytes();
}

unsigned int nelka_stream_utf8_out_replacement_count(const nelka_stream_utf8_out *stream) {
    return Utf8Out::Object(stream).ReplacementCount();
}

void nelka_stream_utf8_in_init(nelka_stream_utf8_in *stream) {
    Utf8In::Make(stream);
}

void nelka_stream_utf8_in_copy(nelka_stream_utf8_in *stream, const nelka_stream_utf8_in *from) {
    Utf8In::Copy(stream, from);
}

int nelka_stream_utf8_in_convert(nelka_stream_utf8_in *stream, const unsigned char *src, int srcLen,
                                 unsigned char *dst, int dstSize, int charset, int *written) {
    return Utf8In::Object(stream).Convert(src, srcLen, dst, dstSize, charsetOf(charset), written);
}

int nelka_stream_utf8_in_pending_input_bytes(const nelka_stream_utf8_in *stream) {
    return Utf8In::Object(stream).PendingInputBytes();
}

unsigned int nelka_stream_utf8_in_replacement_count(const nelka_stream_utf8_in *stream) {
    return Utf8In::Object(stream).ReplacementCount();
}

int nelka_find_encoding(const char *name) {
    return FindEncoding(name);
}

const char *nelka_encoding_name(int encoding) {
    return EncodingName(encodingOf(encoding));
}

void nelka_detect_encoding(const unsigned char *src, int srcLen, int last,
                           nelka_detection *detection) {
    // Filled as a C++ object and then copied across, so the host's struct is never accessed as a
    // NelkaDetection. The copy is unconditional, so detection must point to a real struct.
    NelkaDetection found;
    DetectEncoding(src, srcLen, last != 0, &found);
    detection->encoding = found.encoding;
    detection->ascii = found.ascii;
    detection->bom_length = found.bomLength;
    detection->line_ends = found.lineEnds;
}

int nelka_transcoder_init(nelka_transcoder *transcoder, int from, int to, int options) {
    // Holds::Make takes no constructor arguments, so the object is built here directly. The new
    // expression yields a pointer to the object itself, which needs no std::launder. The object
    // exists even when IsValid reports false.
    const CharsetTranscoder &made = *::new (static_cast<void *>(transcoder)) CharsetTranscoder(
        encodingOf(from), encodingOf(to), options);
    return made.IsValid();
}

int nelka_transcoder_convert(nelka_transcoder *transcoder, const unsigned char *src, int srcLen,
                             unsigned char *dst, int dstSize, int *written) {
    return Transcoder::Object(transcoder).Convert(src, srcLen, dst, dstSize, written);
}

// Works on the state that earlier nelka_transcoder_convert calls left in the same storage, so it
// must be given that storage.
int nelka_transcoder_finish(nelka_transcoder *transcoder, unsigned char *dst, int dstSize,
                            int *written) {
    return Transcoder::Object(transcoder).Finish(dst, dstSize, written);
}

int nelka_transcoder_pending_input_bytes(const nelka_transcoder *transcoder) {
    return Transcoder::Object(transcoder).PendingInputBytes();
}

int nelka_transcoder_stopped(const nelka_transcoder *transcoder) {
    return Transcoder::Object(transcoder).Stopped();
}

void nelka_transcoder_problems(const nelka_transcoder *transcoder, nelka_problems *problems) {
    // A local C++ struct receives the counts first, for the same reason as in
    // nelka_detect_encoding; the transcoder itself is only read.
    NelkaProblems counted;
    Transcoder::Object(transcoder).GetProblems(&counted);
    problems->malformed = counted.malformed;
    problems->unmappable = counted.unmappable;
    problems->first_malformed = counted.firstMalformed;
    problems->first_unmappable = counted.firstUnmappable;
}

} // extern "C"
