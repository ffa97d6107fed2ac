/*
 * The C interface from a C89 program, natively and under Wine: converters in
 * the three kinds of storage a C host has, copies while a character is held,
 * the written count, and every piece and output size over one text with
 * canary bytes after the output; then the transcoder, its names and its
 * detection the same way.
 */
#include "nelkaconv_c.h"

#include <stdio.h>
#include <string.h>

/* Raised only by check and read only by main, which turns it into the closing line and the exit
   status. */
static int failures = 0;

/* Reports a failed condition and goes on, so one run can list several failures. The functions that
   loop over many combinations return after their first failure instead, and print the combination
   first so that it stands before this message. */
static void check(int ok, const char *what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

/* "日本語ｶﾞ text" in Shift_JIS, and the same in EUC-JP and in ISO-2022-JP
 * (half-width katakana widened, the sound mark joined). */
static const unsigned char sjis[] = {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0xB6,
                                     0xDE, 0x20, 0x74, 0x65, 0x78, 0x74};
/* 15 bytes against the 13 of the Shift_JIS text, since each half-width katakana byte takes an SS2
   (0x8E) in front: B6 DE becomes 8E B6 8E DE. */
static const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC, 0xB8, 0xEC, 0x8E, 0xB6,
                                    0x8E, 0xDE, 0x20, 0x74, 0x65, 0x78, 0x74};
/* 19 bytes: ESC $ B, then four two-byte characters, then ESC ( B, then the five ASCII bytes. B6 DE
   has become the single character 25 2C. */
static const unsigned char iso[] = {0x1B, 0x24, 0x42, 0x46, 0x7C, 0x4B, 0x5C, 0x38, 0x6C, 0x25,
                                    0x2C, 0x1B, 0x28, 0x42, 0x20, 0x74, 0x65, 0x78, 0x74};

/* Converts the whole text in one call and compares with the expected bytes. */
static void convertsTo(nelka_stream_out *stream, int charset, const unsigned char *expected,
                       int expectedLength, const char *what) {
    /* Room to spare: the longest expected result is 19 bytes, plus the zero after it. */
    unsigned char out[64];
    /* Starts at a value that no expected length equals, so a call that leaves the count unset
       fails the comparison. */
    int written = -1;
    const int consumed =
        nelka_stream_out_convert(stream, sjis, sizeof sjis, out, sizeof out, charset, &written);
    /* The order of the operands matters: out[written] is read only once written is known to equal
       the expected length, so the index is never the initial -1. The zero byte after the output is
       required but not included in the count. */
    check(consumed == (int)sizeof sjis && written == expectedLength &&
              memcmp(out, expected, (size_t)expectedLength) == 0 && out[written] == 0,
          what);
}

static nelka_stream_out staticOut;

/* The chars on either side of the stream stand guard over it. One of them comes straight after the
   stream, so a write one byte beyond the object lands in it. */
struct Holder {
    char before;
    nelka_stream_in stream;
    char after;
};

static void storage(void) {
    nelka_stream_out onStack;
    struct Holder holder;
    unsigned char out[64];
    int written = 0;

    /* The size follows the width of a pointer: 12 bytes where pointers take 4, otherwise 16. */
    check(sizeof(nelka_stream_out) == (sizeof(void *) == 4 ? 12u : 16u), "storage: 12 or 16 bytes");
    /* One object serves the next four conversions without another init, so each call must also
       leave it fit for a different charset. The text ends in ASCII, so no character is left half
       read between them. */
    nelka_stream_out_init(&onStack);
    convertsTo(&onStack, NELKA_CHARSET_EUC_JP, euc, sizeof euc, "stack: to EUC-JP");
    convertsTo(&onStack, NELKA_CHARSET_ISO_2022_JP, iso, sizeof iso, "stack: to ISO-2022-JP");
    convertsTo(&onStack, NELKA_CHARSET_SHIFT_JIS, sjis, sizeof sjis, "stack: Shift_JIS through");
    convertsTo(&onStack, 99, sjis, sizeof sjis, "stack: an unknown charset copies through");

    /* Static storage begins as zeros, yet the object goes through init like the one on the stack. */
    nelka_stream_out_init(&staticOut);
    convertsTo(&staticOut, NELKA_CHARSET_EUC_JP, euc, sizeof euc, "static: to EUC-JP");

    /* Set before init and convert run, so that a stray write by either of them shows in the check
       at the end. */
    holder.before = 'b';
    holder.after = 'a';
    nelka_stream_in_init(&holder.stream);
    /* The count is examined in a separate check afterwards, when the call is sure to have stored
       it. */
    check(nelka_stream_in_convert(&holder.stream, iso, sizeof iso, out, sizeof out,
                                  NELKA_CHARSET_ISO_2022_JP, &written) == (int)sizeof iso,
          "struct: ISO-2022-JP consumed");
    /* 13 bytes, as many as the Shift_JIS text has, but not the same ones: the katakana comes back
       as the full-width 83 4B, because ISO-2022-JP carried it widened. The space after \x4B also
       ends the hex escape. */
    check(written == 13 && memcmp(out, "\x93\xFA\x96\x7B\x8C\xEA\x83\x4B text", 13) == 0,
          "struct: ISO-2022-JP to Shift_JIS");
    check(holder.before == 'b' && holder.after == 'a', "struct: members around it unchanged");
}

