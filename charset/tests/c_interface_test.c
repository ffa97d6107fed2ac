/*
 * The C interface from a C89 program, natively and under Wine: converters in
 * the three kinds of storage a C host has, copies while a character is held,
 * the written count, and every piece and output size over one text with
 * canary bytes after the output.
 */
#include "nelkaconv_c.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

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
static const unsigned char euc[] = {0xC6, 0xFC, 0xCB, 0xDC, 0xB8, 0xEC, 0x8E, 0xB6,
                                    0x8E, 0xDE, 0x20, 0x74, 0x65, 0x78, 0x74};
static const unsigned char iso[] = {0x1B, 0x24, 0x42, 0x46, 0x7C, 0x4B, 0x5C, 0x38, 0x6C, 0x25,
                                    0x2C, 0x1B, 0x28, 0x42, 0x20, 0x74, 0x65, 0x78, 0x74};

/* Converts the whole text in one call and compares with the expected bytes. */
static void convertsTo(nelka_stream_out *stream, int charset, const unsigned char *expected,
                       int expectedLength, const char *what) {
    unsigned char out[64];
    int written = -1;
    const int consumed =
        nelka_stream_out_convert(stream, sjis, sizeof sjis, out, sizeof out, charset, &written);
    check(consumed == (int)sizeof sjis && written == expectedLength &&
              memcmp(out, expected, (size_t)expectedLength) == 0 && out[written] == 0,
          what);
}

static nelka_stream_out staticOut;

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

    check(sizeof(nelka_stream_out) == (sizeof(void *) == 4 ? 12u : 16u), "storage: 12 or 16 bytes");
    nelka_stream_out_init(&onStack);
    convertsTo(&onStack, NELKA_CHARSET_EUC_JP, euc, sizeof euc, "stack: to EUC-JP");
    convertsTo(&onStack, NELKA_CHARSET_ISO_2022_JP, iso, sizeof iso, "stack: to ISO-2022-JP");
    convertsTo(&onStack, NELKA_CHARSET_SHIFT_JIS, sjis, sizeof sjis, "stack: Shift_JIS through");
    convertsTo(&onStack, 99, sjis, sizeof sjis, "stack: an unknown charset copies through");

    nelka_stream_out_init(&staticOut);
    convertsTo(&staticOut, NELKA_CHARSET_EUC_JP, euc, sizeof euc, "static: to EUC-JP");

    holder.before = 'b';
    holder.after = 'a';
    nelka_stream_in_init(&holder.stream);
    check(nelka_stream_in_convert(&holder.stream, iso, sizeof iso, out, sizeof out,
                                  NELKA_CHARSET_ISO_2022_JP, &written) == (int)sizeof iso,
          "struct: ISO-2022-JP consumed");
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
    nelka_stream_out_convert(&out, sjis, 1, scratch, sizeof scratch, NELKA_CHARSET_EUC_JP, 0);
    check(nelka_stream_out_pending_input_bytes(&out) == 1, "copy: lead byte held");
    nelka_stream_out_copy(&copied, &out);
    nelka_stream_out_copy(&out, &out);
    check(nelka_stream_out_convert(&copied, sjis + 1, 1, scratch, sizeof scratch,
                                   NELKA_CHARSET_EUC_JP, &written) == 1 &&
              written == 2 && scratch[0] == 0xC6 && scratch[1] == 0xFC,
          "copy: the copy completes the character");
    check(nelka_stream_out_pending_input_bytes(&out) == 1, "copy: a copy onto itself keeps it");

    nelka_stream_in_init(&in);
    nelka_stream_in_convert(&in, iso, 2, scratch, sizeof scratch, NELKA_CHARSET_ISO_2022_JP, 0);
    check(nelka_stream_in_pending_input_bytes(&in, NELKA_CHARSET_ISO_2022_JP) == 2,
          "copy: escape sequence held");
    nelka_stream_in_copy(&inCopied, &in);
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
    nelka_stream_out_convert(&out, sjis + 6, 2, dst, sizeof dst, NELKA_CHARSET_ISO_2022_JP,
                             &written);
    check(written == (int)sizeof kept && memcmp(dst, kept, sizeof kept) == 0,
          "hankaku: kept half-width");
}

