/*
 * nelkaconv: Japanese text conversion with Shift_JIS as the internal encoding.
 *
 * A host names the foreign encoding of a text, from a MIME charset name with
 * GetCharset or from the bytes themselves with DetectCharset, and then converts
 * the text to or from Shift_JIS with a converter object of its own:
 * CharsetStreamOut from Shift_JIS to EUC-JP or ISO-2022-JP, CharsetStreamIn
 * back; CharsetStreamUtf8Out from Shift_JIS to UTF-8, CharsetStreamUtf8In
 * back. A converter takes the text in pieces of any size.
 *
 * The library keeps no state a host can see or change (only a cached answer
 * to which instructions the processor has) and allocates nothing; the free
 * functions may be called from any thread, and a converter object by one
 * thread at a time. This header is plain C++11 and uses no standard-library types, so any
 * C++ compiler of the platform can take it.
 */
#ifndef NELKACONV_H
#define NELKACONV_H

/* A host that links the static library (libnelkaconv.a) defines
 * NELKACONV_STATIC, as the CMake package's nelkaconv::nelkaconv_static and
 * pkg-config --static do for it: on Windows nothing is then dllimport. */
#if defined(_WIN32)
#if defined(NELKACONV_STATIC)
#define NELKACONV_API
#elif defined(NELKACONV_BUILD)
#define NELKACONV_API __declspec(dllexport)
#else
#define NELKACONV_API __declspec(dllimport)
#endif
#else
#define NELKACONV_API __attribute__((visibility("default")))
#endif

/*
 * The encodings the library knows. The values are fixed and cross the library
 * boundary as an int; a converter accepts any int and converts only for the
 * charsets of its class (CharsetStreamOut and CharsetStreamIn: CharsetEucJp
 * and CharsetIso2022jp; the UTF-8 classes: CharsetUtf8), passing Shift_JIS
 * through for the rest.
 */
enum NelkaCharset : int {
    CharsetUsAscii = 0,
    CharsetIso8859 = 1, /* any part of ISO 8859 */
    CharsetShiftJis = 2,
    CharsetEucJp = 3,
    CharsetIso2022jp = 4,
    CharsetUndetermined = 5, /* 7-bit text without escapes: no decision */
    /* Converted by the UTF-8 converters only; GetCharset and DetectCharset
     * never give it, and the other converters pass Shift_JIS through for it. */
    CharsetUtf8 = 6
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

/*
 * The base of every converter. The class layout is part of the interface: the
 * host allocates the objects (on its stack or inside its own objects), and the
 * library never does. Copying an object copies the conversion in progress.
 *
 * The calling contract of every converter (Convert, ShiftJis2ShiftJis):
 *
 * - The input is the srcLen bytes at src. It need not be zero-terminated; a
 *   zero byte in it is converted like any other. Nothing outside those bytes
 *   is read. For srcLen <= 0 nothing is read and the object is unchanged.
 * - The output is written from dst on: the converted bytes, then one zero
 *   byte. dstSize must be at least OutputReserve (12); then nothing is
 *   written past dst[dstSize - 1]. A call with a smaller dstSize (0 and
 *   negative sizes included) writes nothing at all, consumes nothing, stores
 *   0 in `written` and leaves the object as it was. The last OutputReserve
 *   bytes of the buffer are held back, so a call stops early, between
 *   characters, when the output nears them; a buffer with room for a piece's
 *   whole output and OutputReserve bytes more takes the piece in one call
 *   (the buffer sizes below give that room for any piece).
 * - The result is the number of input bytes consumed, 0 to srcLen. The host
 *   advances its input by it and calls again with the rest (a result below
 *   srcLen means the output buffer was full) or with the next piece. A call
 *   with input and dstSize >= OutputReserve always consumes at least one
 *   byte.
 * - A character or escape sequence cut by the end of a piece is held in the
 *   object (and counted as consumed) and completed by the next call. There is
 *   no flush: what is held when the text ends is dropped, and
 *   PendingInputBytes tells how much that would be.
 * - Malformed input is converted by fixed rules, byte by byte; no call fails.
 * - The charset argument selects the conversion: CharsetEucJp or
 *   CharsetIso2022jp (CharsetUtf8 for the UTF-8 converters); any other
 *   value, including values outside the enumeration, copies Shift_JIS
 *   through unchanged.
 * - The Convert overload with a `written` argument also stores there (unless
 *   it is null) the number of bytes written before the terminating zero, so
 *   that a converted zero byte can be told from the end of the output.
 * - Every conversion of an object shares its state: a character held by a
 *   call for one charset is completed by the next call, whatever charset that
 *   one names. Use one object per text and direction.
 *
 * ISO-2022-JP output starts and ends every call in ASCII, so each call's
 * output stands alone. The half-width katakana flag (EnableHankakuKana, false
 * after construction) decides how Shift_JIS half-width katakana cross
 * ISO-2022-JP: on output, true keeps them half-width (ESC ( I) and false
 * widens them to full-width JIS X 0208 characters, joining a following sound
 * mark; on input, true widens the katakana that arrive and false delivers them
 * half-width. EUC-JP always carries them half-width (SS2).
 */
class NELKACONV_API CharsetStream {
  public:
    /* The bytes at the end of every output buffer that a call holds back.
     * The library defines no storage for it: use it as a value, never by
     * reference or address. */
    static const int OutputReserve = 12;