static void copiesWhileHolding(void) {
    nelka_stream_out out, copied;
    nelka_stream_in in, inCopied;
    unsigned char scratch[32];
    int written = 0;

    nelka_stream_out_init(&out);
    /* 0x93 is the first half of a two-byte character, so there is nothing to write yet. The last
       argument is null here: a caller may leave out the written count. */
    nelka_stream_out_convert(&out, sjis, 1, scratch, sizeof scratch, NELKA_CHARSET_EUC_JP, 0);
    check(nelka_stream_out_pending_input_bytes(&out) == 1, "copy: lead byte held");
    nelka_stream_out_copy(&copied, &out);
    /* The copy onto itself comes before the separate copy is used, and the original is checked
       only after both. That last check therefore covers two rules: copying an object onto itself
       keeps its state, and converting with a copy does not disturb the original. */
    nelka_stream_out_copy(&out, &out);
    /* The copy receives only the trail byte 0xFA. It can write C6 FC only if the lead byte 0x93
       came along with the copy. */
    check(nelka_stream_out_convert(&copied, sjis + 1, 1, scratch, sizeof scratch,
                                   NELKA_CHARSET_EUC_JP, &written) == 1 &&
              written == 2 && scratch[0] == 0xC6 && scratch[1] == 0xFC,
          "copy: the copy completes the character");
    check(nelka_stream_out_pending_input_bytes(&out) == 1, "copy: a copy onto itself keeps it");

    nelka_stream_in_init(&in);
    /* ESC $ is the first two bytes of the three-byte ESC $ B, so both must stay held until the
       third arrives. */
    nelka_stream_in_convert(&in, iso, 2, scratch, sizeof scratch, NELKA_CHARSET_ISO_2022_JP, 0);
    check(nelka_stream_in_pending_input_bytes(&in, NELKA_CHARSET_ISO_2022_JP) == 2,
          "copy: escape sequence held");
    nelka_stream_in_copy(&inCopied, &in);
    /* Passes 42 46 7C: the 42 completes ESC $ B, and 46 7C is then read as a two-byte character,
       giving 93 FA. Had the held bytes been lost, the three bytes would have been read as plain
       ASCII. */
    nelka_stream_in_convert(&inCopied, iso + 2, 3, scratch, sizeof scratch,
                            NELKA_CHARSET_ISO_2022_JP, &written);
    check(written == 2 && scratch[0] == 0x93 && scratch[1] == 0xFA,
          "copy: the copy completes the escape sequence");
}

static void halfWidthKana(void) {
    static const unsigned char kept[] = {0x1B, 0x28, 0x49, 0x36, 0x5E, 0x1B, 0x28, 0x42};
    nelka_stream_out out;
    unsigned char dst[32];
    int written = 0;
    nelka_stream_out_init(&out);
    nelka_stream_out_enable_hankaku_kana(&out, 1);
    /* The two bytes at offset 6 are B6 DE. With the flag off, the same pair comes out as the
       joined full-width 25 2C of the expected ISO-2022-JP text. */
    nelka_stream_out_convert(&out, sjis + 6, 2, dst, sizeof dst, NELKA_CHARSET_ISO_2022_JP,
                             &written);
    check(written == (int)sizeof kept && memcmp(dst, kept, sizeof kept) == 0,
          "hankaku: kept half-width");
}

static void namesAndDetection(void) {
    check(nelka_get_charset("EUC-JP") == NELKA_CHARSET_EUC_JP, "GetCharset EUC-JP");
    check(nelka_get_charset("shift_jis") == NELKA_CHARSET_SHIFT_JIS, "GetCharset Shift_JIS");
    /* The part number is not kept: the result stands for ISO-8859 as a whole. */
    check(nelka_get_charset("iso-8859-15") == NELKA_CHARSET_ISO_8859, "GetCharset iso-8859");
    /* A null name is accepted and gives ISO-2022-JP. */
    check(nelka_get_charset(0) == NELKA_CHARSET_ISO_2022_JP, "GetCharset null");
    check(nelka_detect_charset(sjis, sizeof sjis) == NELKA_CHARSET_SHIFT_JIS, "detect Shift_JIS");
    check(nelka_detect_charset(euc, sizeof euc) == NELKA_CHARSET_EUC_JP, "detect EUC-JP");
    check(nelka_detect_charset(iso, sizeof iso) == NELKA_CHARSET_ISO_2022_JP, "detect escape");
    /* From offset 8 the text is " text". Pure ASCII reads the same in all three encodings, so
       detection must not settle on one. */
    check(nelka_detect_charset(sjis + 8, 5) == NELKA_CHARSET_UNDETERMINED, "detect ASCII");
}

/* True while all count bytes still hold 0xA5. The callers fill their buffers with that same value
   before each call, so it must be changed in both places together. */
static int untouched(const unsigned char *canary, int count) {
    int i;
    for (i = 0; i < count; ++i)
        if (canary[i] != 0xA5)
            return 0;
    return 1;
}

/* Every piece size and every output size from the reserve on: the output
 * joined is the one-call output, and nothing is written past the buffer. */
