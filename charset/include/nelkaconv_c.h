/*
 * nelkaconv's C interface: the functions and converters of nelkaconv.h for C
 * hosts and for other languages' foreign-function interfaces. It is C90 with
 * one addition, `long long` (C99's, and every C90 compiler's extension), for
 * the 64-bit offsets of nelka_problems; GCC and clang take it under
 * -std=c90 -pedantic-errors too.
 *
 * Each function does what the C++ function or member named beside it does,
 * under the calling contract written at CharsetStream in nelkaconv.h; an int
 * charset is a NelkaCharset value, and the NELKA_CHARSET_ constants below are
 * those values.
 *
 * The host provides a converter's storage: a nelka_stream_ struct declared
 * anywhere (on its stack, inside its own structs, in static storage), whose
 * members are the library's. Its size and alignment are those of the struct
 * as the platform's C compiler lays it out: for nelka_stream_out and
 * nelka_stream_in 12 and 4 bytes on 32-bit platforms, 16 and 8 on 64-bit ones;
 * for the UTF-8 converters 16 and 4, 24 and 8. An _init function makes a
 * converter in it before any other call; there is nothing to release.
 * Nothing allocates. Copy a converter with its _copy function, not by
 * copying the bytes. A nelka_transcoder is the exception: it is plain data,
 * and copying the struct (by assignment or memcpy) copies the conversion.
 *
 * On Windows every function is __cdecl and exported by nelkaconv.dll under
 * its plain name.
 */
#ifndef NELKACONV_C_H
#define NELKACONV_C_H

#if defined(_WIN32)
#define NELKA_C_CALL __cdecl
#if defined(NELKACONV_STATIC) /* the static library, as in nelkaconv.h */
#define NELKA_C_API
#elif defined(NELKACONV_BUILD)
#define NELKA_C_API __declspec(dllexport)
#else
#define NELKA_C_API __declspec(dllimport)
#endif
#else
#define NELKA_C_CALL
#define NELKA_C_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The NelkaCharset values. */
#define NELKA_CHARSET_US_ASCII 0
#define NELKA_CHARSET_ISO_8859 1
#define NELKA_CHARSET_SHIFT_JIS 2
#define NELKA_CHARSET_EUC_JP 3
#define NELKA_CHARSET_ISO_2022_JP 4
#define NELKA_CHARSET_UNDETERMINED 5
#define NELKA_CHARSET_UTF8 6

/* CharsetStream::OutputReserve: the bytes at the end of every output buffer
 * that a call holds back, and so the smallest dstSize. */
#define NELKA_OUTPUT_RESERVE 12

/* The output buffer sizes of nelkaconv.h: NELKA_OUTPUT_BUFFER_SIZE(CONVERSION,
 * n) is OutputBufferSize(GrowthCONVERSION, n), the dstSize that takes any n
 * input bytes in one call (n is evaluated more than once); CONVERSION is one
 * of the names below, whose constants are the numerator and the denominator
 * of that conversion's NelkaGrowth. */
#define NELKA_GROWTH_SJIS2EUC_NUMERATOR 2
#define NELKA_GROWTH_SJIS2EUC_DENOMINATOR 1
#define NELKA_GROWTH_SJIS2ISO2022JP_NUMERATOR 9
#define NELKA_GROWTH_SJIS2ISO2022JP_DENOMINATOR 2
#define NELKA_GROWTH_EUC2SJIS_NUMERATOR 1
#define NELKA_GROWTH_EUC2SJIS_DENOMINATOR 1
#define NELKA_GROWTH_ISO2022JP2SJIS_NUMERATOR 2
#define NELKA_GROWTH_ISO2022JP2SJIS_DENOMINATOR 1
#define NELKA_GROWTH_SJIS2UTF8_NUMERATOR 3
#define NELKA_GROWTH_SJIS2UTF8_DENOMINATOR 1
#define NELKA_GROWTH_UTF82SJIS_NUMERATOR 2
#define NELKA_GROWTH_UTF82SJIS_DENOMINATOR 1
#define NELKA_GROWTH_SHIFTJIS2SHIFTJIS_NUMERATOR 1
#define NELKA_GROWTH_SHIFTJIS2SHIFTJIS_DENOMINATOR 1