    CharsetStream();
    CharsetStream(const CharsetStream &other);
    CharsetStream &operator=(const CharsetStream &other);

    /* Takes effect from the next call on. */
    void EnableHankakuKana(bool enable);

    /*
     * Copies Shift_JIS through, never splitting a double-byte character
     * across the output-space stop. Holds nothing between calls: a lead byte
     * that is the last input byte is copied alone.
     */
    int ShiftJis2ShiftJis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

    virtual int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                        NelkaCharset charset) = 0;

  protected:
    /* Not virtual: the vtable layout is part of the interface. Protected, so
     * that no converter is ever deleted through a CharsetStream pointer. */
    ~CharsetStream() = default;

    /* What one call leaves for the next: a pending byte, a second byte, an
     * escape sequence's intermediate byte, and the ISO-2022-JP input mode. */
    unsigned char state[4];
    bool hankakuKana;
};

/*
 * Output buffer sizes. A conversion writes at most NelkaGrowth::numerator
 * bytes for every NelkaGrowth::denominator input bytes; OutputBufferSize
 * gives the dstSize that takes any srcLen input bytes in one call, whatever
 * the object holds from the calls before and whatever its half-width katakana
 * flag: srcLen times the growth, rounded up, and OutputReserve more. It is
 * exact while the result fits in an int (srcLen up to 400 000 000 for every
 * conversion). The worst cases are named beside each growth.
 */
struct NelkaGrowth {
    int numerator;
    int denominator;
};

/* CharsetStreamOut, CharsetEucJp: half-width katakana, SS2 and the byte each. */
constexpr NelkaGrowth GrowthSjis2Euc = {2, 1};
/* CharsetStreamOut, CharsetIso2022jp: half-width katakana widened to JIS X
 * 0208, each between ASCII bytes: ESC $ B, the pair, ESC ( B and the ASCII
 * byte for every two input bytes. */
constexpr NelkaGrowth GrowthSjis2Iso2022jp = {9, 2};
/* CharsetStreamIn, CharsetEucJp: every character at most as long as it came. */
constexpr NelkaGrowth GrowthEuc2Sjis = {1, 1};
/* CharsetStreamIn, CharsetIso2022jp: katakana after ESC ( I, widened to a
 * pair each when the flag is true. */
constexpr NelkaGrowth GrowthIso2022jp2Sjis = {2, 1};
/* CharsetStreamUtf8Out, CharsetUtf8: half-width katakana, and 0xA0 and
 * 0xFD-0xFF, three bytes of UTF-8 each. */
constexpr NelkaGrowth GrowthSjis2Utf8 = {3, 1};
/* CharsetStreamUtf8In, CharsetUtf8: malformed bytes, a geta mark each. */
constexpr NelkaGrowth GrowthUtf82Sjis = {2, 1};
/* Every converter with any other charset, and ShiftJis2ShiftJis. */
constexpr NelkaGrowth GrowthShiftJis2ShiftJis = {1, 1};

constexpr int OutputBufferSize(NelkaGrowth growth, int srcLen) {
    return (srcLen <= 0
                ? 0
                : srcLen / growth.denominator * growth.numerator +
                      (srcLen % growth.denominator * growth.numerator + growth.denominator - 1) /
                          growth.denominator) +
           CharsetStream::OutputReserve;
}