static void piecesAndSizes(void) {
    /* An enum constant, because C89 needs a constant expression for the array size below and a
       const int is not one in C. */
    enum { canaries = 8 };
    int piece, size;
    /* 13 piece lengths by 9 output sizes, each with a newly initialised stream so that nothing
       held by one combination reaches the next. */
    for (piece = 1; piece <= (int)sizeof sjis; ++piece) {
        for (size = NELKA_OUTPUT_RESERVE; size <= NELKA_OUTPUT_RESERVE + 8; ++size) {
            nelka_stream_out stream;
            /* Sized for the largest output size plus its canaries. For a smaller size the canaries
               begin earlier, at dst + size, and the bytes beyond them go unchecked. */
            unsigned char joined[64], dst[NELKA_OUTPUT_RESERVE + 8 + canaries];
            int at = 0, length = 0, ok = 1;
            nelka_stream_out_init(&stream);
            while (at < (int)sizeof sjis && ok) {
                const int rest = (int)sizeof sjis - at;
                int written = 0, consumed;
                memset(dst, 0xA5, sizeof dst);
                /* The last piece may be shorter: with pieces of 5, the 13 bytes go in as 5, 5 and
                   3, provided each is taken whole. When less is taken, the next call starts from
                   the first byte not consumed. */
                consumed = nelka_stream_out_convert(&stream, sjis + at, rest < piece ? rest : piece,
                                                    dst, size, NELKA_CHARSET_EUC_JP, &written);
                /* A call that consumes nothing counts as a failure, as the loop would otherwise
                   never end. The length is checked before the bytes are copied, so joined cannot
                   be overrun. */
                ok = consumed > 0 && untouched(dst + size, canaries) &&
                     length + written <= (int)sizeof joined;
                if (ok)
                    memcpy(joined + length, dst, (size_t)written);
                at += consumed;
                length += written;
            }
            /* There is no closing call to make: the text ends in ASCII, so the last call leaves no
               character waiting. */
            ok = ok && length == (int)sizeof euc && memcmp(joined, euc, sizeof euc) == 0;
            if (!ok) {
                printf("piece %d, output size %d: ", piece, size);
                check(0, "pieces: output joined differs or overran");
                return;
            }
        }
    }
}

/* The UTF-8 converters: "日本語ｶﾞ text" both ways, a sequence held across a
 * copy, and the replacement count. */
static void utf8(void) {
    /* 20 bytes: five characters of three bytes each and five ASCII bytes. The katakana and its
       sound mark stay half-width and separate. */
    static const unsigned char utf8Text[] = {0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC, 0xE8,
                                             0xAA, 0x9E, 0xEF, 0xBD, 0xB6, 0xEF, 0xBE,
                                             0x9E, 0x20, 0x74, 0x65, 0x78, 0x74};
    /* 0xFF occurs nowhere in well-formed UTF-8, so one replacement is certain whatever follows. */
    static const unsigned char malformed[] = {0xFF};
    nelka_stream_utf8_out out;
    nelka_stream_utf8_in in, copied;
    unsigned char dst[64];
    int written = 0;

    check(sizeof(nelka_stream_utf8_out) == (sizeof(void *) == 4 ? 16u : 24u),
          "utf-8 storage: 16 or 24 bytes");
    nelka_stream_utf8_out_init(&out);
    check(nelka_stream_utf8_out_convert(&out, sjis, sizeof sjis, dst, sizeof dst,
                                        NELKA_CHARSET_UTF8, &written) == (int)sizeof sjis &&
              written == (int)sizeof utf8Text && memcmp(dst, utf8Text, sizeof utf8Text) == 0,
          "utf-8: Shift_JIS to UTF-8");
    check(nelka_stream_utf8_out_pending_input_bytes(&out) == 0 &&
              nelka_stream_utf8_out_replacement_count(&out) == 0,
          "utf-8: nothing held, nothing replaced");

    nelka_stream_utf8_in_init(&in);
    /* The malformed byte goes first, so the object has a replacement counted as well as two bytes
       held when it is copied. Both parts of the state are then checked on the copy. What these two
       calls write is not looked at. */
    nelka_stream_utf8_in_convert(&in, malformed, 1, dst, sizeof dst, NELKA_CHARSET_UTF8, 0);
    nelka_stream_utf8_in_convert(&in, utf8Text, 2, dst, sizeof dst, NELKA_CHARSET_UTF8, 0);
    check(nelka_stream_utf8_in_pending_input_bytes(&in) == 2, "utf-8: two bytes held");
    nelka_stream_utf8_in_copy(&copied, &in);
    /* Starts at the third byte, A5, which completes E6 97 A5. Getting all 13 Shift_JIS bytes from
       the remaining 18 shows that the two held bytes were copied. */
    nelka_stream_utf8_in_convert(&copied, utf8Text + 2, (int)sizeof utf8Text - 2, dst, sizeof dst,
                                 NELKA_CHARSET_UTF8, &written);
    check(written == (int)sizeof sjis && memcmp(dst, sjis, sizeof sjis) == 0,
          "utf-8: the copy completes the sequence");
    check(nelka_stream_utf8_in_replacement_count(&copied) == 1,
          "utf-8: the copy keeps the replacement count");
}

static void passThrough(void) {
    unsigned char dst[32];
    /* There is no separate written count here. The text passes through at its own length, so the
       return value is 13, with a zero after the copied bytes. */
    check(nelka_shift_jis2shift_jis(sjis, sizeof sjis, dst, sizeof dst) == (int)sizeof sjis &&
              memcmp(dst, sjis, sizeof sjis) == 0 && dst[sizeof sjis] == 0,
          "Shift_JIS pass-through");
}

/* The buffer sizes from the C header: the worst text of Shift_JIS to
 * ISO-2022-JP (half-width katakana widened, each between ASCII bytes) whole
 * in one call of NELKA_OUTPUT_BUFFER_SIZE, as a constant, and its result fits. */