#define NELKA_OUTPUT_BUFFER_SIZE(conversion, n)                                                    \
    (((n) <= 0 ? 0                                                                                 \
               : (n) / NELKA_GROWTH_##conversion##_DENOMINATOR *                                   \
                         NELKA_GROWTH_##conversion##_NUMERATOR +                                   \
                     ((n) % NELKA_GROWTH_##conversion##_DENOMINATOR *                              \
                          NELKA_GROWTH_##conversion##_NUMERATOR +                                  \
                      NELKA_GROWTH_##conversion##_DENOMINATOR - 1) /                               \
                         NELKA_GROWTH_##conversion##_DENOMINATOR) +                                \
     NELKA_OUTPUT_RESERVE)

/* CharsetTranscoder's buffer sizes: NELKA_TRANSCODER_BUFFER_SIZE(from, to,
 * options, n) is OutputBufferSize(TranscoderGrowth(from, to, options), n) of
 * nelkaconv.h, the dstSize that takes any n input bytes in one call while
 * the object holds no input bytes. from and to are NELKA_ENCODING_ values,
 * options the NELKA_ option bits below; every argument is evaluated more than
 * once. A test holds these to TranscoderGrowth. */
#define NELKA_TRANSCODER_ISO2022JP_(e)                                                             \
    ((e) == NELKA_ENCODING_ISO_2022_JP || (e) == NELKA_ENCODING_ISO_2022_JP_JIS ||                 \
     (e) == NELKA_ENCODING_ISO_2022_JP_1)
#define NELKA_TRANSCODER_KNOWN_(from, to)                                                          \
    ((from) >= NELKA_ENCODING_SHIFT_JIS && (from) <= NELKA_ENCODING_UTF16 &&                       \
     (to) >= NELKA_ENCODING_SHIFT_JIS && (to) <= NELKA_ENCODING_UTF16)
#define NELKA_TRANSCODER_X0212_(to, options)                                                       \
    ((to) == NELKA_ENCODING_ISO_2022_JP_1 ||                                                       \
     (((to) == NELKA_ENCODING_ISO_2022_JP || (to) == NELKA_ENCODING_ISO_2022_JP_JIS) &&            \
      ((options)&NELKA_JIS_X0212) != 0))
#define NELKA_TRANSCODER_EUC_OR_UTF8_(to)                                                          \
    ((to) == NELKA_ENCODING_UTF8 || (to) == NELKA_ENCODING_EUC_JP ||                               \
     (to) == NELKA_ENCODING_EUC_JP_JIS)
#define NELKA_TRANSCODER_GROWTH_NUMERATOR(from, to, options)                                       \
    (!NELKA_TRANSCODER_KNOWN_(from, to)     ? 9                                                    \
     : (from) < NELKA_ENCODING_UTF16LE      ? ((to) == NELKA_ENCODING_UTF8       ? 3               \
                                               : NELKA_TRANSCODER_ISO2022JP_(to) ? 9               \
                                                                                 : 2)              \
     : NELKA_TRANSCODER_EUC_OR_UTF8_(to)    ? 3                                                    \
     : NELKA_TRANSCODER_X0212_(to, options) ? 11                                                   \
     : NELKA_TRANSCODER_ISO2022JP_(to)      ? 9                                                    \
     : (to) == NELKA_ENCODING_UTF16         ? 5                                                    \
                                            : 1)
#define NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options)                                     \
    (!NELKA_TRANSCODER_KNOWN_(from, to)  ? 2                                                       \
     : (from) < NELKA_ENCODING_UTF16LE   ? (NELKA_TRANSCODER_ISO2022JP_(to) ? 2 : 1)               \
     : NELKA_TRANSCODER_EUC_OR_UTF8_(to) ? 2                                                       \
     : NELKA_TRANSCODER_ISO2022JP_(to) || (to) == NELKA_ENCODING_UTF16 ? 4                         \
                                                                       : 1)
#define NELKA_TRANSCODER_BUFFER_SIZE(from, to, options, n)                                         \
    (((n) <= 0 ? 0                                                                                 \
               : (n) / NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options) *                    \
                         NELKA_TRANSCODER_GROWTH_NUMERATOR(from, to, options) +                    \
                     ((n) % NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options) *               \
                          NELKA_TRANSCODER_GROWTH_NUMERATOR(from, to, options) +                   \
                      NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options) - 1) /                \
                         NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options)) +                 \
     NELKA_OUTPUT_RESERVE)