/* The converters' own destructors are public, for hosts' stack objects, and
 * cannot be virtual; -Wnon-virtual-dtor, which warns of deletion through a
 * base pointer that the protected base destructor already rules out, is
 * quiet for them, so hosts built with -Werror take this header as it is. */
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

/* Shift_JIS to EUC-JP or ISO-2022-JP. */
class NELKACONV_API CharsetStreamOut : public CharsetStream {
  public:
    CharsetStreamOut();
    CharsetStreamOut(const CharsetStreamOut &other);
    CharsetStreamOut &operator=(const CharsetStreamOut &other);

    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset) override;
    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset, int *written);

    /* Input bytes held for the next call (a lead byte): 0 or 1. */
    int PendingInputBytes() const;

  private:
    int Sjis2Euc(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);
    int Sjis2Iso2022jp(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);
};

/* EUC-JP or ISO-2022-JP to Shift_JIS, member for member like CharsetStreamOut.
 * The ISO-2022-JP shift mode is kept from call to call for the object's whole
 * life; only the text changes it. */
class NELKACONV_API CharsetStreamIn : public CharsetStream {
  public:
    CharsetStreamIn();
    CharsetStreamIn(const CharsetStreamIn &other);
    CharsetStreamIn &operator=(const CharsetStreamIn &other);

    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset) override;
    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset, int *written);

    /*
     * Input bytes held for the next call with this charset: the start of a
     * double-byte character, an SS2, or an unfinished escape sequence (up to
     * 2 bytes). Zero means the text may end here without loss.
     */
    int PendingInputBytes(NelkaCharset charset) const;

  private:
    int Euc2Sjis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);
    int Iso2022jp2Sjis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);
};

/*
 * The UTF-8 converters map by Microsoft code page 932, the Shift_JIS of
 * Windows, exactly as Python's cp932 codec defines it: its NEC and IBM rows,
 * the user-defined area F040-F9FC as U+E000-U+E757, its single bytes (0x5C
 * and 0x7E are ASCII; 0x80 is U+0080; 0xA0 and 0xFD-0xFF are U+F8F0-U+F8F3),
 * and the code points it encodes one way only (U+301C, U+2016 and U+2212 as
 * 81 60, 81 61 and 81 7C, among others). Nothing is dropped: what has no
 * counterpart is replaced, and counted. The half-width katakana flag has no
 * effect on them.
 */

/* Shift_JIS to UTF-8. A lead byte that forms no character of code page 932
 * with the byte after it becomes U+FFFD, and that byte starts the next
 * character, as the codec decides. */
class NELKACONV_API CharsetStreamUtf8Out : public CharsetStream {
  public:
    CharsetStreamUtf8Out();
    CharsetStreamUtf8Out(const CharsetStreamUtf8Out &other);
    CharsetStreamUtf8Out &operator=(const CharsetStreamUtf8Out &other);

    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset) override;
    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset, int *written);

    /* Input bytes held for the next call (a lead byte): 0 or 1. */
    int PendingInputBytes() const;

    /* U+FFFD written since construction (copied with the object), stopping
     * at the largest unsigned int. Zero means nothing was replaced. */
    unsigned int ReplacementCount() const;

  private:
    int Sjis2Utf8(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

    unsigned int replacements;
};

/* UTF-8 to Shift_JIS. Malformed UTF-8 becomes one geta mark (81 AC) for each
 * maximal ill-formed subsequence, as Unicode recommends and WHATWG decoders
 * do (surrogates and overlong forms are malformed); so does each code point
 * that code page 932 lacks. A byte order mark is converted like any other
 * character (U+FEFF has no Shift_JIS form): a host drops it first. */
class NELKACONV_API CharsetStreamUtf8In : public CharsetStream {
  public:
    CharsetStreamUtf8In();
    CharsetStreamUtf8In(const CharsetStreamUtf8In &other);
    CharsetStreamUtf8In &operator=(const CharsetStreamUtf8In &other);

    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset) override;
    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                NelkaCharset charset, int *written);

    /* Input bytes held for the next call (the start of a sequence): 0 to 3.
     * Zero means the text may end here without loss. */
    int PendingInputBytes() const;

    /* Geta marks written for malformed input or a code point without a
     * Shift_JIS form since construction (copied with the object), stopping
     * at the largest unsigned int. A U+3013 of the text is no replacement. */
    unsigned int ReplacementCount() const;

  private:
    int Utf82Sjis(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize);

    unsigned int replacements;
};

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