static void bufferSize(void) {
    enum { pairs = 50, n = 2 * pairs };
    /* The size macro must be a constant expression to give an array its length. For the 100 input
       bytes it gives 450 plus the reserve. */
    static unsigned char src[n], dst[NELKA_OUTPUT_BUFFER_SIZE(SJIS2ISO2022JP, n)];
    nelka_stream_out out;
    int i, written = 0;
    /* Each pair costs the most it can: ESC $ B, two bytes of katakana, ESC ( B and the letter make
       3 + 2 + 3 + 1 = 9 bytes from 2. Two katakana in a row would share the escape sequences. */
    for (i = 0; i < n; i += 2) {
        src[i] = 0xB1;
        src[i + 1] = 0x41;
    }
    nelka_stream_out_init(&out);
    /* Fifty pairs give 450 bytes, so only the reserve is left unused. The call comes first in the
       && chain, which makes sure written is set before it is compared. */
    check(nelka_stream_out_convert(&out, src, n, dst, (int)sizeof dst, NELKA_CHARSET_ISO_2022_JP,
                                   &written) == n &&
              written == 9 * pairs && sizeof dst == 9 * pairs + NELKA_OUTPUT_RESERVE,
          "buffer size: the worst text in one call");
    /* Three bytes at 9/2 make 13.5, which rounds up to 14. Five bytes of UTF-8 to Shift_JIS may
       double to 10, and empty input still needs the reserve. */
    check(NELKA_OUTPUT_BUFFER_SIZE(SJIS2UTF8, 0) == NELKA_OUTPUT_RESERVE &&
              NELKA_OUTPUT_BUFFER_SIZE(SJIS2ISO2022JP, 3) == 14 + NELKA_OUTPUT_RESERVE &&
              NELKA_OUTPUT_BUFFER_SIZE(UTF82SJIS, 5) == 10 + NELKA_OUTPUT_RESERVE,
          "buffer size: rounded up, the reserve added");
}

/* A transcoder's whole output for src given in one call and then Finish. */
static int transcode(nelka_transcoder *transcoder, const unsigned char *src, int srcLen,
                     unsigned char *out, int outSize) {
    /* The consumed count is not returned: input left unread shows as output that is too short.
       Finish writes straight after what Convert wrote, into the room that remains. */
    int written = 0, finished = 0;
    nelka_transcoder_convert(transcoder, src, srcLen, out, outSize, &written);
    /* Finish can refuse a buffer that is too small. The -1 returned then matches no expected
       length. */
    if (!nelka_transcoder_finish(transcoder, out + written, outSize - written, &finished))
        return -1;
    return written + finished;
}

static int sameBytes(const unsigned char *got, int gotLength, const unsigned char *expected,
                     int expectedLength) {
    /* The lengths are compared first, so a -1 from transcode never reaches memcmp as a size. */
    return gotLength == expectedLength && memcmp(got, expected, (size_t)expectedLength) == 0;
}

/* "丂あA": U+4E02 (JIS X 0212, by SS3), U+3042, ASCII. */
static const unsigned char eucX0212[] = {0x8F, 0xB0, 0xA1, 0xA4, 0xA2, 0x41};
/* Low byte first: U+4E02 is 02 4E, and U+3042 is 42 30. */
static const unsigned char utf16X0212[] = {0x02, 0x4E, 0x42, 0x30, 0x41, 0x00};

/* The positions are -1 while no problem has been met. Zero would not do, since it is the position
   of a problem in the very first byte. */
static int noProblems(const nelka_transcoder *transcoder) {
    nelka_problems problems;
    nelka_transcoder_problems(transcoder, &problems);
    return problems.malformed == 0 && problems.unmappable == 0 && problems.first_malformed == -1 &&
           problems.first_unmappable == -1;
}

static void transcoderStorage(void) {
    nelka_transcoder onStack, copied;
    unsigned char out[64];
    int written = 0;

    /* One size for every pointer width, unlike the stream types. */
    check(sizeof(nelka_transcoder) == 56, "transcoder storage: 56 bytes");
    check(nelka_transcoder_init(&onStack, NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF16LE, 0),
          "transcoder: EUC-JP to UTF-16LE is valid");
    /* transcode fills out before sameBytes reads it, whatever the order of the arguments, since
       out is passed only as an address. The && then makes sure the problems are read after the
       conversion. */
    check(sameBytes(out, transcode(&onStack, eucX0212, sizeof eucX0212, out, sizeof out),
                    utf16X0212, sizeof utf16X0212) &&
              noProblems(&onStack),
          "transcoder: EUC-JP with JIS X 0212 to UTF-16LE");
    /* Running init again on a used object starts a new conversion and leaves nothing of the
       earlier one. */
    nelka_transcoder_init(&onStack, NELKA_ENCODING_UTF16LE, NELKA_ENCODING_EUC_JP, 0);
    check(sameBytes(out, transcode(&onStack, utf16X0212, sizeof utf16X0212, out, sizeof out),
                    eucX0212, sizeof eucX0212) &&
              noProblems(&onStack),
          "transcoder: UTF-16LE back to EUC-JP");

    /* A struct copy made while SS3 and the first byte are held completes them. */
    nelka_transcoder_init(&onStack, NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF16LE, 0);
    /* 8F B0 is two thirds of a three-byte character: both bytes count as consumed and pending, and
       nothing is written. */
    check(nelka_transcoder_convert(&onStack, eucX0212, 2, out, sizeof out, &written) == 2 &&
              written == 0 && nelka_transcoder_pending_input_bytes(&onStack) == 2,
          "transcoder copy: two bytes held");
    /* Plain assignment is enough for a transcoder, while the stream types are copied through their
       copy functions. */
    copied = onStack;
    /* The single byte A1 completes 8F B0 A1, so the copy writes U+4E02 as 02 4E and holds nothing
       more. */
    check(nelka_transcoder_convert(&copied, eucX0212 + 2, 1, out, sizeof out, &written) == 1 &&
              sameBytes(out, written, utf16X0212, 2) &&
              nelka_transcoder_pending_input_bytes(&copied) == 0,
          "transcoder copy: the copy completes the character");
    check(nelka_transcoder_pending_input_bytes(&onStack) == 2,
          "transcoder copy: the original keeps it");
}

