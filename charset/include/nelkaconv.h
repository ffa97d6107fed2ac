/*
 * nelkaconv: Japanese text conversion with Shift_JIS as the internal encoding.
 *
 * A host names the foreign encoding of a text, from a MIME charset name with
 * GetCharset or from the bytes themselves with DetectCharset, and then converts
 * the text to or from Shift_JIS.
 *
 * The library keeps no global state and allocates nothing; every function here
 * may be called from any thread. This header is plain C++11 and uses no
 * standard-library types, so any C++ compiler of the platform can take it.
 */
#ifndef NELKACONV_H
#define NELKACONV_H

#if defined(_WIN32)
#if defined(NELKACONV_BUILD)
#define NELKACONV_API __declspec(dllexport)
#else
#define NELKACONV_API __declspec(dllimport)
#endif
#else
#define NELKACONV_API __attribute__((visibility("default")))
#endif

/*
 * The encodings the library knows. The values are fixed and cross the library
 * boundary as an int; a converter accepts any int and converts only for
 * CharsetEucJp and CharsetIso2022jp, passing Shift_JIS through for the rest.
 */
enum NelkaCharset : int {
    CharsetUsAscii = 0,
    CharsetIso8859 = 1,      /* any part of ISO 8859 */
    CharsetShiftJis = 2,
    CharsetEucJp = 3,
    CharsetIso2022jp = 4,
    CharsetUndetermined = 5  /* 7-bit text without escapes: no decision */
};

/*
 * Maps a MIME charset name to its NelkaCharset: "iso-2022-jp", "euc-jp",
 * "Shift_JIS", "us-ascii", and every name that begins with "iso-8859". Letter
 * case is folded for ASCII letters only, whatever the locale; nothing else is
 * forgiven (no blanks stripped, no aliases). A null name and every name not
 * recognised give CharsetIso2022jp.
 */
NELKACONV_API NelkaCharset GetCharset(const char *name);

/*
 * Guesses the encoding of the srcLen bytes at src in one pass: CharsetIso2022jp
 * when an ESC byte occurs anywhere; CharsetUndetermined for 7-bit text without
 * one (and for srcLen <= 0, when src is not read); CharsetShiftJis when some
 * byte pair can only be Shift_JIS; CharsetEucJp for other 8-bit text. The
 * buffer need not be zero-terminated; zero bytes are ordinary 7-bit bytes.
 */
NELKACONV_API NelkaCharset DetectCharset(const unsigned char *src, int srcLen);

#endif