/*
 * Unicode, directly: CharsetTranscoder converts between any two encodings of
 * NelkaEncoding, the Japanese charsets (each under two mappings) and the
 * Unicode forms, through Unicode code points and never through Shift_JIS.
 * The classes above stay as they are; this one is beside them.
 *
 * The mappings, each exactly as a reference codec has it:
 * - EncodingShiftJis: code page 932 (Python's cp932), as the UTF-8
 *   converters above.
 * - EncodingEucJp: glibc iconv's EUC-JP-MS: code page 932's code points on
 *   the JIS X 0208 rows, JIS X 0212 by SS3 (8F B0 A1 is U+4E02), half-width
 *   katakana by SS2, the C1 controls as single bytes. Browsers' euc-jp
 *   (Node's TextDecoder) decodes alike.
 * - EncodingIso2022jp: the pairs of EncodingEucJp (an ISO-2022-JP pair plus
 *   0x8080 is the EUC-JP pair). It decodes ESC ( B, ESC ( J (ASCII here),
 *   ESC $ @, ESC $ B, ESC ( I and ESC $ ( D (JIS X 0212); it encodes ASCII
 *   and JIS X 0208 (NEC's row 13 included, as Windows mail programs write
 *   it) under ESC $ B, and returns to ASCII before CR and LF and at the end
 *   of the text. Half-width katakana are widened to full-width, a following
 *   sound mark joined where a joined form exists (ｶﾞ is ガ, ｳﾞ is ヴ),
 *   unless NelkaHankakuKana keeps them under ESC ( I; JIS X 0212 goes under
 *   ESC $ ( D only with NelkaJisX0212. ESC, SO and SI have no form in it
 *   (they would act as escapes).
 * - EncodingShiftJisJis, EncodingEucJpJis, EncodingIso2022jpJis: the JIS
 *   standard's convention, exactly Python's shift_jis, euc_jp and iso2022_jp
 *   codecs (and iconv's SHIFT_JIS, EUC-JP, ISO-2022-JP): A1 C1 (Shift_JIS
 *   81 60) is U+301C where code page 932 has U+FF5E, no vendor rows, and
 *   under ESC ( J the bytes 5C and 7E are U+00A5 and U+203E.
 *   EncodingIso2022jp1 is EncodingIso2022jpJis with JIS X 0212 both ways
 *   (Python's iso2022_jp_1). Under the convention, ESC ( I is decoded only
 *   with NelkaHankakuKana (Python's iso2022_jp_ext).
 * - EncodingUtf8, EncodingUtf16LE, EncodingUtf16BE: a surrogate pair is one
 *   code point; a lone surrogate is malformed. A byte order mark is a
 *   character (U+FEFF) like any other. EncodingUtf16 reads a byte order mark
 *   (and drops it) to choose the order, little-endian without one, and
 *   writes one and little-endian.
 *
 * What cannot be converted, the same in every direction:
 * - A malformed unit of input becomes one U+FFFD (the geta mark 〓 in a
 *   Japanese charset). A lead byte followed by a byte that cannot be its
 *   trail is a unit alone, and that byte is decoded anew: no unit swallows a
 *   byte that can start a character (an ASCII byte above all). UTF-8 is cut
 *   into maximal ill-formed subsequences, as Unicode recommends. This is the
 *   WHATWG Encoding Standard's rule; where Python's codecs differ from it,
 *   the library follows them (a Shift_JIS or EUC-JP lead byte and an 8-bit
 *   byte that make no character are two units; in ISO-2022-JP an ESC that
 *   starts no escape sequence is the control U+001B, and C0 controls are
 *   text in every mode).
 * - A code point without a form in the output charset becomes the geta mark
 *   (NelkaUnmappableMark), or one `?` (NelkaUnmappableQuestion).
 * - NelkaStopAtProblem stops the conversion before the first malformed unit
 *   or unmappable character instead: the object writes nothing for it, and
 *   from then on consumes nothing (Stopped).
 * - Each is counted, malformed units and unmappable characters apart, with
 *   the input offset of the first of each (GetProblems).
 */
enum NelkaEncoding : int {
    EncodingUnknown = -1,
    EncodingShiftJis = 0,
    EncodingEucJp = 1,
    EncodingIso2022jp = 2,
    EncodingShiftJisJis = 3,
    EncodingEucJpJis = 4,
    EncodingIso2022jpJis = 5,
    EncodingIso2022jp1 = 6,
    EncodingUtf8 = 7,
    EncodingUtf16LE = 8,
    EncodingUtf16BE = 9,
    EncodingUtf16 = 10
};