/* Each row: the conversion, its input, and the output and problems of the
 * whole text (Convert, then Finish). */
struct TranscoderCase {
    const char *what;
    int from, to, options;
    const char *input;
    /* Given explicitly because UTF-16 text contains zero bytes, where strlen would stop. The same
       holds for the output. */
    int inputLength;
    const char *output;
    int outputLength;
    unsigned int malformed, unmappable;
    /* Byte offsets into the input, or -1 for none. In 41 00 3D D8 00 DE the unmappable character
       begins at 2, after the two bytes of the letter. */
    int firstMalformed, firstUnmappable;
};

/* In the first row A4 cannot pair with 41, so it alone becomes U+FFFD and 41 is read again as a
   letter: one malformed unit, at offset 0. Where malformed input is replaced by the geta mark, it
   counts as malformed only and the unmappable count stays 0. */
static const struct TranscoderCase transcoderCases[] = {
    {"a lead byte before ASCII is a unit alone", NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF16LE, 0,
     "\xA4\x41", 2, "\xFD\xFF\x41\x00", 4, 1, 0, 0, -1},
    {"a character cut by the end is malformed at Finish", NELKA_ENCODING_EUC_JP,
     NELKA_ENCODING_UTF16LE, 0, "\x41\x8F\xB0", 3, "\x41\x00\xFD\xFF", 4, 1, 0, 1, -1},
    {"no EUC-JP form: the geta mark", NELKA_ENCODING_UTF16LE, NELKA_ENCODING_EUC_JP, 0,
     "\x41\x00\x3D\xD8\x00\xDE", 6, "\x41\xA2\xAE", 3, 0, 1, -1, 2},
    {"no EUC-JP form: a question mark", NELKA_ENCODING_UTF16LE, NELKA_ENCODING_EUC_JP,
     NELKA_UNMAPPABLE_QUESTION, "\x41\x00\x3D\xD8\x00\xDE", 6, "\x41?", 2, 0, 1, -1, 2},
    {"a malformed unit becomes the geta mark, counted once", NELKA_ENCODING_UTF8,
     NELKA_ENCODING_SHIFT_JIS, 0, "\xFF\x41", 2, "\x81\xAC\x41", 3, 1, 0, 0, -1},
    {"ISO-2022-JP: JIS X 0212 under ESC $ ( D", NELKA_ENCODING_UTF16LE, NELKA_ENCODING_ISO_2022_JP,
     NELKA_JIS_X0212, "\x02\x4E", 2, "\x1B\x24\x28\x44\x30\x21\x1B\x28\x42", 9, 0, 0, -1, -1},
    {"ISO-2022-JP: JIS X 0212 unmappable without the option", NELKA_ENCODING_UTF16LE,
     NELKA_ENCODING_ISO_2022_JP, 0, "\x02\x4E", 2, "\x1B\x24\x42\x22\x2E\x1B\x28\x42", 8, 0, 1, -1,
     0},
    {"ISO-2022-JP-1 decodes ESC $ ( D", NELKA_ENCODING_ISO_2022_JP_1, NELKA_ENCODING_UTF16BE, 0,
     "\x1B\x24\x28\x44\x30\x21\x1B\x28\x42", 9, "\x4E\x02", 2, 0, 0, -1, -1},
    {"UTF-16: a byte order mark chooses big-endian and is dropped", NELKA_ENCODING_UTF16,
     NELKA_ENCODING_UTF8, 0, "\xFE\xFF\x30\x42", 4, "\xE3\x81\x82", 3, 0, 0, -1, -1},
    {"UTF-16 output: a byte order mark, then little-endian", NELKA_ENCODING_UTF8,
     NELKA_ENCODING_UTF16, 0, "A", 1, "\xFF\xFE\x41\x00", 4, 0, 0, -1, -1},
    {"Shift_JIS 81 60 is U+FF5E in code page 932", NELKA_ENCODING_SHIFT_JIS, NELKA_ENCODING_UTF16BE,
     0, "\x81\x60", 2, "\xFF\x5E", 2, 0, 0, -1, -1},
    {"and U+301C under the JIS convention", NELKA_ENCODING_SHIFT_JIS_JIS, NELKA_ENCODING_UTF16BE, 0,
     "\x81\x60", 2, "\x30\x1C", 2, 0, 0, -1, -1},
};

static void transcoderTable(void) {
    unsigned i;
    for (i = 0; i < sizeof transcoderCases / sizeof transcoderCases[0]; ++i) {
        const struct TranscoderCase *c = &transcoderCases[i];
        nelka_transcoder transcoder;
        nelka_problems problems;
        unsigned char out[64];
        int length;
        check(nelka_transcoder_init(&transcoder, c->from, c->to, c->options), c->what);
        length = transcode(&transcoder, (const unsigned char *)c->input, c->inputLength, out,
                           sizeof out);
        nelka_transcoder_problems(&transcoder, &problems);
        /* No row asks to stop at a problem, so even the rows with a malformed or unmappable
           character must run to the end with the transcoder not stopped. */
        if (!sameBytes(out, length, (const unsigned char *)c->output, c->outputLength) ||
            problems.malformed != c->malformed || problems.unmappable != c->unmappable ||
            problems.first_malformed != c->firstMalformed ||
            problems.first_unmappable != c->firstUnmappable ||
            nelka_transcoder_stopped(&transcoder))
            check(0, c->what);
    }
}