/* Storage for a CharsetStreamOut (Shift_JIS to EUC-JP or ISO-2022-JP). */
typedef struct nelka_stream_out {
    void *opaque_pointer;
    unsigned char opaque_bytes[5];
} nelka_stream_out;

/* Storage for a CharsetStreamIn (EUC-JP or ISO-2022-JP to Shift_JIS). */
typedef struct nelka_stream_in {
    void *opaque_pointer;
    unsigned char opaque_bytes[5];
} nelka_stream_in;

/* Storage for a CharsetStreamUtf8Out (Shift_JIS to UTF-8). */
typedef struct nelka_stream_utf8_out {
    void *opaque_pointer;
    unsigned char opaque_bytes[5];
    unsigned int opaque_count;
} nelka_stream_utf8_out;

/* Storage for a CharsetStreamUtf8In (UTF-8 to Shift_JIS). */
typedef struct nelka_stream_utf8_in {
    void *opaque_pointer;
    unsigned char opaque_bytes[5];
    unsigned int opaque_count;
} nelka_stream_utf8_in;

/* GetCharset. */
NELKA_C_API int NELKA_C_CALL nelka_get_charset(const char *name);
/* DetectCharset. */
NELKA_C_API int NELKA_C_CALL nelka_detect_charset(const unsigned char *src, int srcLen);
/* CharsetStream::ShiftJis2ShiftJis, which holds nothing and so needs no converter. */
NELKA_C_API int NELKA_C_CALL nelka_shift_jis2shift_jis(const unsigned char *src, int srcLen,
                                                       unsigned char *dst, int dstSize);

/* The constructor CharsetStreamOut(): stream holds a new converter. */
NELKA_C_API void NELKA_C_CALL nelka_stream_out_init(nelka_stream_out *stream);
/* The copy constructor: stream holds a copy of from, whatever it held before. */
NELKA_C_API void NELKA_C_CALL nelka_stream_out_copy(nelka_stream_out *stream,
                                                    const nelka_stream_out *from);
/* CharsetStream::EnableHankakuKana, enable nonzero for true. */
NELKA_C_API void NELKA_C_CALL nelka_stream_out_enable_hankaku_kana(nelka_stream_out *stream,
                                                                   int enable);
/* CharsetStreamOut::Convert with its written argument, which may be null. */
NELKA_C_API int NELKA_C_CALL nelka_stream_out_convert(nelka_stream_out *stream,
                                                      const unsigned char *src, int srcLen,
                                                      unsigned char *dst, int dstSize, int charset,
                                                      int *written);
/* CharsetStreamOut::PendingInputBytes. */
NELKA_C_API int NELKA_C_CALL nelka_stream_out_pending_input_bytes(const nelka_stream_out *stream);

/* The constructor CharsetStreamIn(): stream holds a new converter. */
NELKA_C_API void NELKA_C_CALL nelka_stream_in_init(nelka_stream_in *stream);
/* The copy constructor: stream holds a copy of from, whatever it held before. */
NELKA_C_API void NELKA_C_CALL nelka_stream_in_copy(nelka_stream_in *stream,
                                                   const nelka_stream_in *from);