/* CharsetTranscoder's options, or-ed together; 0 is the defaults. */
enum NelkaOptions : int {
    NelkaUnmappableMark = 0,     /* the geta mark for what has no form */
    NelkaUnmappableQuestion = 1, /* one `?` for it instead */
    NelkaStopAtProblem = 2,      /* stop before the first problem */
    NelkaJisX0212 = 4,           /* ISO-2022-JP output: JIS X 0212 under ESC $ ( D */
    NelkaHankakuKana = 8         /* ISO-2022-JP: half-width katakana under ESC ( I */
};

/* What a conversion could not convert so far. An offset counts input bytes
 * from the start of the object's first text; -1 is none. */
struct NelkaProblems {
    unsigned int malformed;  /* malformed units of input */
    unsigned int unmappable; /* code points without a form in the output */
    long long firstMalformed;
    long long firstUnmappable;
};

/*
 * The encoding of a name, in any letter case: the names and aliases that
 * the nelkaconv command takes ("shift_jis", "cp932", "windows-31j",
 * "euc-jp", "eucjp-ms", "iso-2022-jp", "utf-8", "utf-16", ...), or
 * EncodingUnknown. EncodingName gives an encoding's own name (a static
 * string), or a null pointer for a value that names none.
 */
NELKACONV_API NelkaEncoding FindEncoding(const char *name);
NELKACONV_API const char *EncodingName(NelkaEncoding encoding);

/* The line ends DetectEncoding found, or-ed together. */
enum NelkaLineEnds : int { LineEndLf = 1, LineEndCrLf = 2, LineEndCr = 4 };

/* What DetectEncoding tells of a text. */
struct NelkaDetection {
    int encoding;  /* a NelkaEncoding: EncodingUnknown for binary data */
    int ascii;     /* nonzero: 7-bit bytes without an ISO-2022-JP
                      designation, which every encoding but UTF-16 reads
                      alike (encoding is then EncodingUtf8) */
    int bomLength; /* bytes of the byte order mark the text opens with */
    int lineEnds;  /* NelkaLineEnds */
};

/*
 * Detects the encoding of the srcLen bytes at src: UTF-16 by its byte order
 * mark; UTF-8 by its byte order mark, or when the bytes are well-formed
 * UTF-8 with at least one multi-byte character; binary when they hold NUL
 * bytes or control bytes that no text holds; ISO-2022-JP when an escape
 * sequence designates one of its charsets; else Shift_JIS or EUC-JP as the
 * bytes decide (the code page 932 mappings). `last` says that the text ends
 * with these bytes, so that a character cut by their end is malformed.
 */
NELKACONV_API void DetectEncoding(const unsigned char *src, int srcLen, bool last,
                                  NelkaDetection *detection);

/*
 * A conversion from one NelkaEncoding to another, in the calling contract
 * written at CharsetStream (pieces of any size, a cut character held and
 * completed by the next call, the output reserve, the terminating zero),
 * with these differences: Finish ends the text; problems are counted;
 * NelkaStopAtProblem may stop the conversion; and a call with input always
 * consumes a byte or writes one, but may consume none when the bytes it held
 * make more than one unit (a lead byte and the byte that breaks it) and
 * their output fills the buffer. The object is plain data: copy it by
 * assignment or memcpy to copy the conversion in progress; the library
 * allocates nothing.
 */
class NELKACONV_API CharsetTranscoder {
  public:
    static const int OutputReserve = 12;

    /* An unknown encoding (or option bit) makes an object that converts
     * nothing: IsValid is false and the object is Stopped from the start. */
    CharsetTranscoder(NelkaEncoding from, NelkaEncoding to, int options);

    bool IsValid() const;

    /* Converts as CharsetStreamOut::Convert does, without a charset
     * argument: returns the input bytes consumed, writes the output and a
     * zero, and stores in `written` (unless null) the bytes before the zero.
     * Once Stopped, it consumes nothing and writes only the zero. */
    int Convert(const unsigned char *src, int srcLen, unsigned char *dst, int dstSize,
                int *written);

