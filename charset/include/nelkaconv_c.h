/*
 * nelkaconv's C interface: the functions and converters of nelkaconv.h for C
 * hosts (C89 and later) and for other languages' foreign-function interfaces.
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
 * copying the bytes.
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
 * the object holds no input bytes. from and to are NelkaEncoding values
 * (0 Shift_JIS, 1 EUC-JP, 2 ISO-2022-JP, 3-5 the same under the JIS
 * convention, 6 ISO-2022-JP-1, 7 UTF-8, 8 UTF-16LE, 9 UTF-16BE, 10 UTF-16),
 * options the NelkaOptions bits (4 is JIS X 0212); every argument is
 * evaluated more than once. A test holds these to TranscoderGrowth. */
#define NELKA_TRANSCODER_ISO2022JP_(e) ((e) == 2 || (e) == 5 || (e) == 6)
#define NELKA_TRANSCODER_KNOWN_(from, to) ((from) >= 0 && (from) <= 10 && (to) >= 0 && (to) <= 10)
#define NELKA_TRANSCODER_X0212_(to, options)                                                       \
    ((to) == 6 || (((to) == 2 || (to) == 5) && ((options)&4) != 0))
#define NELKA_TRANSCODER_GROWTH_NUMERATOR(from, to, options)                                       \
    (!NELKA_TRANSCODER_KNOWN_(from, to)     ? 9                                                    \
     : (from) < 8                           ? ((to) == 7                         ? 3               \
                                               : NELKA_TRANSCODER_ISO2022JP_(to) ? 9               \
                                                                                 : 2)              \
     : (to) == 7 || (to) == 1 || (to) == 4  ? 3                                                    \
     : NELKA_TRANSCODER_X0212_(to, options) ? 11                                                   \
     : NELKA_TRANSCODER_ISO2022JP_(to)      ? 9                                                    \
     : (to) == 10                           ? 5                                                    \
                                            : 1)
#define NELKA_TRANSCODER_GROWTH_DENOMINATOR(from, to, options)                                     \
    (!NELKA_TRANSCODER_KNOWN_(from, to)              ? 2                                           \
     : (from) < 8                                    ? (NELKA_TRANSCODER_ISO2022JP_(to) ? 2 : 1)   \
     : (to) == 7 || (to) == 1 || (to) == 4           ? 2                                           \
     : NELKA_TRANSCODER_ISO2022JP_(to) || (to) == 10 ? 4                                           \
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

#ifdef __cplusplus
}
#endif

#endif