/* CharsetStream::EnableHankakuKana, enable nonzero for true. */
NELKA_C_API void NELKA_C_CALL nelka_stream_in_enable_hankaku_kana(nelka_stream_in *stream,
                                                                  int enable);
/* CharsetStreamIn::Convert with its written argument, which may be null. */
NELKA_C_API int NELKA_C_CALL nelka_stream_in_convert(nelka_stream_in *stream,
                                                     const unsigned char *src, int srcLen,
                                                     unsigned char *dst, int dstSize, int charset,
                                                     int *written);
/* CharsetStreamIn::PendingInputBytes. */
NELKA_C_API int NELKA_C_CALL nelka_stream_in_pending_input_bytes(const nelka_stream_in *stream,
                                                                 int charset);

/* The UTF-8 converters, whose half-width katakana flag has no effect. */

/* The constructor CharsetStreamUtf8Out(): stream holds a new converter. */
NELKA_C_API void NELKA_C_CALL nelka_stream_utf8_out_init(nelka_stream_utf8_out *stream);
/* The copy constructor: stream holds a copy of from, whatever it held before. */
NELKA_C_API void NELKA_C_CALL nelka_stream_utf8_out_copy(nelka_stream_utf8_out *stream,
                                                         const nelka_stream_utf8_out *from);
/* CharsetStreamUtf8Out::Convert with its written argument, which may be null. */
NELKA_C_API int NELKA_C_CALL nelka_stream_utf8_out_convert(nelka_stream_utf8_out *stream,
                                                           const unsigned char *src, int srcLen,
                                                           unsigned char *dst, int dstSize,
                                                           int charset, int *written);
/* CharsetStreamUtf8Out::PendingInputBytes. */
NELKA_C_API int NELKA_C_CALL
nelka_stream_utf8_out_pending_input_bytes(const nelka_stream_utf8_out *stream);
/* CharsetStreamUtf8Out::ReplacementCount. */
NELKA_C_API unsigned int NELKA_C_CALL
nelka_stream_utf8_out_replacement_count(const nelka_stream_utf8_out *stream);

/* The constructor CharsetStreamUtf8In(): stream holds a new converter. */
NELKA_C_API void NELKA_C_CALL nelka_stream_utf8_in_init(nelka_stream_utf8_in *stream);
/* The copy constructor: stream holds a copy of from, whatever it held before. */
NELKA_C_API void NELKA_C_CALL nelka_stream_utf8_in_copy(nelka_stream_utf8_in *stream,
                                                        const nelka_stream_utf8_in *from);
/* CharsetStreamUtf8In::Convert with its written argument, which may be null. */
NELKA_C_API int NELKA_C_CALL nelka_stream_utf8_in_convert(nelka_stream_utf8_in *stream,
                                                          const unsigned char *src, int srcLen,
                                                          unsigned char *dst, int dstSize,
                                                          int charset, int *written);
/* CharsetStreamUtf8In::PendingInputBytes. */
NELKA_C_API int NELKA_C_CALL
nelka_stream_utf8_in_pending_input_bytes(const nelka_stream_utf8_in *stream);
/* CharsetStreamUtf8In::ReplacementCount. */
NELKA_C_API unsigned int NELKA_C_CALL
nelka_stream_utf8_in_replacement_count(const nelka_stream_utf8_in *stream);

/*
 * Unicode, directly: CharsetTranscoder and what goes with it, under the rules
 * written at CharsetTranscoder in nelkaconv.h (the mappings, what cannot be
 * converted, the options, the problem counts, Finish).
 */

/* The NelkaEncoding values. */
#define NELKA_ENCODING_UNKNOWN (-1)
#define NELKA_ENCODING_SHIFT_JIS 0
#define NELKA_ENCODING_EUC_JP 1
#define NELKA_ENCODING_ISO_2022_JP 2
#define NELKA_ENCODING_SHIFT_JIS_JIS 3
#define NELKA_ENCODING_EUC_JP_JIS 4
#define NELKA_ENCODING_ISO_2022_JP_JIS 5
#define NELKA_ENCODING_ISO_2022_JP_1 6
#define NELKA_ENCODING_UTF8 7
#define NELKA_ENCODING_UTF16LE 8
#define NELKA_ENCODING_UTF16BE 9
#define NELKA_ENCODING_UTF16 10