    /*
     * Ends the text: a character cut by its end becomes a malformed unit
     * (counted, and under NelkaStopAtProblem not written), a half-width
     * katakana held for a sound mark is written, ISO-2022-JP output returns
     * to ASCII, and an EncodingUtf16 text still empty gets its byte order
     * mark. Writes that and a zero; false, writing nothing, when dstSize <
     * OutputReserve (every end fits in a buffer of that size). A stopped
     * object writes the same end but for the unit it stopped at. The object
     * is then ready for a new text, and no longer Stopped; the counts and
     * offsets go on.
     */
    bool Finish(unsigned char *dst, int dstSize, int *written);

    /* Input bytes held for the next call (the start of a character or an
     * escape sequence). A half-width katakana waiting for a sound mark is not
     * among them: only Finish writes it. */
    int PendingInputBytes() const;

    /* True after NelkaStopAtProblem stopped it, or when it is not valid. */
    bool Stopped() const;

    /* Stores the counts so far; problems may not be null. */
    void GetProblems(NelkaProblems *problems) const;

  private:
    /* The layout is the same under every compiler of a platform (56 bytes,
     * the 64-bit members at multiples of 8), so hosts of either Windows ABI
     * share it. */
    long long offset_; /* input bytes since construction */
    NelkaProblems problems_;
    unsigned char from_, to_, options_, flags_;
    unsigned char held_[12]; /* the input bytes of a cut character or escape */
    unsigned char heldCount_;
    unsigned char inMode_;  /* the ISO-2022-JP input mode */
    unsigned char outMode_; /* the ISO-2022-JP output mode */
    unsigned char reserved_;
    unsigned int heldKana_; /* a half-width katakana waiting for a sound mark */
};

/*
 * CharsetTranscoder's output buffer sizes, as NelkaGrowth gives them for the
 * classes above: OutputBufferSize(TranscoderGrowth(from, to, options), n)
 * takes any n input bytes in one call when the object holds no input bytes
 * (PendingInputBytes() is 0), whatever else it carries: the byte order mark
 * still to write, a katakana waiting for a sound mark, a shift mode. Bytes it
 * holds may make units of their own, whose replacements come on top. The
 * worst cases:
 * - into UTF-8: a malformed byte, U+FFFD (three bytes) each; from UTF-16, a
 *   unit of U+0800 and up, three bytes for two;
 * - into UTF-16: ASCII, two bytes each (the byte order mark is written with
 *   the first unit, in the reserve); from UTF-16, the same length, and a
 *   quarter more into EncodingUtf16 for its byte order mark, which a piece
 *   of three bytes (a unit and a cut one) already needs room for;
 * - into Shift_JIS: a malformed byte, a geta mark each; from UTF-16, a pair
 *   for two bytes;
 * - into EUC-JP: the same, or half-width katakana (SS2 and the byte); from
 *   UTF-16, JIS X 0212, three bytes for two;
 * - into ISO-2022-JP: a malformed byte and an ASCII byte in turn, each after
 *   its escape (ESC $ B and the geta mark, ESC ( B and the byte: nine bytes
 *   for two); from UTF-16, JIS X 0212 and JIS X 0208 in turn (ESC $ ( D and
 *   a pair, ESC $ B and a pair: eleven bytes for four), or without JIS X 0212
 *   a pair and an ASCII character in turn (nine for four).
 * Values outside the enumerations give the largest growth.
 */
constexpr NelkaGrowth TranscoderGrowth(NelkaEncoding from, NelkaEncoding to, int options) {
    return from < EncodingShiftJis || from > EncodingUtf16 || to < EncodingShiftJis ||
                   to > EncodingUtf16
               ? NelkaGrowth{9, 2}
           : from < EncodingUtf16LE ? (to == EncodingUtf8 ? NelkaGrowth{3, 1}
                                       : to == EncodingIso2022jp || to == EncodingIso2022jpJis ||
                                               to == EncodingIso2022jp1
                                           ? NelkaGrowth{9, 2}
                                           : NelkaGrowth{2, 1})
           : to == EncodingUtf8 || to == EncodingEucJp || to == EncodingEucJpJis ? NelkaGrowth{3, 2}
           : to == EncodingIso2022jp1 || ((to == EncodingIso2022jp || to == EncodingIso2022jpJis) &&
                                          (options & NelkaJisX0212) != 0)
               ? NelkaGrowth{11, 4}
           : to == EncodingIso2022jp || to == EncodingIso2022jpJis ? NelkaGrowth{9, 4}
           : to == EncodingUtf16                                   ? NelkaGrowth{5, 4}
                                                                   : NelkaGrowth{1, 1};
}

#endif