static void transcoderStops(void) {
    /* A letter, a surrogate pair for U+1F600, which Shift_JIS has no form for, and another letter. */
    static const unsigned char text[] = {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x42, 0x00};
    nelka_transcoder transcoder;
    nelka_problems problems;
    unsigned char out[32];
    int written = -1, consumed;

    nelka_transcoder_init(&transcoder, NELKA_ENCODING_UTF16LE, NELKA_ENCODING_SHIFT_JIS,
                          NELKA_STOP_AT_PROBLEM);
    consumed = nelka_transcoder_convert(&transcoder, text, sizeof text, out, sizeof out, &written);
    nelka_transcoder_problems(&transcoder, &problems);
    /* Only the first letter is written, with a zero after it. The problem is reported at offset 2,
       where the surrogate pair begins, and the letter after it stays unread. */
    check(consumed < (int)sizeof text && written == 1 && out[0] == 0x41 && out[1] == 0 &&
              nelka_transcoder_stopped(&transcoder) && problems.unmappable == 1 &&
              problems.first_unmappable == 2,
          "stop: before the first unmappable character");
    /* The stop lasts: offering the rest of the text again consumes nothing. Since out still began
       with 0x41, the zero now in out[0] shows that the call ended its empty output. */
    check(nelka_transcoder_convert(&transcoder, text + consumed, (int)sizeof text - consumed, out,
                                   sizeof out, &written) == 0 &&
              written == 0 && out[0] == 0,
          "stop: then nothing is consumed");

    /* A failed init still leaves an object that can be called: it reports itself stopped, and
       converting with it does nothing. */
    check(!nelka_transcoder_init(&transcoder, 99, NELKA_ENCODING_UTF8, 0) &&
              nelka_transcoder_stopped(&transcoder),
          "invalid: an unknown encoding");
    check(nelka_transcoder_convert(&transcoder, text, sizeof text, out, sizeof out, &written) ==
                  0 &&
              written == 0 && out[0] == 0,
          "invalid: converts nothing");
    check(!nelka_transcoder_init(&transcoder, NELKA_ENCODING_UTF8, NELKA_ENCODING_UTF8, 16),
          "invalid: an unknown option bit");
    /* Uses the storage that the init above has just rejected, so a valid init must clear the
       stopped state. */
    check(nelka_transcoder_init(&transcoder, NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF8, 0) &&
              !nelka_transcoder_stopped(&transcoder),
          "init: a valid conversion over an invalid one");
    /* The size is refused although this new transcoder has nothing to write. One byte more would
       be the reserve itself, which the piece tests pass to Finish. */
    check(!nelka_transcoder_finish(&transcoder, out, NELKA_OUTPUT_RESERVE - 1, &written),
          "finish: refused below the reserve");
}

/* Every piece size and every output size from the reserve on, both ways:
 * the output joined is the text's, nothing is written past the buffer. */
static int transcodesInPieces(int from, int to, const unsigned char *src, int srcLen,
                              const unsigned char *expected, int expectedLength, int piece,
                              int size) {
    enum { canaries = 8 };
    nelka_transcoder transcoder;
    unsigned char joined[64], dst[NELKA_OUTPUT_RESERVE + 8 + canaries];
    int at = 0, length = 0, written = 0;
    nelka_transcoder_init(&transcoder, from, to, 0);
    while (at < srcLen) {
        const int rest = srcLen - at;
        int consumed;
        memset(dst, 0xA5, sizeof dst);
        consumed = nelka_transcoder_convert(&transcoder, src + at, rest < piece ? rest : piece, dst,
                                            size, &written);
        /* Progress may be either input consumed or output written, and only a call that does
           neither fails. Without this the loop could run forever. The length is tested before the
           copy into joined. */
        if ((consumed <= 0 && written <= 0) || !untouched(dst + size, canaries) ||
            length + written > (int)sizeof joined)
            return 0;
        memcpy(joined + length, dst, (size_t)written);
        at += consumed;
        length += written;
    }
    memset(dst, 0xA5, sizeof dst);
    /* Finish gets a buffer of the same small size and may still have bytes to write, so its output
       is joined and its canaries are checked like those of the other calls. */
    if (!nelka_transcoder_finish(&transcoder, dst, size, &written) ||
        !untouched(dst + size, canaries) || length + written > (int)sizeof joined)
        return 0;
    memcpy(joined + length, dst, (size_t)written);
    return sameBytes(joined, length + written, expected, expectedLength) && noProblems(&transcoder);
}

static void transcoderPieces(void) {
    int piece, size;
    /* Six piece lengths by nine output sizes. Both texts are six bytes long, so the one bound
       covers both directions. */
    for (piece = 1; piece <= (int)sizeof eucX0212; ++piece)
        for (size = NELKA_OUTPUT_RESERVE; size <= NELKA_OUTPUT_RESERVE + 8; ++size)
            if (!transcodesInPieces(NELKA_ENCODING_EUC_JP, NELKA_ENCODING_UTF16LE, eucX0212,
                                    sizeof eucX0212, utf16X0212, sizeof utf16X0212, piece, size) ||
                !transcodesInPieces(NELKA_ENCODING_UTF16LE, NELKA_ENCODING_EUC_JP, utf16X0212,
                                    sizeof utf16X0212, eucX0212, sizeof eucX0212, piece, size)) {
                printf("piece %d, output size %d: ", piece, size);
                check(0, "transcoder pieces: output joined differs or overran");
                return;
            }
}

