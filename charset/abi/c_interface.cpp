// The C interface: each function forwards to the C++ member it names, on a
// converter that lives in the host's storage.
#include "nelkaconv_c.h"

#include "nelkaconv.h"

#include <new>

namespace {

static_assert(NELKA_OUTPUT_RESERVE == CharsetStream::OutputReserve);

// The C header's growths are the C++ header's, conversion by conversion.
constexpr bool sameGrowth(NelkaGrowth growth, int numerator, int denominator) {
    return growth.numerator == numerator && growth.denominator == denominator;
}
#define NELKA_SAME_GROWTH(cpp, c)                                                                  \
    static_assert(                                                                                 \
        sameGrowth(Growth##cpp, NELKA_GROWTH_##c##_NUMERATOR, NELKA_GROWTH_##c##_DENOMINATOR) &&   \
        NELKA_OUTPUT_BUFFER_SIZE(c, 1001) == OutputBufferSize(Growth##cpp, 1001))
NELKA_SAME_GROWTH(Sjis2Euc, SJIS2EUC);
NELKA_SAME_GROWTH(Sjis2Iso2022jp, SJIS2ISO2022JP);
NELKA_SAME_GROWTH(Euc2Sjis, EUC2SJIS);
NELKA_SAME_GROWTH(Iso2022jp2Sjis, ISO2022JP2SJIS);
NELKA_SAME_GROWTH(Sjis2Utf8, SJIS2UTF8);
NELKA_SAME_GROWTH(Utf82Sjis, UTF82SJIS);
NELKA_SAME_GROWTH(ShiftJis2ShiftJis, SHIFTJIS2SHIFTJIS);
#undef NELKA_SAME_GROWTH
static_assert(NELKA_CHARSET_US_ASCII == CharsetUsAscii &&
              NELKA_CHARSET_ISO_8859 == CharsetIso8859 &&
              NELKA_CHARSET_SHIFT_JIS == CharsetShiftJis && NELKA_CHARSET_EUC_JP == CharsetEucJp &&
              NELKA_CHARSET_ISO_2022_JP == CharsetIso2022jp &&
              NELKA_CHARSET_UNDETERMINED == CharsetUndetermined &&
              NELKA_CHARSET_UTF8 == CharsetUtf8);

// The storage a header declares for each converter, and the converter.
template <class Storage, class Stream> struct Holds {
    static_assert(sizeof(Storage) == sizeof(Stream) && alignof(Storage) == alignof(Stream),
                  "the C header's storage must fit the C++ object exactly");
    static Stream &Object(Storage *storage) {
        return *std::launder(reinterpret_cast<Stream *>(storage));
    }
    static const Stream &Object(const Storage *storage) {
        return *std::launder(reinterpret_cast<const Stream *>(storage));
    }
    static void Make(Storage *storage) { ::new (static_cast<void *>(storage)) Stream(); }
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
    return static_cast<NelkaCharset>(charset);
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
    CharsetStreamOut stream;
    return stream.ShiftJis2ShiftJis(src, srcLen, dst, dstSize);
}

void nelka_stream_out_init(nelka_stream_out *stream) {
    Out::Make(stream);
}

void nelka_stream_out_copy(nelka_stream_out *stream, const nelka_stream_out *from) {
    Out::Copy(stream, from);
}

void nelka_stream_out_enable_hankaku_kana(nelka_stream_out *stream, int enable) {
    Out::Object(stream).EnableHankakuKana(enable != 0);
}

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

} // extern "C"