static void namesAndDetection(void) {
    check(nelka_get_charset("EUC-JP") == NELKA_CHARSET_EUC_JP, "GetCharset EUC-JP");
    check(nelka_get_charset("shift_jis") == NELKA_CHARSET_SHIFT_JIS, "GetCharset Shift_JIS");
    check(nelka_get_charset("iso-8859-15") == NELKA_CHARSET_ISO_8859, "GetCharset iso-8859");
    check(nelka_get_charset(0) == NELKA_CHARSET_ISO_2022_JP, "GetCharset null");
    check(nelka_detect_charset(sjis, sizeof sjis) == NELKA_CHARSET_SHIFT_JIS, "detect Shift_JIS");
    check(nelka_detect_charset(euc, sizeof euc) == NELKA_CHARSET_EUC_JP, "detect EUC-JP");
    check(nelka_detect_charset(iso, sizeof iso) == NELKA_CHARSET_ISO_2022_JP, "detect escape");
    check(nelka_detect_charset(sjis + 8, 5) == NELKA_CHARSET_UNDETERMINED, "detect ASCII");
}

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
    enum { canaries = 8 };
    int piece, size;
    for (piece = 1; piece <= (int)sizeof sjis; ++piece) {
        for (size = NELKA_OUTPUT_RESERVE; size <= NELKA_OUTPUT_RESERVE + 8; ++size) {
            nelka_stream_out stream;
            unsigned char joined[64], dst[NELKA_OUTPUT_RESERVE + 8 + canaries];
            int at = 0, length = 0, ok = 1;
            nelka_stream_out_init(&stream);
            while (at < (int)sizeof sjis && ok) {
                const int rest = (int)sizeof sjis - at;
                int written = 0, consumed;
                memset(dst, 0xA5, sizeof dst);
                consumed = nelka_stream_out_convert(&stream, sjis + at, rest < piece ? rest : piece,
                                                    dst, size, NELKA_CHARSET_EUC_JP, &written);
                ok = consumed > 0 && untouched(dst + size, canaries) &&
                     length + written <= (int)sizeof joined;
                if (ok)
                    memcpy(joined + length, dst, (size_t)written);
                at += consumed;
                length += written;
            }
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
    static const unsigned char utf8Text[] = {0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC, 0xE8,
                                             0xAA, 0x9E, 0xEF, 0xBD, 0xB6, 0xEF, 0xBE,
                                             0x9E, 0x20, 0x74, 0x65, 0x78, 0x74};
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
    nelka_stream_utf8_in_convert(&in, malformed, 1, dst, sizeof dst, NELKA_CHARSET_UTF8, 0);
    nelka_stream_utf8_in_convert(&in, utf8Text, 2, dst, sizeof dst, NELKA_CHARSET_UTF8, 0);
    check(nelka_stream_utf8_in_pending_input_bytes(&in) == 2, "utf-8: two bytes held");
    nelka_stream_utf8_in_copy(&copied, &in);
    nelka_stream_utf8_in_convert(&copied, utf8Text + 2, (int)sizeof utf8Text - 2, dst, sizeof dst,
                                 NELKA_CHARSET_UTF8, &written);
    check(written == (int)sizeof sjis && memcmp(dst, sjis, sizeof sjis) == 0,
          "utf-8: the copy completes the sequence");
    check(nelka_stream_utf8_in_replacement_count(&copied) == 1,
          "utf-8: the copy keeps the replacement count");
}

static void passThrough(void) {
    unsigned char dst[32];
    check(nelka_shift_jis2shift_jis(sjis, sizeof sjis, dst, sizeof dst) == (int)sizeof sjis &&
              memcmp(dst, sjis, sizeof sjis) == 0 && dst[sizeof sjis] == 0,
          "Shift_JIS pass-through");
}

/* The buffer sizes from the C header: the worst text of Shift_JIS to
 * ISO-2022-JP (half-width katakana widened, each between ASCII bytes) whole
 * in one call of NELKA_OUTPUT_BUFFER_SIZE, as a constant, and its result fits. */
static void bufferSize(void) {
    enum { pairs = 50, n = 2 * pairs };
    static unsigned char src[n], dst[NELKA_OUTPUT_BUFFER_SIZE(SJIS2ISO2022JP, n)];
    nelka_stream_out out;
    int i, written = 0;
    for (i = 0; i < n; i += 2) {
        src[i] = 0xB1;
        src[i + 1] = 0x41;
    }
    nelka_stream_out_init(&out);
    check(nelka_stream_out_convert(&out, src, n, dst, (int)sizeof dst, NELKA_CHARSET_ISO_2022_JP,
                                   &written) == n &&
              written == 9 * pairs && sizeof dst == 9 * pairs + NELKA_OUTPUT_RESERVE,
          "buffer size: the worst text in one call");
    check(NELKA_OUTPUT_BUFFER_SIZE(SJIS2UTF8, 0) == NELKA_OUTPUT_RESERVE &&
              NELKA_OUTPUT_BUFFER_SIZE(SJIS2ISO2022JP, 3) == 14 + NELKA_OUTPUT_RESERVE &&
              NELKA_OUTPUT_BUFFER_SIZE(UTF82SJIS, 5) == 10 + NELKA_OUTPUT_RESERVE,
          "buffer size: rounded up, the reserve added");
}

int main(void) {
    storage();
    copiesWhileHolding();
    halfWidthKana();
    namesAndDetection();
    piecesAndSizes();
    bufferSize();
    utf8();
    passThrough();
    printf("%s\n", failures == 0 ? "c interface: ok" : "c interface: failures");
    return failures == 0 ? 0 : 1;
}