/* A small linear congruential generator, so that every run draws the same. */
static unsigned long seed = 20261225ul;
static int draw(int below) {
    /* The mask keeps 31 bits, so the sequence is the same whether unsigned long has 32 or 64 bits. */
    seed = (seed * 1103515245ul + 12345ul) & 0x7FFFFFFFul;
    /* The low bits of such a generator repeat after few steps, so eight of them are dropped. The
       result runs from 0 to below - 1, and below must be positive, as it is the divisor. */
    return (int)((seed >> 8) % (unsigned long)below);
}

/* The whole output has room for about 21 bytes for each byte of input. */
enum { propertyText = 48, wholeSize = 1024 };

/* The conversion of text in pieces of random sizes into buffers of random
 * sizes, the struct copied between calls and the copy carried on, must give
 * the output and the problems of one call with room for everything. */
static int piecesMatchWhole(int from, int to, int options, const unsigned char *text) {
    nelka_transcoder whole, pieces;
    nelka_problems wholeProblems, piecesProblems;
    /* Sizes drawn below reach the reserve plus 28, which is 40 with a reserve of 12, and 8
       canaries follow. A larger reserve or a wider draw needs a larger dst. */
    unsigned char expected[wholeSize], joined[wholeSize], dst[40 + 8];
    int expectedLength, at = 0, length = 0, written = 0;
    if (!nelka_transcoder_init(&whole, from, to, options) ||
        (expectedLength = transcode(&whole, text, propertyText, expected, sizeof expected)) < 0)
        return 0;
    /* The result is not checked, because init has just accepted the same arguments. */
    nelka_transcoder_init(&pieces, from, to, options);
    for (;;) {
        const int size = NELKA_OUTPUT_RESERVE + draw(29);
        const int piece = 1 + draw(7);
        const int rest = propertyText - at;
        /* Each call runs on a copy, which then replaces the original. State that a plain struct
           copy does not carry would make the joined output differ from the whole. */
        nelka_transcoder copy = pieces;
        int consumed;
        memset(dst, 0xA5, sizeof dst);
        /* All input has been consumed, so this last turn calls Finish, which deals with whatever
           is still held. */
        if (at == propertyText) {
            if (!nelka_transcoder_finish(&copy, dst, size, &written))
                return 0;
            consumed = 0;
        } else {
            consumed = nelka_transcoder_convert(&copy, text + at, rest < piece ? rest : piece, dst,
                                                size, &written);
            /* Neither input taken nor output written: the same call could repeat without end. */
            if (consumed == 0 && written == 0)
                return 0;
        }
        if (!untouched(dst + size, 8) || length + written > (int)sizeof joined)
            return 0;
        memcpy(joined + length, dst, (size_t)written);
        length += written;
        pieces = copy;
        /* This sees the position from before the call, so consuming the last byte leads to one
           more turn, the one with Finish. Adding consumed first would leave the loop without it. */
        if (at == propertyText)
            break;
        at += consumed;
    }
    /* The problem positions have to agree too, so those found in later pieces must be counted from
       the start of the text and not from the start of the piece. */
    nelka_transcoder_problems(&whole, &wholeProblems);
    nelka_transcoder_problems(&pieces, &piecesProblems);
    return sameBytes(joined, length, expected, expectedLength) &&
           memcmp(&wholeProblems, &piecesProblems, sizeof wholeProblems) == 0;
}

/* Text drawn from the pieces each encoding is made of, so that escape
 * sequences, SS2 and SS3, byte order marks and sequences of every length
 * meet in every order, and pieces cut short among them. */
static void fillWithPieces(unsigned char *text) {
    /* No entry contains a zero byte, so strlen gives the true length of each. Those such as 0! are
       the 7-bit pairs that form characters after a two-byte escape sequence. */
    static const char *const pieces[] = {"\x1B$B",
                                         "\x1B$@",
                                         "\x1B$(D",
                                         "\x1B(B",
                                         "\x1B(J",
                                         "\x1B(I",
                                         "\x1B",
                                         "0!",
                                         "$\"",
                                         "\x8F\xB0\xA1",
                                         "\x8E\xB6",
                                         "\x8E\xDE",
                                         "\xA4\xA2",
                                         "\x82\xA0",
                                         "\x81\x60",
                                         "\xB6\xDE",
                                         "\xE3\x81\x82",
                                         "\xF0\x9F\x98\x80",
                                         "\xEF\xBB\xBF",
                                         "\xFF\xFE",
                                         "\xFE\xFF",
                                         "\x0D\x0A",
                                         "A",
                                         "\\~"};
    int at = 0;
    while (at < propertyText) {
        const char *piece = pieces[draw((int)(sizeof pieces / sizeof pieces[0]))];
        int length = (int)strlen(piece);
        /* About one piece in eight gets a new length from 1 to its full length, so it may also
           stay whole. The end of the text can cut the last piece as well. */
        if (draw(8) == 0)
            length = 1 + draw(length);
        while (length-- > 0 && at < propertyText)
            text[at++] = (unsigned char)*piece++;
    }
}

/* Every pair of encodings, with each option but stopping, over random bytes,
 * a third of them ASCII (malformed units, cut characters and, read as UTF-16,
 * code points of every plane), and over text made of the encodings' pieces. */