/* The NelkaOptions bits, or-ed together; 0 is the defaults. */
#define NELKA_UNMAPPABLE_MARK 0
#define NELKA_UNMAPPABLE_QUESTION 1
#define NELKA_STOP_AT_PROBLEM 2
#define NELKA_JIS_X0212 4
#define NELKA_HANKAKU_KANA 8

/* The NelkaLineEnds bits. */
#define NELKA_LINE_END_LF 1
#define NELKA_LINE_END_CRLF 2
#define NELKA_LINE_END_CR 4

/* An input byte offset; -1 is none. __extension__ keeps a pedantic C90
 * build quiet about `long long`. */
#if defined(__GNUC__)
__extension__ typedef long long nelka_offset;
#else
typedef long long nelka_offset;
#endif

/* NelkaProblems, member for member. */
typedef struct nelka_problems {
    unsigned int malformed;
    unsigned int unmappable;
    nelka_offset first_malformed;
    nelka_offset first_unmappable;
} nelka_problems;

/* NelkaDetection, member for member. */
typedef struct nelka_detection {
    int encoding;
    int ascii;
    int bom_length;
    int line_ends;
} nelka_detection;

/* Storage for a CharsetTranscoder: 56 bytes on every platform, aligned as a
 * long long is in a struct (8, or 4 on 32-bit Linux). */
typedef struct nelka_transcoder {
    nelka_offset opaque_offset;
    nelka_problems opaque_problems;
    unsigned char opaque_bytes[20];
    unsigned int opaque_word;
} nelka_transcoder;

/* FindEncoding: a NELKA_ENCODING_ value, NELKA_ENCODING_UNKNOWN for a name
 * it does not know. */
NELKA_C_API int NELKA_C_CALL nelka_find_encoding(const char *name);
/* EncodingName: a static string, or a null pointer. */
NELKA_C_API const char *NELKA_C_CALL nelka_encoding_name(int encoding);
/* DetectEncoding, last nonzero for true. */
NELKA_C_API void NELKA_C_CALL nelka_detect_encoding(const unsigned char *src, int srcLen, int last,
                                                    nelka_detection *detection);

/* The constructor CharsetTranscoder(from, to, options): transcoder holds a
 * new conversion, whatever it held before. Returns IsValid: 0 for an unknown
 * encoding or option bit, and the conversion then converts nothing. */
NELKA_C_API int NELKA_C_CALL nelka_transcoder_init(nelka_transcoder *transcoder, int from, int to,
                                                   int options);
/* CharsetTranscoder::Convert; written may be null. */
NELKA_C_API int NELKA_C_CALL nelka_transcoder_convert(nelka_transcoder *transcoder,
                                                      const unsigned char *src, int srcLen,
                                                      unsigned char *dst, int dstSize,
                                                      int *written);
/* CharsetTranscoder::Finish: nonzero for true. */
NELKA_C_API int NELKA_C_CALL nelka_transcoder_finish(nelka_transcoder *transcoder,
                                                     unsigned char *dst, int dstSize, int *written);
/* CharsetTranscoder::PendingInputBytes. */
NELKA_C_API int NELKA_C_CALL
nelka_transcoder_pending_input_bytes(const nelka_transcoder *transcoder);
/* CharsetTranscoder::Stopped: nonzero for true. */
NELKA_C_API int NELKA_C_CALL nelka_transcoder_stopped(const nelka_transcoder *transcoder);
/* CharsetTranscoder::GetProblems; problems may not be null. */
NELKA_C_API void NELKA_C_CALL nelka_transcoder_problems(const nelka_transcoder *transcoder,
                                                        nelka_problems *problems);

#ifdef __cplusplus
}
#endif

#endif