static void transcoderProperty(void) {
    /* Each option is tried alone. Stopping is left out because a stopped transcoder consumes
       nothing more, and the loop over pieces needs the whole text taken. */
    static const int options[] = {0, NELKA_UNMAPPABLE_QUESTION, NELKA_JIS_X0212,
                                  NELKA_HANKAKU_KANA};
    int from, to, round;
    unsigned option;
    /* Even rounds use random bytes, odd rounds the encodings' own pieces. One text serves all
       pairs of encodings and all options of its round. */
    for (round = 0; round < 32; ++round) {
        unsigned char text[propertyText];
        int i;
        if (round % 2 == 0)
            for (i = 0; i < propertyText; ++i)
                text[i] = (unsigned char)(draw(3) == 0 ? draw(128) : draw(256));
        else
            fillWithPieces(text);
        /* Relies on the encodings having consecutive values from Shift_JIS to UTF-16. Pairs of an
           encoding with itself are included. */
        for (from = NELKA_ENCODING_SHIFT_JIS; from <= NELKA_ENCODING_UTF16; ++from)
            for (to = NELKA_ENCODING_SHIFT_JIS; to <= NELKA_ENCODING_UTF16; ++to)
                for (option = 0; option < sizeof options / sizeof options[0]; ++option)
                    if (!piecesMatchWhole(from, to, options[option], text)) {
                        /* The generator starts from a fixed seed, so the same build fails again
                           with the same text at the printed round. */
                        printf("from %d to %d, options %d, round %d: ", from, to, options[option],
                               round);
                        check(0, "transcoder property: pieces and copies differ from one call");
                        return;
                    }
    }
}

static void encodingNames(void) {
    static const struct {
        const char *name;
        int encoding;
    } names[] = {{"EUC-JP", NELKA_ENCODING_EUC_JP},
                 {"eucjp-ms", NELKA_ENCODING_EUC_JP},
                 {"Windows-31J", NELKA_ENCODING_SHIFT_JIS},
                 {"cp932", NELKA_ENCODING_SHIFT_JIS},
                 {"ISO-2022-JP", NELKA_ENCODING_ISO_2022_JP},
                 {"utf-16", NELKA_ENCODING_UTF16},
                 {"UTF-8", NELKA_ENCODING_UTF8},
                 {"no such encoding", NELKA_ENCODING_UNKNOWN},
                 {"", NELKA_ENCODING_UNKNOWN}};
    unsigned i;
    int encoding;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (nelka_find_encoding(names[i].name) != names[i].encoding) {
            printf("\"%s\": ", names[i].name);
            check(0, "FindEncoding");
        }
    /* The way back: the name given for each encoding must lead to that same encoding. The null
       test comes first so that a missing name is not looked up. */
    for (encoding = NELKA_ENCODING_SHIFT_JIS; encoding <= NELKA_ENCODING_UTF16; ++encoding) {
        const char *name = nelka_encoding_name(encoding);
        if (name == 0 || nelka_find_encoding(name) != encoding) {
            printf("encoding %d: ", encoding);
            check(0, "EncodingName names what FindEncoding finds");
        }
    }
    /* One value just past the last encoding and one below zero. */
    check(nelka_encoding_name(NELKA_ENCODING_UTF16 + 1) == 0 && nelka_encoding_name(-2) == 0,
          "EncodingName: null for a value that names none");
}

static void encodingDetection(void) {
    static const struct {
        const char *what;
        const char *text;
        int length;
        /* A line end of CR LF is reported as CRLF alone, while separate CR and LF in one text set
           both flags. The byte order mark's length is 3 for EF BB BF and 0 when there is none. */
        nelka_detection expected;
    } texts[] = {
        {"UTF-8 by its multi-byte characters",
         "\xE6\x97\xA5\xE6\x9C\xAC\r\n",
         8,
         {NELKA_ENCODING_UTF8, 0, 0, NELKA_LINE_END_CRLF}},
        {"UTF-8 by its byte order mark",
         "\xEF\xBB\xBF\x41\n",
         5,
         {NELKA_ENCODING_UTF8, 0, 3, NELKA_LINE_END_LF}},
        {"7-bit text",
         "ab\rc\n",
         5,
         {NELKA_ENCODING_UTF8, 1, 0, NELKA_LINE_END_CR | NELKA_LINE_END_LF}},
        {"binary", "a\0b", 3, {NELKA_ENCODING_UNKNOWN, 0, 0, 0}},
    };
    unsigned i;
    for (i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        nelka_detection found;
        /* All four fields begin at a value that no row expects, so an encoding, mark length or
           line end left unset shows as a difference. */
        found.encoding = found.ascii = found.bom_length = found.line_ends = -7;
        nelka_detect_encoding((const unsigned char *)texts[i].text, texts[i].length, 1, &found);
        /* ascii is compared as true or false, so any nonzero value passes for true. The line ends
           are not compared when the encoding is unknown. */
        if (found.encoding != texts[i].expected.encoding ||
            (found.ascii != 0) != (texts[i].expected.ascii != 0) ||
            found.bom_length != texts[i].expected.bom_length ||
            (texts[i].expected.encoding != NELKA_ENCODING_UNKNOWN &&
             found.line_ends != texts[i].expected.line_ends))
            check(0, texts[i].what);
    }
}

/* The order of the calls is free: only transcoderProperty draws random numbers, so moving another
   test does not change its texts. */
int main(void) {
    storage();
    copiesWhileHolding();
    halfWidthKana();
    namesAndDetection();
    piecesAndSizes();
    bufferSize();
    utf8();
    passThrough();
    transcoderStorage();
    transcoderTable();
    transcoderStops();
    transcoderPieces();
    transcoderProperty();
    encodingNames();
    encodingDetection();
    printf("%s\n", failures == 0 ? "c interface: ok" : "c interface: failures");
    /* The status is 1 however many checks failed. Returning the count itself could wrap to 0 where
       only its low eight bits are kept. */
    return failures == 0 ? 0 : 1;
}
